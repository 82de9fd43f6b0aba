// The win and lose dialogs: what they show when they open, the code each button
// reports (once, and never during the entrance), the stars dropping in with
// their sounds, the rate prompt after a three-star milestone, and what opening
// them records: the next level's unlock and the once-only first-win keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "platform/core/Clock.h"
#include "platform/render/Fonts.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/LoseDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"
#include "ui/WinDlg.h"

namespace {

using namespace dlgtest;

constexpr int kEntranceFrames = 31;  // 0.484 s: the 0.47 s pop is over

}  // namespace

class RoundDialogsTest : public DialogTest {
protected:
    // The audio log is emptied after the boot, so the exact play counts in the tests start from
    // zero whatever the start itself played.
    void SetUp() override {
        Boot({});
        driver->clearAudioLog();
    }

    // The game scene stores the win's stars before it opens the dialog.
    void WinLevel(int level, int stars) {
        DataManager::GetInstance()->SetCurLevel(level);
        DataManager::GetInstance()->SetLevelStars(stars);
    }
    PopDlgBase* Show(eUIType type) {
        return UIManager::GetInstance()->ShowUI(scene, type, true,
                                                [this](int code) { codes.push_back(code); });
    }
    void Frames(int n) { driver->step(n, kFrame); }
    // A dialog still popping in refuses to close, so let the entrance end first.
    void Close(eUIType type) {
        Frames(kEntranceFrames);
        UIManager::GetInstance()->HideUI(type, false);
        ASSERT_FALSE(UIManager::GetInstance()->GetUI(type));
    }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path); }
    bool Lit(const PopDlgBase* dlg, int star) const {
        return Shown(dlg, "Star/" + std::to_string(star) + "/Active");
    }
};

