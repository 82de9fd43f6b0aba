// The desktop stand-in host: what reaches analytics.jsonl, the bridge's call
// orders, and the video and purchase overlays as the player uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/KeshAdSDK.h"
#include "host/NativeEntry.h"
#include "platform/core/Node.h"
#include "tests/support/Driver.h"

namespace {

// Returns the lines without their newline characters, including a last line that has none. A file
// that cannot be opened gives an empty list, so a missing log shows up in the caller's comparison
// and not here.
std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets a fresh game started on level 1. The driver is the only owner of that game, so a
// test that needs other options resets it and builds its own.
class HostChannelTest : public testing::Test {
protected:
    void SetUp() override {
        test::DriverOptions options;
        options.level = 1;
        driver = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver->started());
        // Start-up has sent its own analytics; each case reads only its own.
        std::filesystem::remove(AnalyticsPath());
        // The file and the in-memory call log are separate records, so both are emptied. Without
        // this, the start-up calls would spoil the exact line and call counts below.
        driver->clearHostLog();
    }
    std::string AnalyticsPath() const { return driver->saveDir() + "/analytics.jsonl"; }
    // The overlay node may be absent or merely hidden after a screen closes; both count as not
    // shown.
    bool OverlayShown() const {
        pf::Node* node = driver->find("HostOverlay");
        return node && node->isVisible();
    }
    void TearDown() override { driver.reset(); }

    std::unique_ptr<test::Driver> driver;
};

TEST_F(HostChannelTest, EveryHostCallIsAJsonLine) {
    // The expected arguments use the count read from the running game, so the test does not depend
    // on what the save holds.
    const int cleared = DataManager::GetInstance()->GetUnlockLevelsTotal();
    const std::string c = std::to_string(cleared);
    KeshAdSDK::setAdjustEvent("ab\"c12");
    KeshAdSDK::setUmeng(4, 1);
    KeshAdSDK::setLevel();
    KeshAdSDK::runGameStart(4);
    KeshAdSDK::on_Rank();
    native_entry::MySignInSuccessd();
    // Videos, the rate page and the mail are host calls like the others; a screen that
    // asks for a video again and again takes one line until something else is called.
    KeshAdSDK::hasVideo("");
    KeshAdSDK::hasVideo("");
    KeshAdSDK::hasVideo("");
    KeshAdSDK::on_Rate();
    KeshAdSDK::hasVideo("");
    KeshAdSDK::sendMail();
    const std::vector<std::string> want = {
        R"({"method":"SetAdjustEvent","args":["ab\"c12"]})",
        R"({"method":"Set_RankValue","args":[)" + c + ",0]}",  // the leaderboard value goes first
        R"({"method":"SetUmengWin","args":[4,1]})",
        R"({"method":"SetLevel","args":[)" + c + "]}",
        R"({"method":"RunGameStart","args":[4]})",
        R"({"method":"on_Rank","args":[]})",
        R"({"method":"Set_RankValue","args":[)" + c + ",0]}",
        R"({"method":"hasVideo","args":[""]})",
        R"({"method":"on_Rate","args":[]})",
        R"({"method":"hasVideo","args":[""]})",
        R"({"method":"onSendMail","args":[]})",
    };
    EXPECT_EQ(ReadLines(AnalyticsPath()), want);
    // The file holds 11 lines, but the log holds 13 calls: four hasVideo polls were made and only
    // two were written. The repeats at the second and third poll are the two extra entries, and
    // on_Rate ends that run, so the fourth poll gets a line again.
    EXPECT_EQ(driver->hostLog().size(), want.size() + 2) << "the call log keeps every poll";
}

TEST_F(HostChannelTest, AnalyticsAppendAcrossGames) {
    // The fixture's own game goes first, so that it does not run beside the two started here.
    driver.reset();
    const std::filesystem::path dir = std::filesystem::path(BF_BINARY_DIR) / "host-analytics-append";
    // Because the log is appended to, a folder left by an aborted earlier run would add its lines
    // to this one and break the equality check.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    test::DriverOptions options;
    options.saveDir = dir.string();
    for (const char* token : {"one111", "two222"}) {  // two runs on one save folder
        driver = std::make_unique<test::Driver>(options);
        KeshAdSDK::setAdjustEvent(token);
        // Assigning a new driver would construct it before the old one is destroyed. The explicit
        // reset ends the first game before the second opens the same folder.
        driver.reset();
    }
    const std::vector<std::string> lines = ReadLines((dir / "analytics.jsonl").string());
    std::filesystem::remove_all(dir);
    // Start-up sends its own lines; ours come in order and the first run's stay.
    std::vector<std::string> ours;
    // Keeps only the lines with one of the two tokens, in file order, so the comparison checks
    // both that the first run's line survived and that it comes before the second's.
    for (const std::string& line : lines)
        if (line.find("one111") != std::string::npos || line.find("two222") != std::string::npos)
            ours.push_back(line);
    const std::vector<std::string> want = {R"({"method":"SetAdjustEvent","args":["one111"]})",
                                           R"({"method":"SetAdjustEvent","args":["two222"]})"};
    EXPECT_EQ(ours, want);
}

