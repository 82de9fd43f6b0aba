// The daily reward and the lucky wheel: one claim per day of the month, the
// seven-day cycle, the buttons without a video; the wheel's stop rule, the
// segment under the pointer, the video spin and its 30-minute cooldown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/DailyDlg.h"
#include "ui/RewardDlg.h"
#include "ui/TurntableDlg.h"
#include "ui/UIManager.h"

namespace {

using namespace dlgtest;

constexpr int kButtonsFrames = 60;  // every button has popped in
constexpr double kDay = 86400.0;

// Gives null when the path leads nowhere or the node there is not a Widget. The callers use the
// result unchecked, so a path passed here should also be in the list of the layout test below.
pf::Widget* WidgetOf(const PopDlgBase* dlg, const std::string& path) {
    return dynamic_cast<pf::Widget*>(dlg->GetContentRoot()->getChildByPath(path));
}

}  // namespace

// Opens dialogs through UIManager and collects the result codes they report in codes. It boots
// without a video host, and tests that need one boot again with Boot(true).
class DailyTurntableTest : public DialogTest {
protected:
    void SetUp() override { Boot(false); }
    using DialogTest::Boot;
    // Declaring this overload would hide the one in DialogTest, which the last line of the body
    // calls. The using declaration keeps both visible.
    void Boot(bool video) {
        test::DriverOptions options;
        options.hostVideo = video;
        Boot(options);
    }
    template <class T>
    T* Show(eUIType type) {
        // Drops the codes of the previous opening, so a test can compare the whole vector with
        // what this dialog alone reported.
        codes.clear();
        // The cast gives null if the dialog that opened is not a T, so tests assert on the result
        // before using it.
        auto* dlg = dynamic_cast<T*>(UIManager::GetInstance()->ShowUI(
            scene, type, false, [this](int code) { codes.push_back(code); }));
        // Lets the buttons finish popping in before a test taps them or reads their state.
        driver->step(kButtonsFrames, kFrame);
        return dlg;
    }
    void Close(eUIType type) {
        UIManager::GetInstance()->HideUI(type, false);
        driver->step(2, kFrame);
    }
    // The qualified name is needed: inside the class, a plain Tap would find this member and not
    // the helper in dlgtest.
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path); }
    // What the reward dialog does with a daily claim.
    void RecordClaim() {
        // Tapping BtnClaim only reports a code; this call is what stores the date and moves the
        // day count on. It must run once per simulated day, or the cycle in the tests drifts.
        auto reward = RewardDlg::create();
        reward->ClaimNotice(0);
    }
};

TEST_F(DailyTurntableTest, ShippedLayoutsHoldEveryChildTheDialogsLookUp) {
    std::vector<std::string> daily = {"bg/Text", "BtnClaim/Text", "BtnClaim2/Text", "BtnClose"};
    for (int i = 1; i <= 7; ++i) {
        daily.push_back("Day" + std::to_string(i) + "/BgActive");
        daily.push_back("Day" + std::to_string(i) + "/TextDay");
    }
    const std::vector<std::string> wheel = {"BtnAgain/Text", "BtnFree",   "BtnClose",
                                            "Mark",          "Logo/Text", "Circle/Reward"};
    for (const auto& [file, paths] :
         {std::make_pair("res/csb/day_reward.csb", daily), std::make_pair("res/csb/turntable.csb", wheel)}) {
        SCOPED_TRACE(file);
        // Reads the shipped file directly, with no dialog involved, so a renamed node shows up
        // here by its path.
        pf::LayoutReport report = pf::LayoutLoader::loadWithReport(file);
        ASSERT_EQ(report.error, "");
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        for (const std::string& path : paths) EXPECT_NE(report.root->getChildByPath(path), nullptr) << path;
    }
}