TEST_F(RoundDialogsTest, ShippedLayoutsHoldEveryChildTheDialogsLookUp) {
    struct Case {
        const char* file;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"res/csb/win.csb",
         {"bg/Text", "BtnNext", "BtnReplay", "BtnHome", "Star/1/Active", "Star/2/Active", "Star/3/Active",
          "Logo"}},
        {"res/csb/lose.csb", {"bg/Text", "BtnHome", "BtnReplay", "BtnSkip", "BtnSkip/Text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::LayoutReport report = pf::LayoutLoader::loadWithReport(c.file);
        // This has to be an ASSERT, since report.root is dereferenced below and a failed load may
        // not have one.
        ASSERT_EQ(report.error, "");
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        for (const std::string& path : c.paths) EXPECT_NE(report.root->getChildByPath(path), nullptr) << path;
    }
}

TEST_F(RoundDialogsTest, WinShowsTheLevelAndDropsInTheEarnedStarsWithTheirSounds) {
    struct Case {
        int stars;
        std::vector<bool> lit;  // after the last star has landed
        int sounds[3];          // Star_1, Star_2, Star_3 played
    };
    const Case cases[] = {
        {1, {true, false, false}, {1, 0, 0}},
        {2, {true, true, false}, {1, 1, 0}},
        {3, {true, true, true}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        WinLevel(7, c.stars);
        // Each pass opens a new win dialog. Without clearing, the win sound would count 2 in the
        // second case and 3 in the third, and the exact comparisons would fail.
        driver->clearAudioLog();
        auto* dlg = dynamic_cast<WinDlg*>(Show(UI_WIN));
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(TextOf(dlg, "bg/Text"), "Level 7");
        EXPECT_EQ(driver->timesPlayed("audio/Win.mp3"), 1);
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(Lit(dlg, i)) << "star " << i << " is hidden at first";

        // Frames 19 and 20 lie on either side of 0.3 s (19/64 = 0.297, 20/64 = 0.3125), so
        // together the two checks pin the first star's appearance to a single frame.
        Frames(19);  // 0.297 s: the first star is not down yet
        EXPECT_FALSE(Lit(dlg, 1));
        Frames(1);  // 0.3125 s
        EXPECT_TRUE(Lit(dlg, 1));
        // The layout scale is 1, so the drop starts at 2 and shrinks to 1. Just after the star
        // appears it must still be in the upper half of that range.
        EXPECT_GT(dlg->GetContentRoot()->getChildByPath("Star/1/Active")->getScale(), 1.5f)
            << "a lit star drops from one unit larger than its layout scale";
        EXPECT_EQ(driver->timesPlayed("audio/Star_1.mp3"), 0) << "the sound comes when the star lands";
        // The wait is the same for one, two or three stars, 19 + 1 + 60 = 80 frames in all, so a
        // star that was not earned gets its full chance to appear wrongly.
        Frames(60);  // 1.25 s: every star has landed
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(Lit(dlg, i), c.lit[i - 1]) << "star " << i;
            if (c.lit[i - 1]) {
                EXPECT_FLOAT_EQ(dlg->GetContentRoot()
                                    ->getChildByPath("Star/" + std::to_string(i) + "/Active")
                                    ->getScale(),
                                1.f);
            }
        }
        // Stars that were not earned must stay silent as well as hidden: with two stars the three
        // counts are 1, 1 and 0.
        EXPECT_EQ(driver->timesPlayed("audio/Star_1.mp3"), c.sounds[0]);
        EXPECT_EQ(driver->timesPlayed("audio/Star_2.mp3"), c.sounds[1]);
        EXPECT_EQ(driver->timesPlayed("audio/Star_3.mp3"), c.sounds[2]);
        // The 80 frames stepped above are well past the 31 of the entrance, so the dialog can be
        // hidden here without the wait that Close adds.
        UIManager::GetInstance()->HideUI(UI_WIN, false);
    }
}

TEST_F(RoundDialogsTest, EachButtonReportsItsCodeOnceAndNothingDuringTheEntrance) {
    struct Case {
        eUIType type;
        const char* button;
        int code;
    };
    // The two dialogs share no code, though they share button names: BtnHome reports 2 from the
    // win dialog and 97 from the lose dialog. An opener can therefore tell from the code alone
    // which dialog was answered.
    const Case cases[] = {
        {UI_WIN, "BtnNext", 0},   {UI_WIN, "BtnReplay", 1},   {UI_WIN, "BtnHome", 2},
        {UI_LOSE, "BtnHome", 97}, {UI_LOSE, "BtnReplay", 98}, {UI_LOSE, "BtnSkip", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Two stars are one fewer than the rate prompt needs, so it cannot open over the win
        // dialog's buttons while they are being tapped.
        WinLevel(4, 2);
        codes.clear();
        PopDlgBase* dlg = Show(c.type);
        ASSERT_NE(dlg, nullptr);
        // The buttons pop in from scale 0, so tap where they will be.
        Tap(dlg, c.button);
        EXPECT_TRUE(codes.empty()) << "a press during the entrance reports nothing";
        Frames(kEntranceFrames + 60);  // every button has popped in
        // Cleared just before the second tap, so the single button sound counted below can come
        // only from that press and not from the early one.
        driver->clearAudioLog();
        Tap(dlg, c.button);
        // The braces build a list with one element, the code itself. With parentheses, 97 would
        // mean 97 zeros. Comparing whole lists also catches a second report from the same press.
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 1);
        EXPECT_TRUE(UIManager::GetInstance()->GetUI(c.type)) << "the opener decides when the dialog goes";
        UIManager::GetInstance()->HideUI(c.type, false);
    }
}

TEST_F(RoundDialogsTest, WinRecordsTheNextLevelsUnlockOnlyForward) {
    DataManager& dm = *DataManager::GetInstance();
    // The expectation is relative to the stored unlock, so the test does not depend on which level
    // a new save starts with.
    const int before = dm.GetUnlockLevel();
    WinLevel(before, 3);
    ASSERT_NE(Show(UI_WIN), nullptr);
    // Opening the dialog is enough to record the unlock: no frame has been stepped and no button
    // pressed yet. A player who leaves the game at this point keeps the next level.
    EXPECT_EQ(dm.GetUnlockLevel(), before + 1);
    Close(UI_WIN);

    // Replaying an earlier level never takes the unlock back.
    WinLevel(1, 1);
    ASSERT_NE(Show(UI_WIN), nullptr);
    EXPECT_EQ(dm.GetUnlockLevel(), before + 1);
}

TEST_F(RoundDialogsTest, FirstWinKeysOfLevelsOneToTenAreSpentOnce) {
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // The driver's boot is the first start of the app.
    ASSERT_EQ(store.getIntegerForKey("vantrelplaycount", 0), 1);
    // 1 and 10 are the two ends of the range that has keys, and 11, tried after the loop, is the
    // first level past it.
    for (int level : {1, 2, 10}) {
        SCOPED_TRACE(level);
        const std::string key = "1_lv" + std::to_string(level) + "_pass_lv";
        // The default of true makes a missing key read as a first win still to come.
        EXPECT_TRUE(store.getBoolForKey(key, true));
        WinLevel(level, 1);
        ASSERT_NE(Show(UI_WIN), nullptr);
        // Both checks are needed. hasKey shows that something was written, and reading false in
        // spite of a default of true shows that the written value is false.
        EXPECT_TRUE(store.hasKey(key));
        EXPECT_FALSE(store.getBoolForKey(key, true));
        Close(UI_WIN);
    }
    WinLevel(11, 1);
    ASSERT_NE(Show(UI_WIN), nullptr);
    EXPECT_FALSE(store.hasKey("1_lv11_pass_lv")) << "only levels 1 to 10 have a first-win key";
}

TEST_F(RoundDialogsTest, LevelOneFirstWinCountsOnlyDuringTheFirstStart) {
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // The count is changed after the boot and before the dialog opens, which works because the
    // dialog looks at the count when it opens.
    store.setIntegerForKey("vantrelplaycount", 2);
    WinLevel(1, 3);
    ASSERT_NE(Show(UI_WIN), nullptr);
    EXPECT_FALSE(store.hasKey("1_lv1_pass_lv"));
}

TEST_F(RoundDialogsTest, RatePromptFollowsAThreeStarMilestoneUntilThePlayerHasRated) {
    struct Case {
        int level;
        int stars;
        bool rated;
        bool prompt;
    };
    // The rows that expect no prompt each break the rule in their own way: two stars at 15, a
    // level off the milestones at 16, level 5 before the first prompt, and a player who has
    // already rated at 35.
    const Case cases[] = {
        {15, 3, false, true},  {25, 3, false, true}, {15, 2, false, false},
        {16, 3, false, false}, {5, 3, false, false}, {35, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", stars " + std::to_string(c.stars));
        // Nothing in the loop takes the rated state back, so the row that sets it has to stay
        // last; any row after it would run as rated too.
        if (c.rated) DataManager::GetInstance()->SetRateState();
        WinLevel(c.level, c.stars);
        auto* dlg = dynamic_cast<WinDlg*>(Show(UI_WIN));
        ASSERT_NE(dlg, nullptr);
        // The decision is already made when the dialog opens. The prompt itself follows only at
        // 0.3 s, which the checks after 19 and 20 frames bracket.
        EXPECT_EQ(dlg->WillRate(), c.prompt);
        EXPECT_FALSE(dlg->WillOfferSkin()) << "no video is ready, so no free-skin offer";
        Frames(19);  // 0.297 s
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RATE));
        Frames(1);  // 0.3125 s
        EXPECT_EQ(UIManager::GetInstance()->GetUI(UI_RATE), c.prompt);
        if (c.prompt) {
            EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_RATE)->getParent(), dlg);
            // The prompt goes first because it is a child of the win dialog. It began its own
            // entrance only about 20 frames in, so it needs the wait in Close for itself.
            Close(UI_RATE);
        }
        Close(UI_WIN);
    }
}

