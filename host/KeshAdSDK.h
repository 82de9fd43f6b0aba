#pragma once
// The game's bridge to the host app. Every call goes to the current
// HostChannel; on desktop that is the stand-in phone app (DesktopHostChannel).
#include <memory>
#include <string>

class HostChannel;

/// With --host debug every call skips the host and returns its fallback.
extern bool isDebug;
/// The host's SDK class, whose static methods every call goes to (dotted Java name).
extern const char* const g_sKeshSDKClass;
/// The host's main activity class, whose "GetPackageName" names the app.
extern const char* const g_sKeshMainActivityClass;

class KeshAdSDK {
public:
    /// The app's package name (debug: the debug package identifier); the test
    /// package identifier opens every level.
    static std::string getPackName();
    /// The name the desktop stand-in reports as its package (tests).
    static void setPackName(const std::string& name);

    /// Whether a rewarded video can be shown now (debug: true).
    static bool hasVideo(const std::string& placement);
    /// Plays a rewarded video; the host answers through videoOK if it was watched.
    static void playVideo(const std::string& placement);
    /// Asks the host for purchase or action number.
    static void on_BuyCoins(int number);
    /// Reports the number of cleared levels.
    static void setLevel();
    /// Reports that a level starts.
    static void runGameStart(int level);
    /// Sends one analytics event by its six-character token.
    static void setAdjustEvent(const std::string& token);
    /// Reports how a level ended to the level analytics: 1 won, 0 lost, 2 abandoned.
    /// The leaderboard value goes first.
    static void setUmeng(int level, int result);
    static void on_Rank();
    static void on_Rate();
    static void sendMail();
    /// The host handles leaving the app.
    static void on_Exit();

    /// Whether a screen of the host covers the game now (never with isDebug).
    static bool hostCoversGame();
    /// The channel calls go to; a desktop stand-in until another is set.
    static HostChannel& getChannel();
    static void setChannel(std::unique_ptr<HostChannel> channel);
};
