#pragma once
// The phone's host channel: every call goes to a static method of the host's
// SDK class (g_sKeshSDKClass) through the platform's JNI helper, with the
// method names and signatures the host app declares. A method that is missing
// or throws is logged and gives its fallback (hasVideo: false).
#include <string>

#include "host/HostChannel.h"

class JniHostChannel : public HostChannel {
public:
    bool hasVideo(const std::string& placement) override;
    void playVideo(const std::string& placement) override;
    void buyCoins(int number) override;
    void setAdjustEvent(const std::string& token) override;
    void setRankValue(int value, int kind) override;
    void setUmengWin(int level, int result) override;
    void setLevel(int cleared) override;
    void runGameStart(int level) override;
    void onRank() override;
    void onRate() override;
    void sendMail() override;
    void onExit() override;
    /// The SDK's "GetActivity", then that activity's "GetPackageName"; "no Activity"
    /// when the first step fails, "not method found" when the second does.
    std::string getPackName() override;
};