TEST_F(RoundDialogsTest, FreeSkinOfferFollowsTheRewardRuleInFloatSeconds) {
    // The last offers sit on a multiple of 128 s. In float seconds 590 s later
    // reads 640 (past the 600 s intervals), 570 s later reads 512.
    constexpr double kT0 = 1798761600.0 + 128.0 * 100;  // a multiple of 128 s
    // Floats between 2^30 and 2^31 are 128 apart. 570 / 128 = 4.45 rounds to 4 steps, or 512 s,
    // and 590 / 128 = 4.61 rounds to 5 steps, or 640 s. The change falls at 576 s, between the two
    // cases.
    const std::pair<double, bool> cases[] = {{570, false}, {590, true}};
    // The offer needs a video that is ready. Without this line both cases would read as not
    // offered.
    driver->setHostVideo(true);
    for (const auto& [after, offered] : cases) {
        SCOPED_TRACE(after);
        // The clock goes back to the base time in each pass, so the mark is always made at an
        // exact multiple of 128 s and the rounding comes only from the time added after it.
        pf::Clock::useVirtual(kT0);
        DataManager::GetInstance()->MarkRewardOffered(REWARD_SKIN);
        pf::Clock::useVirtual(kT0 + after);
        WinLevel(12, 2);
        auto* dlg = dynamic_cast<WinDlg*>(Show(UI_WIN));
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->WillOfferSkin(), offered);
        Frames(kEntranceFrames);
        EXPECT_EQ(UIManager::GetInstance()->GetUI(UI_FREE_PROP), offered) << "the offer opens 0.3 s in";
        Close(UI_WIN);
    }
}