TEST_F(DailyTurntableTest, DayCaptionFormatIsSafeForAnyCell) {
    struct Case {
        const char* format;
        const char* want;
    };
    // Only the first %d takes the number, %% becomes a single percent sign and anything else is
    // copied as it stands. That is why "%d/%d" gives "3/%d" and "%s" survives without an argument
    // to match it.
    const Case cases[] = {
        {"Day %d", "Day 3"},    {"第%d天", "第3天"}, {"Day", "Day"}, {"%s %d", "%s 3"},
        {"100%% %d", "100% 3"}, {"%d/%d", "3/%d"},   {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyDlg::FormatDay(c.format, 3), c.want) << c.format;
    // Long text is cut to 127 characters, which with the terminator makes 128 bytes.
    EXPECT_EQ(DailyDlg::FormatDay(std::string(300, 'x'), 1).size(), 127u);
}

TEST_F(DailyTurntableTest, SevenDayCycleGivesEachDaysRewardAndRestarts) {
    // Kind and count for each day of the cycle, where index 0 is the first claim.
    const std::pair<int, int> want[] = {{ITEM_PROP_ADD3, 1}, {ITEM_GOLD, 50},      {ITEM_PROP_FIRE_BALL, 2},
                                        {ITEM_GOLD, 100},    {ITEM_PROP_SPLIT, 2}, {ITEM_GOLD, 150},
                                        {ITEM_GOLD, 200}};
    DataManager* data = DataManager::GetInstance();
    EXPECT_EQ(data->GetLastDayRewardDate(), -1);
    // Eight passes, one more than the cycle, so that the last one (day 7, 7 % 7 = 0) has to show
    // the first day's reward again.
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(day);
        EXPECT_EQ(DailyDlg::GetPropType(), want[day % 7]);
        auto* dlg = Show<DailyDlg>(UI_DAILY);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(WidgetOf(dlg, "BtnClaim")->isTouchEnabled());
        // Markers are lit for the days already claimed in this cycle. On pass 2 days 1 and 2 are
        // lit; on pass 7 none are, because the cycle has restarted.
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(
                dlg->GetContentRoot()->getChildByPath("Day" + std::to_string(i) + "/BgActive")->isVisible(),
                day % 7 >= i)
                << "day marker " << i;
        const auto todayShown = [&](int i) {
            return dlg->GetContentRoot()->getChildByPath("Day" + std::to_string(i) + "/BgToday")->isVisible();
        };
        // Tiles count from 1 and day from 0, hence the + 1: on pass 2 today's tile is Day3.
        for (int i = 1; i <= 7; ++i) EXPECT_EQ(todayShown(i), i == day % 7 + 1) << "today's tile " << i;
        EXPECT_EQ(TextOf(dlg, "Day4/TextDay"), "Day 4");
        Tap(dlg, "BtnClaim");
        EXPECT_EQ(codes, std::vector<int>{77});
        Close(UI_DAILY);
        RecordClaim();

        // Claimed today: both buttons stay but take no touch.
        dlg = Show<DailyDlg>(UI_DAILY);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(WidgetOf(dlg, "BtnClaim")->isTouchEnabled());
        EXPECT_FALSE(WidgetOf(dlg, "BtnClaim2")->isTouchEnabled());
        EXPECT_TRUE(WidgetOf(dlg, "BtnClaim")->isVisible());
        // The stored count has already moved on by now, so the tile can't be read from it alone.
        // After the claim on pass 6 the count is back at 0, yet Day7 must still be today's tile.
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(
                dlg->GetContentRoot()->getChildByPath("Day" + std::to_string(i) + "/BgToday")->isVisible(),
                i == day % 7 + 1)
                << "the day claimed today is still today's, tile " << i;
        Tap(dlg, "BtnClaim");
        // Show() emptied codes, so the 77 from the first opening can't be mistaken for a code from
        // this tap.
        EXPECT_TRUE(codes.empty());
        Close(UI_DAILY);
        // The next pass has to fall on another day of the month, or its buttons would still be
        // locked by this claim.
        pf::Clock::advance(kDay);
    }
    EXPECT_EQ(data->GetClaimDayRewardCt(), 1) << "the seventh claim wrapped to 0, the eighth made 1";
}

TEST_F(DailyTurntableTest, OnlyTheDayOfTheMonthCounts) {
    RecordClaim();                  // claimed on the 1st of January
    pf::Clock::advance(31 * kDay);  // the 1st of February
    auto* dlg = Show<DailyDlg>(UI_DAILY);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(WidgetOf(dlg, "BtnClaim")->isTouchEnabled()) << "same day of the month counts as claimed";
    Close(UI_DAILY);
    // Now the 2nd of February, which differs from the stored 1, so the claim opens again.
    pf::Clock::advance(kDay);
    dlg = Show<DailyDlg>(UI_DAILY);
    EXPECT_TRUE(WidgetOf(dlg, "BtnClaim")->isTouchEnabled());
}

