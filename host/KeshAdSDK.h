#pragma once
// The game's bridge to the host app. The desktop build has no host: calls that
// would reach it are answered here as the host's debug fallbacks answer them.
#include <string>

class KeshAdSDK {
public:
    /// The app's package name; the test package identifier opens every level.
    static std::string getPackName();
    /// The name getPackName() reports where there is no host (desktop build, tests).
    static void setPackName(const std::string& name);

    /// Reports the number of cleared levels.
    static void setLevel();
    /// Reports that a level starts.
    static void runGameStart(int level);
    /// Sends one analytics event by its six-character token.
    static void setAdjustEvent(const std::string& token);
    /// Reports how a level ended to the level analytics: 1 won, 0 lost, 2 abandoned.
    static void setUmeng(int level, int result);
};