TEST_F(HostChannelTest, VideoOverlayRewardsOnlyAWatchToTheEnd) {
    driver->setHostVideo(true);
    int rewards = 0;
    // Adding the bool counts only successful answers: true adds 1 and false adds 0.
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [&rewards](eEventType, bool ok) { rewards += ok; });
    driver->step(1);
    ASSERT_TRUE(OverlayShown());
    EXPECT_NE(driver->find("HostOverlay/Countdown"), nullptr);

    // Closed early: aborted, no answer.
    ASSERT_TRUE(driver->tap("HostOverlay/close"));
    driver->step(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(driver->host().isVideoPlaying());
    EXPECT_EQ(rewards, 0);

    // A closed video needs a new request. Both callbacks share one counter, so the final value of
    // exactly 1 also shows that the aborted request is not paid along with this one.
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [&rewards](eEventType, bool ok) { rewards += ok; });
    // Half a second past the full length is enough for the watch to count, yet the overlay stays
    // up until the player closes it. The reward is checked only after that close.
    driver->run(DesktopHostChannel::kVideoSeconds + 0.5f);
    ASSERT_TRUE(OverlayShown());
    ASSERT_TRUE(driver->tap("HostOverlay/close"));
    driver->step(2);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(rewards, 1);
}

TEST_F(HostChannelTest, OverlaySwallowsTouchesOfTheScene) {
    driver->setHostVideo(true);
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [](eEventType, bool) {});
    driver->step(1);
    // A press and release at the launch point is the gesture that launches the ball when nothing
    // covers the scene, so an unlaunched ball means the overlay took the touch.
    driver->touchDown(driver->launchPoint());
    driver->touchUp(driver->launchPoint());
    driver->step(1);
    EXPECT_FALSE(driver->launched()) << "the game under the video took a touch";
}

TEST_F(HostChannelTest, PurchaseOverlayConfirmOrCancel) {
    struct Case {
        const char* button;
        int credited;
    };
    // Both cases run in the same game, cancel first. The cancelled purchase must therefore leave
    // nothing pending that could upset the confirmed one.
    for (const Case& c : {Case{"cancel", 0}, Case{"confirm", 1}}) {
        SCOPED_TRACE(c.button);
        int credited = 0;
        EventManager::_obj().EventTrigger(
            EVENT_GOLD_4, [&credited](eEventType e, bool ok) { credited += ok && e == EVENT_GOLD_4; });
        driver->step(1);
        ASSERT_TRUE(OverlayShown());
        ASSERT_TRUE(driver->tap(std::string("HostOverlay/") + c.button));
        driver->step(2);
        EXPECT_FALSE(OverlayShown());
        EXPECT_FALSE(driver->host().isPurchasePending(EVENT_GOLD_4));
        EXPECT_EQ(credited, c.credited);
    }
}

TEST_F(HostChannelTest, ExitGoesToTheHostWhichAsksFirst) {
    int exits = 0;
    // The handler only counts, which lets the test tell the question (0 exits) from the confirmed
    // answer (1 exit).
    driver->host().setExitHandler([&exits]() { ++exits; });
    KeshAdSDK::on_Exit();
    EXPECT_EQ(driver->hostCalls("on_Exit"), 1);
    EXPECT_EQ(exits, 0) << "the stand-in asks before it leaves";
    ASSERT_TRUE(OverlayShown());
    ASSERT_TRUE(driver->tap("HostOverlay/yes"));
    driver->step(2);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(OverlayShown());
}

// Saves pictures of the host screens at two window heights. It checks only that each screenshot
// call succeeds; the images are not compared with anything here.
TEST_F(HostChannelTest, Screens) {
    for (int height : {800, 975}) {
        // Declared inside the loop because the second half of each pass changes level and lang.
        // The next height starts again from the defaults, while height and hostVideo carry over
        // within a pass.
        test::DriverOptions options;
        options.level = 1;
        options.height = height;
        options.hostVideo = true;
        driver.reset();  // one game at a time
        driver = std::make_unique<test::Driver>(options);
        const std::string size = "450x" + std::to_string(height);
        const std::string dir = std::string(BF_BINARY_DIR) + "/screens/";
        std::filesystem::create_directories(dir);
        EventManager::_obj().EventTrigger(EVENT_VIDEO, [](eEventType, bool) {});
        driver->run(1.f);
        EXPECT_TRUE(driver->screenshot(dir + "host_video_" + size + ".png"));
        // The video must be answered before the purchase is requested, so that the next picture
        // shows the purchase screen alone.
        driver->answerVideo(false);
        EventManager::_obj().EventTrigger(EVENT_GOLD_1, [](eEventType, bool) {});
        driver->step(2);
        EXPECT_TRUE(driver->screenshot(dir + "host_purchase_" + size + ".png"));
        driver->answerPurchase(EVENT_GOLD_1, false);
        // The home screen's pages: the leaderboard from the settings, and the question before leaving.
        options.level = -1;
        options.lang = "ja";
        driver.reset();
        driver = std::make_unique<test::Driver>(options);
        driver->run(1.f);
        KeshAdSDK::on_Rank();
        driver->step(2);
        EXPECT_TRUE(driver->screenshot(dir + "host_rank_ja_" + size + ".png"));
        KeshAdSDK::on_Exit();
        driver->step(2);
        EXPECT_TRUE(driver->screenshot(dir + "host_exit_ja_" + size + ".png"));
    }
}

}  // namespace