TEST_F(RoundDialogsTest, LoseShowsItsTextsPlaysTheLoseSoundAndStaysAfterSkip) {
    WinLevel(9, 0);
    PopDlgBase* dlg = Show(UI_LOSE);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(TextOf(dlg, "bg/Text"), "Level Failed");
    EXPECT_EQ(TextOf(dlg, "BtnSkip/Text"), "Skip Level");
    EXPECT_EQ(driver->timesPlayed("audio/Lose.mp3"), 1);
    Frames(kEntranceFrames + 60);
    // Skip only asks the opener for a video; with none the dialog stays usable.
    Tap(dlg, "BtnSkip");
    Tap(dlg, "BtnReplay");
    EXPECT_EQ(codes, (std::vector<int>{99, 98}));
    EXPECT_EQ(DataManager::GetInstance()->GetUnlockLevel(), 1) << "losing unlocks nothing";
}

TEST_F(RoundDialogsTest, TextsFollowTheLanguage) {
    test::DriverOptions options;
    options.lang = "de";
    // This second boot replaces the English one from SetUp, and the dialogs below open on the new
    // driver's scene.
    Boot(options);
    WinLevel(12, 2);
    PopDlgBase* win = Show(UI_WIN);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(TextOf(win, "bg/Text"), "Level 12");
    // The win dialog is still open here; the lose dialog is opened beside it, and each keeps its
    // own texts.
    PopDlgBase* lose = Show(UI_LOSE);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(TextOf(lose, "bg/Text"), "Nicht geschafft!");
    EXPECT_EQ(TextOf(lose, "BtnSkip/Text"), "Überspringen");
}

// The lose title is one short line in every language: it fills its band on one line,
// never shrunk to half because the fit measured it broken in two ("Nivel no superado").
TEST_F(RoundDialogsTest, LoseTitleFillsItsBandOnOneLineInEveryLanguage) {
    for (const char* lang : {"en", "es", "ru", "fr", "it", "de", "ja", "ko", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(lang);
        test::DriverOptions options;
        options.lang = lang;
        Boot(options);
        WinLevel(9, 0);
        PopDlgBase* lose = Show(UI_LOSE);
        ASSERT_NE(lose, nullptr);
        auto* title = dynamic_cast<pf::Text*>(lose->GetContentRoot()->getChildByPath("bg/Text"));
        ASSERT_NE(title, nullptr);
        const pf::Size box = title->getContentSize();
        EXPECT_EQ(pf::wrappedLines(title->getFontName(), title->getFontSize(), title->getString(), box.width)
                      .size(),
                  1u);
        // Either the width or the height of the box is (nearly) filled.
        const pf::Size drawn =
            pf::measureText(title->getFontName(), title->getFontSize(), title->getString());
        EXPECT_GT(std::max(drawn.width / (box.width - 6.f), drawn.height / box.height), 0.85f)
            << title->getString() << " at " << title->getFontSize();
    }
}

// Draws both dialogs over a running level at a 9:16 and a 9:19.5 frame. With
// BF_SCREENS_DIR set (to docs/screens) the pictures are kept for the docs.
TEST(RoundDialogsLook, BothDialogsDrawOverTheGameAtBothShapes) {
    // Only whether the variable is set counts, not its value: a null pointer means the pictures
    // are deleted again after the checks.
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    // The frame is 450 wide, as the file names say: 450 x 800 is 9:16 and 450 x 975 is 9:19.5.
    for (int height : {800, 975}) {
        for (eUIType type : {UI_WIN, UI_LOSE}) {
            test::DriverOptions options;
            options.level = 12;
            options.height = height;
            test::Driver driver(options);
            ASSERT_TRUE(driver.started());
            driver.run(0.5f);
            DataManager::GetInstance()->SetLevelStars(2);
            ASSERT_NE(UIManager::GetInstance()->ShowUI(driver.scene(), type, true, [](int) {}), nullptr);
            // 1.5 s is longer than the 1.25 s by which the stars have landed, so the picture shows
            // the dialog at rest.
            driver.run(1.5f);
            const std::string name =
                std::string(type == UI_WIN ? "win" : "lose") + "-450x" + std::to_string(height) + ".png";
            const std::filesystem::path path = dir / name;
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
            // The manager is shared and outlives the driver, which is destroyed at the end of this
            // pass. It is reset while the scene its dialog was opened on still exists.
            UIManager::GetInstance()->ResetUI();
        }
    }
}