TEST_F(DailyTurntableTest, ClaimDoubleNeedsAVideo) {
    auto layout = pf::LayoutLoader::loadWithReport("res/csb/day_reward.csb");
    // The positions come from the layout file and not from constants, so moving the buttons there
    // doesn't break the test.
    const float x1 = layout.root->getChildByName("BtnClaim")->getPosition().x;
    const float x2 = layout.root->getChildByName("BtnClaim2")->getPosition().x;

    auto* dlg = Show<DailyDlg>(UI_DAILY);
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(WidgetOf(dlg, "BtnClaim2")->isVisible());
    // With the second button hidden, the first moves to the midpoint between the two. Places at
    // 100 and 300 would put it at 200.
    EXPECT_FLOAT_EQ(WidgetOf(dlg, "BtnClaim")->getPosition().x, (x1 + x2) / 2.f);
    Close(UI_DAILY);

    // Starts the app again with a video host. The dialog from the first boot must not be touched
    // after this, so dlg is assigned anew.
    Boot(true);
    dlg = Show<DailyDlg>(UI_DAILY);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(WidgetOf(dlg, "BtnClaim2")->isVisible());
    EXPECT_FLOAT_EQ(WidgetOf(dlg, "BtnClaim")->getPosition().x, x1);
    Tap(dlg, "BtnClaim2");
    EXPECT_EQ(codes, std::vector<int>{78});
    // The dialog stays open after BtnClaim2, and its code has to go before the next tap is
    // checked.
    codes.clear();
    Tap(dlg, "BtnClose");
    EXPECT_EQ(codes, std::vector<int>{76});
}

TEST_F(DailyTurntableTest, StopRuleSnapsToTheNearestBorder) {
    struct Case {
        float rotation;  // where the stop check first looks, at 30 degrees per second
        float stopped;
        int result;
    };
    // The start lies one frame's movement short of the value to be checked. At 362.7 the wheel is
    // 2 whole degrees past a border and goes back by 2, to 360.7. At 402.9 it is 42 past and keeps
    // turning; the next frame adds about 0.47, and at 403.37 it is 43 past and goes forward by 2,
    // to 405.37. The fraction is kept, so a stopped wheel may rest up to a degree beyond the
    // border.
    const Case cases[] = {
        {362.7f - 30.f * kFrame, 360.7f, 0},   // t = 2: back to the border
        {402.9f - 30.f * kFrame, 405.37f, 1},  // t = 43: forward to the next one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        auto* dlg = Show<TurntableDlg>(UI_TURNTABLE);
        ASSERT_NE(dlg, nullptr);
        Tap(dlg, "BtnFree");
        ASSERT_TRUE(dlg->IsSpinning());
        // Set after the tap, while the wheel is turning, to skip the long slowdown and put the
        // stop check right at the chosen angle.
        dlg->GetWheel()->setRotation(c.rotation);
        dlg->SetSpeed(30.f);
        // The frame limit turns a wheel that doesn't stop into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 64 && dlg->IsSpinning(); ++i) driver->step(1, kFrame);
        EXPECT_FALSE(dlg->IsSpinning());
        EXPECT_NEAR(dlg->GetWheel()->getRotation(), c.stopped, 0.01f) << "stops on a border";
        auto* reward = dynamic_cast<RewardDlg*>(UIManager::GetInstance()->GetUINode(UI_REWARD));
        ASSERT_NE(reward, nullptr) << "the reward dialog opens over the scene";
        // Segment n belongs to the border at n * 45 degrees, so about 360 pays item 0 and about
        // 405 pays item 1.
        EXPECT_EQ(reward->GetKind(), dlg->GetItems()[c.result].type);
        EXPECT_EQ(reward->GetPieces(), dlg->GetItems()[c.result].count);
        UIManager::GetInstance()->HideUI(UI_REWARD, false);
        Close(UI_TURNTABLE);
        // Clears the stored spin time, so that no cooldown reaches the next pass.
        DataManager::GetInstance()->SetLastTurntableTime(-1);
    }
}

