#pragma once
// What the game needs from the host app, one method per host static method.
// The bridge (KeshAdSDK) picks the channel; the desktop build has a stand-in.
#include <string>

class HostChannel {
public:
    virtual ~HostChannel() = default;

    /// "hasVideo": whether a rewarded video can be shown now.
    virtual bool hasVideo(const std::string& placement) = 0;
    /// "play_Video": the host answers later through videoOK if it was watched.
    virtual void playVideo(const std::string& placement) = 0;
    /// "BuyCoins": a purchase or host action by its number; purchases answer through BuyCoinSuccessd.
    virtual void buyCoins(int number) = 0;
    /// "SetAdjustEvent": one analytics event by its six-character token.
    virtual void setAdjustEvent(const std::string& token) = 0;
    /// "Set_RankValue": the leaderboard value.
    virtual void setRankValue(int value, int kind) = 0;
    /// "SetUmengWin": how a level ended, 1 won, 0 lost, 2 abandoned.
    virtual void setUmengWin(int level, int result) = 0;
    /// "SetLevel": the number of cleared levels.
    virtual void setLevel(int cleared) = 0;
    /// "RunGameStart": a level starts.
    virtual void runGameStart(int level) = 0;
    /// "on_Rank", "on_Rate", "onSendMail", "on_Exit": host screens and leaving the app.
    virtual void onRank() = 0;
    virtual void onRate() = 0;
    virtual void sendMail() = 0;
    virtual void onExit() = 0;
    /// The app's package name, asked of the host activity ("GetActivity", then its
    /// "GetPackageName"); "no Activity" or "not method found" when a step is missing.
    virtual std::string getPackName() = 0;
    /// Whether a screen of the host (a video, a purchase) covers the game now. A phone
    /// sends the app to the background for those instead, so its channel answers false.
    virtual bool coversGame() const { return false; }
};
