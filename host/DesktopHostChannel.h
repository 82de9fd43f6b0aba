#pragma once
// The phone app's stand-in on desktop: it answers every host call visibly, as
// the phone would. Videos play as a full-screen overlay, purchases ask
// confirm/cancel, the leaderboard, sharing, the social page, the mail and the
// rating page each show their page, and leaving the app asks first. Every call
// goes to analytics.jsonl in the save folder. Answers come a frame later on the
// main thread through the native entry points, as the phone's do.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/HostChannel.h"

namespace pf {
class Node;
}

/// One call that reached the host: its method name and its arguments as a JSON array.
struct HostCall {
    std::string method;
    std::string args;
};

class DesktopHostChannel : public HostChannel {
public:
    /// Length of a stand-in video, seconds.
    static constexpr float kVideoSeconds = 5.f;

    DesktopHostChannel();
    ~DesktopHostChannel() override;

    /// Whether hasVideo() reports a video (on by default).
    void setVideoReady(bool ready) { videoReady_ = ready; }
    bool isVideoReady() const { return videoReady_; }

    // --- Test hooks: answer as the player would on the overlay.
    bool isVideoPlaying() const { return videoPlaying_; }
    bool isPurchasePending(int number) const { return purchases_.count(number) != 0; }
    /// Ends the playing video, watched to the end or aborted; false if none plays.
    bool answerVideo(bool watched);
    /// Confirms or cancels a pending purchase; false if number is not pending.
    bool answerPurchase(int number, bool ok);

    /// The host method whose page or question is up ("on_Rank", "share", "facebook",
    /// "onSendMail", "on_Rate", "on_Exit"); empty when none is.
    const std::string& pageShown() const { return page_; }

    /// Every call since start or the last clear, in order.
    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// What a yes to on_Exit's question runs; the default ends the run as closing the window does.
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

    /// One of its screens is up: the game waits under it, as a phone app waits in
    /// the background while the host's screen is in front.
    bool coversGame() const override { return videoPlaying_ || !purchases_.empty() || !page_.empty(); }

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
    /// The package name set by setPackName (the released app's by default).
    std::string getPackName() override;

    /// The package name every stand-in reports; tests set the test package identifier.
    static void setPackName(const std::string& name);

private:
    /// Logs a call and appends it to analytics.jsonl.
    void record(const std::string& method, const std::string& args);
    void closeOverlay();
    /// Leaves the app: the exit handler, or the end of the run.
    void quit();
    /// Shows the page of the host method kind: the text of titleKey over body.
    void showPage(const std::string& kind, const std::string& titleKey, const std::string& bodyKey,
                  const std::string& body = std::string());

    bool videoReady_ = true;
    bool videoPlaying_ = false;
    std::set<int> purchases_;
    std::string page_;
    int cleared_ = 0;  // the leaderboard value the game last sent
    std::weak_ptr<pf::Node> overlay_;
    std::vector<HostCall> calls_;
    std::function<void()> exitHandler_;
    bool analyticsFailing_ = false;  // analytics.jsonl refused a line: say so once
    std::string lastLine_;           // the last call as its line, to write a run of polls once
    // Overlay buttons hold this weakly: the channel may be replaced while one shows.
    std::shared_ptr<DesktopHostChannel*> self_;
};