TEST_F(DailyTurntableTest, FullSpinStopsOnTheSegmentUnderThePointer) {
    for (int spin = 0; spin < 5; ++spin) {
        SCOPED_TRACE(spin);
        auto* dlg = Show<TurntableDlg>(UI_TURNTABLE);
        ASSERT_NE(dlg, nullptr);
        // The speed is already drawn when the dialog opens, so it can be read before the tap;
        // afterwards the wheel slows down.
        const float speed = dlg->GetSpeed();
        EXPECT_GE(speed, 920.f);
        EXPECT_LT(speed, 1080.f);
        Tap(dlg, "BtnFree");
        for (const char* name : {"BtnAgain", "BtnFree", "Mark", "BtnClose"})
            EXPECT_FALSE(dlg->GetContentRoot()->getChildByName(name)->isVisible()) << name;
        int frames = 0;
        while (dlg->IsSpinning() && frames < 64 * 30) {
            driver->step(1, kFrame);
            ++frames;
        }
        ASSERT_FALSE(dlg->IsSpinning());
        // Removes the full turns: 1125.4 becomes 45.4. The check below cuts that to 45, which
        // leaves no remainder, and rounding 45.4 / 45 gives segment 1. The kept fraction is why
        // the border check works on whole degrees.
        const float r = std::fmod(dlg->GetWheel()->getRotation(), 360.f);
        EXPECT_EQ(static_cast<int>(r) % 45, 0) << "stops on a border, rotation " << r;
        // Kind and count together tell every segment apart.
        const tagTurntableItem& under = dlg->GetItems()[static_cast<int>(std::lround(r / 45.f)) % 8];
        auto* reward = dynamic_cast<RewardDlg*>(UIManager::GetInstance()->GetUINode(UI_REWARD));
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->GetKind(), under.type) << "rotation " << r;
        EXPECT_EQ(reward->GetPieces(), under.count) << "rotation " << r;
        // The dialog can be closed again once the wheel stands, while the free button stays hidden
        // until it is reopened.
        EXPECT_TRUE(dlg->GetContentRoot()->getChildByName("BtnClose")->isVisible());
        EXPECT_FALSE(dlg->GetContentRoot()->getChildByName("BtnFree")->isVisible())
            << "one free spin per opening";
        UIManager::GetInstance()->HideUI(UI_REWARD, false);
        Close(UI_TURNTABLE);
        DataManager::GetInstance()->SetLastTurntableTime(-1);
    }
}

TEST_F(DailyTurntableTest, VideoSpinWaitsForTheCooldownAndTheVideo) {
    Boot(true);
    auto* dlg = Show<TurntableDlg>(UI_TURNTABLE);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(WidgetOf(dlg, "BtnAgain")->isTouchEnabled()) << "never spun";
    EXPECT_EQ(TextOf(dlg, "BtnAgain/Text"), "Spin Again");

    // An aborted video spins nothing.
    Tap(dlg, "BtnAgain");
    // The tap itself starts no spin. The wheel waits for the host's answer, so frames are stepped
    // before the answer for the request and after it for the reaction.
    driver->step(2, kFrame);
    ASSERT_TRUE(driver->answerVideo(false));
    driver->step(3, kFrame);
    EXPECT_FALSE(dlg->IsSpinning());

    // The aborted video must not have started the cooldown, or this second tap would do nothing.
    Tap(dlg, "BtnAgain");
    driver->step(2, kFrame);
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(3, kFrame);
    ASSERT_TRUE(dlg->IsSpinning());
    EXPECT_FALSE(WidgetOf(dlg, "BtnClose")->isVisible());
    while (dlg->IsSpinning()) driver->step(1, kFrame);
    // The reward dialog opened when the wheel stopped; it is taken away so that the wheel's own
    // button can be checked.
    UIManager::GetInstance()->HideUI(UI_REWARD, false);
    driver->step(1, kFrame);

    EXPECT_FALSE(WidgetOf(dlg, "BtnAgain")->isTouchEnabled());
    EXPECT_FALSE(WidgetOf(dlg, "BtnAgain")->isBright()) << "drawn grey while it waits";
    EXPECT_EQ(TextOf(dlg, "BtnAgain/Text"), DataManager::FormatTimer(1800.f));
    // One second past the cooldown of 1800 s. The button is still locked below because running out
    // of time doesn't unlock it in an open dialog.
    pf::Clock::advance(1801.0);
    driver->step(1, kFrame);
    EXPECT_FALSE(WidgetOf(dlg, "BtnAgain")->isTouchEnabled()) << "stays until the next opening";
    Close(UI_TURNTABLE);
    dlg = Show<TurntableDlg>(UI_TURNTABLE);
    EXPECT_TRUE(WidgetOf(dlg, "BtnAgain")->isTouchEnabled());
    EXPECT_TRUE(WidgetOf(dlg, "BtnAgain")->isBright());
    EXPECT_EQ(TextOf(dlg, "BtnAgain/Text"), "Spin Again");
    Tap(dlg, "BtnClose");
    EXPECT_EQ(codes, std::vector<int>{94});
}

// Draws both dialogs at a 9:16 and a 9:19.5 frame. With BF_SCREENS_DIR set (to
// docs/screens) the pictures are kept for the docs.
TEST_F(DailyTurntableTest, BothDialogsDrawAtBothShapes) {
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    // At a width of 450 these heights give the two shapes: 450 * 16 / 9 = 800 and 450 * 19.5 / 9 =
    // 975.
    for (int height : {800, 975}) {
        test::DriverOptions options;
        options.height = height;
        options.hostVideo = true;
        Boot(options);
        for (eUIType type : {UI_DAILY, UI_TURNTABLE}) {
            // The cast gives both branches of the conditional the common type PopDlgBase*; two
            // unrelated dialog pointers would not compile.
            ASSERT_NE(
                type == UI_DAILY ? static_cast<PopDlgBase*>(Show<DailyDlg>(type)) : Show<TurntableDlg>(type),
                nullptr);
            const std::filesystem::path path = dir / (std::string(type == UI_DAILY ? "daily" : "turntable") +
                                                      "-450x" + std::to_string(height) + ".png");
            EXPECT_TRUE(driver->screenshot(path.string())) << path;
            // Catches a picture that was written but holds next to nothing.
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
            Close(type);
        }
    }
}

TEST_F(DailyTurntableTest, EveryCaptionOfTheWheelComesFromTheLanguageTables) {
    struct Case {
        const char* lang;
        const char* spin;
        const char* title;
    };
    const Case cases[] = {
        {"en", "Spin", "Lucky Wheel"}, {"de", "Drehen", "Glücksrad"}, {"ja", "回す", "ラッキールーレット"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::DriverOptions options;
        options.lang = c.lang;
        // The language is a boot option, so each case starts the app again.
        Boot(options);
        auto* wheel = Show<TurntableDlg>(UI_TURNTABLE);
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(TextOf(wheel, "BtnFree/Text"), c.spin);
        EXPECT_EQ(TextOf(wheel, "Logo/Text"), c.title);
        Close(UI_TURNTABLE);
    }
}

// The order matters because the stop angle picks the segment by index. The weights add up to 1:
// four of 0.125, two of 0.15 and two of 0.1. The spin tests tell segments apart by kind and count,
// so no two may share both; the three gold segments differ by 20, 100 and 5.
TEST_F(DailyTurntableTest, TheWheelHoldsTheEightSegmentsOfTheDesign) {
    // Kind, count and weight of each segment, in wheel order.
    const tagTurntableItem want[8] = {
        {ITEM_PROP_FIRE_BALL, 1, 0.125f},
        {ITEM_PROP_SPLIT, 2, 0.125f},
        {ITEM_PROP_ADD3, 1, 0.15f},
        {ITEM_GOLD, 20, 0.125f},
        {ITEM_PROP_INFINITE_LIFE, 2, 0.125f},
        {ITEM_PROP_CONTROL_ADD, 1, 0.15f},
        {ITEM_GOLD, 100, 0.1f},
        {ITEM_GOLD, 5, 0.1f},
    };
    auto* wheel = Show<TurntableDlg>(UI_TURNTABLE);
    ASSERT_NE(wheel, nullptr);
    const std::vector<tagTurntableItem>& got = wheel->GetItems();
    // Fatal on a mismatch, as the loop below reads eight entries.
    ASSERT_EQ(got.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_EQ(got[i].type, want[i].type);
        EXPECT_EQ(got[i].count, want[i].count);
        EXPECT_FLOAT_EQ(got[i].weight, want[i].weight);
    }
}
