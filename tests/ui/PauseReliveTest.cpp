// The pause and relive dialogs: the codes their buttons report (once, and never
// during the entrance), the relive countdown that gives up by itself unless
// the player asks to relive, the day's relive count, and both dialogs in a
// running level: what the game scene does with each code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "host/DesktopHostChannel.h"
#include "platform/core/Clock.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Sprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PauseDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/ReliveDlg.h"
#include "ui/UIManager.h"

namespace {

using namespace dlgtest;

// A frame lasts 1/64 s here, so 31 of them make 0.484 s; 30 would stop at 0.469 s with the pop
// still running.
constexpr int kEntranceFrames = 31;  // 0.484 s: the 0.47 s pop is over
constexpr int kButtonsFrames = 60;   // every button has popped in

// Looks at the direct children by class and does not ask the UIManager, so a second copy parented
// to the same scene would raise the count. Types other than UI_PAUSE and UI_RELIVE give 0.
int CountOf(const pf::Node* parent, eUIType type) {
    int n = 0;
    for (const auto& child : parent->getChildren()) {
        if (type == UI_PAUSE && dynamic_cast<PauseDlg*>(child.get())) ++n;
        if (type == UI_RELIVE && dynamic_cast<ReliveDlg*>(child.get())) ++n;
    }
    return n;
}

// The analytics calls the stand-in host saw, as "method args".
std::vector<std::string> Analytics(const test::Driver& driver) {
    std::vector<std::string> out;
    for (const HostCall& call : driver.hostLog()) {
        // Other host calls are dropped. Set_RankValue is kept without its arguments, so the
        // expected lists hold just its name, while the other two are compared with their
        // arguments.
        if (call.method == "SetAdjustEvent" || call.method == "Set_RankValue" || call.method == "SetUmengWin")
            out.push_back(call.method == "Set_RankValue" ? call.method : call.method + " " + call.args);
    }
    return out;
}

}  // namespace

// Fixture for dialogs shown without a level being asked for. Show gives the dialog a callback that
// appends its code to codes and does nothing else, so the dialog stays open after reporting and a
// second report would be seen.
class PauseReliveTest : public dlgtest::DialogTest {
protected:
    void SetUp() override { Boot({}); }
    // Hides the base Boot, so a test that boots again with other options also gets an audio log
    // free of startup sounds.
    void Boot(const test::DriverOptions& options) {
        DialogTest::Boot(options);
        driver->clearAudioLog();
    }
    PopDlgBase* Show(eUIType type) {
        return UIManager::GetInstance()->ShowUI(scene, type, true,
                                                [this](int code) { codes.push_back(code); });
    }
    void Frames(int n) { driver->step(n, kFrame); }
    void Seconds(float s) { driver->run(s, kFrame); }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path, kFrame); }
};

TEST_F(PauseReliveTest, ShippedLayoutsHoldEveryChildTheDialogsLookUp) {
    struct Case {
        const char* file;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"res/csb/pause.csb", {"bg/Text", "BtnHome", "BtnReplay", "BtnContinue"}},
        {"res/csb/relive.csb",
         {"bg/Title", "bg/Tip", "BtnRelive", "BtnRelive/Text", "BtnSkip", "BtnSkip/Text", "Circle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::LayoutReport report = pf::LayoutLoader::loadWithReport(c.file);
        ASSERT_EQ(report.error, "");
        // The streamed front() is evaluated only when the check fails, which means the list has an
        // entry; on a pass the empty vector is not touched.
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        for (const std::string& path : c.paths) EXPECT_NE(report.root->getChildByPath(path), nullptr) << path;
    }
    // The ring is made from a sprite; an image view would leave no countdown.
    pf::LayoutReport relive = pf::LayoutLoader::loadWithReport("res/csb/relive.csb");
    EXPECT_NE(dynamic_cast<pf::Sprite*>(relive.root->getChildByPath("Circle")), nullptr);
}

TEST_F(PauseReliveTest, EachButtonReportsItsCodeOnceAndNothingDuringTheEntrance) {
    struct Case {
        eUIType type;
        const char* button;
        int code;
    };
    const Case cases[] = {
        {UI_PAUSE, "BtnContinue", 3}, {UI_PAUSE, "BtnReplay", 4},   {UI_PAUSE, "BtnHome", 5},
        {UI_RELIVE, "BtnSkip", 90},   {UI_RELIVE, "BtnRelive", 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        codes.clear();
        driver->clearAudioLog();
        PopDlgBase* dlg = Show(c.type);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 0) << "opening plays no sound";
        // The buttons pop in from scale 0, so tap where they will be.
        Tap(dlg, c.button);
        EXPECT_TRUE(codes.empty()) << "a press during the entrance reports nothing";
        // 91 frames are 1.42 s, well inside the 5 s countdown, so the 90 expected for "BtnSkip"
        // comes from the tap and not from the time running out.
        Frames(kEntranceFrames + kButtonsFrames);
        driver->clearAudioLog();
        Tap(dlg, c.button);
        EXPECT_EQ(codes, std::vector<int>{c.code});
        EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 1);
        EXPECT_TRUE(UIManager::GetInstance()->GetUI(c.type)) << "the opener decides when the dialog goes";
        // The callback only records, so the dialog has to be closed by hand before the next case
        // shows its own.
        UIManager::GetInstance()->HideUI(c.type, false);
    }
}

TEST_F(PauseReliveTest, TextsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* title;
        const char* relive;
        const char* decline;  // the relive dialog's "BtnSkip": no relive, on to the lose dialog
        const char* reliveTitle;
        const char* reliveTip;
    };
    const Case cases[] = {
        {"en", "Paused", "Revive", "No Thanks", "Out of Lives!", "Watch a video to play on from here"},
        {"de", "Pause", "Wiederbeleben", "Nein danke", "Keine Leben mehr!",
         "Video ansehen und weiterspielen"},
        {"ja", "ポーズ", "復活", "あきらめる", "ライフがなくなりました！",
         "動画を見るとここから続けられます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::DriverOptions options;
        options.lang = c.lang;
        Boot(options);
        PopDlgBase* pause = Show(UI_PAUSE);
        ASSERT_NE(pause, nullptr);
        // Read straight after Show with no frame stepped: the texts have to be in place on
        // opening, not at the end of the entrance.
        EXPECT_EQ(TextOf(pause, "bg/Text"), c.title);
        PopDlgBase* relive = Show(UI_RELIVE);
        ASSERT_NE(relive, nullptr);
        EXPECT_EQ(TextOf(relive, "BtnRelive/Text"), c.relive);
        EXPECT_EQ(TextOf(relive, "BtnSkip/Text"), c.decline);
        EXPECT_EQ(TextOf(relive, "bg/Title"), c.reliveTitle);
        EXPECT_EQ(TextOf(relive, "bg/Tip"), c.reliveTip);
    }
}

TEST_F(PauseReliveTest, CountdownRingReplacesTheCircleAndGivesUpAfterFiveSeconds) {
    auto* dlg = dynamic_cast<ReliveDlg*>(Show(UI_RELIVE));
    ASSERT_NE(dlg, nullptr);
    pf::ProgressTimer* ring = dlg->GetCountdown();
    ASSERT_NE(ring, nullptr);
    // Compares pointers: the ring must be found under the same path as the sprite it replaced, so
    // it has to keep the name "Circle".
    EXPECT_EQ(dlg->GetContentRoot()->getChildByPath("Circle"), ring)
        << "the sprite is gone, the ring took its place";
    EXPECT_EQ(ring->getType(), pf::ProgressTimer::Type::RADIAL);
    EXPECT_TRUE(ring->isReverseDirection());
    EXPECT_FLOAT_EQ(ring->getPercentage(), 100.f);

    // The entrance is not skipped first, because the countdown runs from the moment of opening.
    // 160 frames of 1/64 s are 2.5 s, half of the 5 s, so the ring stands at 50.
    Frames(160);  // 2.5 s
    EXPECT_NEAR(ring->getPercentage(), 50.f, 0.01f);
    EXPECT_TRUE(codes.empty());
    Frames(160);  // 5 s: empty, but not yet below zero
    EXPECT_TRUE(codes.empty());
    // Frame 321 takes the remaining time from 0 to -1/64 s, and that is when code 90 is sent.
    // Giving up at "zero or less" would report one frame early and fail the check above.
    Frames(1);
    EXPECT_EQ(codes, std::vector<int>{90});
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0.f);
    // The callback leaves the dialog open, so a countdown that kept running would add another 90
    // during these 3 s.
    Seconds(3.f);
    EXPECT_EQ(codes, std::vector<int>{90}) << "the countdown reports once";
}

TEST_F(PauseReliveTest, ReliveStopsTheCountdownAndOnlySkipLeadsOn) {
    auto* dlg = dynamic_cast<ReliveDlg*>(Show(UI_RELIVE));
    ASSERT_NE(dlg, nullptr);
    Frames(kEntranceFrames + kButtonsFrames);
    Tap(dlg, "BtnRelive");
    ASSERT_EQ(codes, std::vector<int>{91});
    EXPECT_TRUE(dlg->IsRelivePressed());
    // Kept to compare with after the wait: the press must stop the time itself, not merely silence
    // the report.
    const float left = dlg->GetCountdown()->getPercentage();
    EXPECT_GT(left, 0.f);
    // The opener's video was aborted: the dialog waits for the player.
    Seconds(10.f);
    // The wait is twice the full countdown, so a timer still running would have added a 90 by now.
    EXPECT_EQ(codes, std::vector<int>{91});
    EXPECT_FLOAT_EQ(dlg->GetCountdown()->getPercentage(), left);
    // Code 91 does not lock the dialog: the skip button still answers, and the opener gets 91 and
    // then 90.
    Tap(dlg, "BtnSkip");
    EXPECT_EQ(codes, (std::vector<int>{91, 90}));
}

TEST_F(PauseReliveTest, ReliveCountIsKeptPerDay) {
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // Pins the key format, since counts already stored could not be found under another key.
    EXPECT_EQ(ReliveDlg::ReliveCountKey(20270101), "vantrel_20270101_count");
    // A failed ASSERT in here leaves the lambda, not the test. The dialog is hidden at the end so
    // that the next call opens a new one.
    auto pressRelive = [this] {
        PopDlgBase* dlg = Show(UI_RELIVE);
        ASSERT_NE(dlg, nullptr);
        Frames(kEntranceFrames + kButtonsFrames);
        Tap(dlg, "BtnRelive");
        UIManager::GetInstance()->HideUI(UI_RELIVE, false);
    };
    const std::string today = ReliveDlg::ReliveCountKey(DataManager::GetLocationDate());
    EXPECT_EQ(store.getIntegerForKey(today, 0), 0);
    pressRelive();
    pressRelive();
    EXPECT_EQ(store.getIntegerForKey(today, 0), 2);

    pf::Clock::advance(24 * 3600.0);
    const std::string tomorrow = ReliveDlg::ReliveCountKey(DataManager::GetLocationDate());
    // Guards the checks that follow: with equal keys the third press would give 3 and the two days
    // could not be told apart.
    ASSERT_NE(tomorrow, today);
    pressRelive();
    EXPECT_EQ(store.getIntegerForKey(tomorrow, 0), 1) << "each day counts from the first relive";
    EXPECT_EQ(store.getIntegerForKey(today, 0), 2);

    // Skipping or running out counts nothing.
    PopDlgBase* dlg = Show(UI_RELIVE);
    ASSERT_NE(dlg, nullptr);
    Seconds(6.f);
    EXPECT_EQ(store.getIntegerForKey(tomorrow, 0), 1);
}

TEST_F(PauseReliveTest, LeavingAPausedLevelReportsItAbandonedAfterTheCode) {
    struct Case {
        const char* button;
        bool afterEntrance;
        std::vector<std::string> log;
    };
    // The 6 in the report is the level set below. Continue sends no report; replay and home send
    // the code first, so the opener has already been told when the report goes out.
    const Case cases[] = {
        {"BtnContinue", true, {"code 3"}},
        {"BtnReplay", true, {"code 4", "Set_RankValue", "SetUmengWin [6,2]"}},
        {"BtnHome", true, {"code 5", "Set_RankValue", "SetUmengWin [6,2]"}},
        // The code is dropped during the entrance; the report is not.
        {"BtnHome", false, {"Set_RankValue", "SetUmengWin [6,2]"}},
    };
    // The codes and the host's analytics calls in the order they came.
    std::vector<std::string> log;
    size_t seen = 0;
    // Copies the host calls that arrived since the last sync. The callback syncs before it adds
    // its code, and the test syncs again after the tap, so the log keeps the true order. With
    // "BtnReplay" the callback finds nothing new and adds "code 4"; the second sync then appends
    // "Set_RankValue" and "SetUmengWin [6,2]". A report sent before the code would land in front
    // of it.
    auto sync = [&] {
        const std::vector<std::string> calls = Analytics(*driver);
        for (size_t i = seen; i < calls.size(); ++i) log.push_back(calls[i]);
        seen = calls.size();
    };
    DataManager::GetInstance()->SetCurLevel(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.afterEntrance ? "" : " during the entrance"));
        PopDlgBase* dlg = UIManager::GetInstance()->ShowUI(scene, UI_PAUSE, true, [&](int code) {
            sync();
            log.push_back("code " + std::to_string(code));
        });
        ASSERT_NE(dlg, nullptr);
        // 0.375 s: "BtnHome", the first to pop in, shows while the dialog still pops.
        Frames(c.afterEntrance ? kEntranceFrames + kButtonsFrames : 24);
        // Makes sure the case is in the state it stands for; if the entrance became shorter than
        // 24 frames, the last case would otherwise test a finished dialog.
        ASSERT_EQ(dlg->IsBusy(), !c.afterEntrance);
        driver->clearHostLog();
        // seen is an index into the host log, so it must go back to 0 when that log is cleared, or
        // the first new calls would be skipped.
        seen = 0;
        log.clear();
        Tap(dlg, c.button);
        sync();
        EXPECT_EQ(log, c.log);
        Frames(kEntranceFrames + kButtonsFrames);
        UIManager::GetInstance()->HideUI(UI_PAUSE, false);
    }
}

TEST_F(PauseReliveTest, ReliveReportsTheOfferTheRequestAndTheDaysOrdinal) {
    auto token = [](const std::string& t) { return "SetAdjustEvent [\"" + t + "\"]"; };
    auto pressRelive = [&] {
        // Cleared before Show, because the offer is reported on opening and belongs to the
        // expected list.
        driver->clearHostLog();
        PopDlgBase* dlg = Show(UI_RELIVE);
        ASSERT_NE(dlg, nullptr);
        Frames(kEntranceFrames + kButtonsFrames);
        Tap(dlg, "BtnRelive");
        UIManager::GetInstance()->HideUI(UI_RELIVE, false);
    };
    // Six presses on one day: the ordinal climbs to the fifth token and stays there, so the sixth
    // press sends "rl5day" again.
    const char* const ordinals[] = {"rl1day", "rl2day", "rl3day", "rl4day", "rl5day", "rl5day"};
    for (const char* ordinal : ordinals) {
        SCOPED_TRACE(ordinal);
        pressRelive();
        EXPECT_EQ(Analytics(*driver),
                  (std::vector<std::string>{token("rl0off"), token("rl0req"), token(ordinal)}));
    }
    pf::Clock::advance(24 * 3600.0);
    pressRelive();
    ASSERT_FALSE(Analytics(*driver).empty());
    EXPECT_EQ(Analytics(*driver).back(), token("rl1day")) << "a new day starts at the first token";

    driver->clearHostLog();
    PopDlgBase* dlg = Show(UI_RELIVE);
    ASSERT_NE(dlg, nullptr);
    Seconds(6.f);
    EXPECT_EQ(Analytics(*driver), std::vector<std::string>{token("rl0off")})
        << "giving up reports nothing more";
}

TEST_F(PauseReliveTest, ReliveWithoutALayoutStillGivesUp) {
    test::DriverOptions options;
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bf_relive_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "res/csb");
    {
        std::FILE* f = std::fopen((root / "res/csb/relive.csb").string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("{ \"type\": \"Layout\", \"chil", f);  // truncated
        std::fclose(f);
    }
    // The relative path matches that of the shipped layout, so the broken file is loaded in its
    // place. The root has to be in the options before the boot.
    options.extraAssetRoots.push_back(root.string());
    Boot(options);
    auto* dlg = dynamic_cast<ReliveDlg*>(Show(UI_RELIVE));
    ASSERT_NE(dlg, nullptr);
    // With no layout there is no "Circle" to turn into a ring. The time must be kept apart from
    // the ring, or code 90 would never come and the opener would be left waiting.
    EXPECT_EQ(dlg->GetCountdown(), nullptr);
    Seconds(5.5f);
    EXPECT_EQ(codes, std::vector<int>{90});
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// The dialogs in a running level, opened and answered as the player does.
class PauseReliveGameTest : public dlgtest::DialogTest {
protected:
    // Level 3 starts straight away, as the prop dialog comes in front of a level only from level 6
    // on. A failed ASSERT in SetUp keeps the test body from running, so the tests use game()
    // without checking it again.
    void SetUp() override {
        test::DriverOptions options;
        options.level = 3;
        ASSERT_TRUE(StartGame(options));
        driver->run(0.5f);
        ASSERT_NE(driver->game(), nullptr);
    }
    PopDlgBase* Dialog(eUIType type) {
        return dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(type));
    }
    PopDlgBase* OpenPause() {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper has one to
        // return.
        EXPECT_TRUE(driver->tap("Top/BtnPause"));
        driver->run(1.5f);
        return Dialog(UI_PAUSE);
    }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path, 1.f / 60.f); }
};

TEST_F(PauseReliveGameTest, PauseHoldsTheLevelUntilContinueAndBackIsContinue) {
    GamePlayTest* game = driver->game();
    for (const char* how : {"BtnContinue", "Back"}) {
        SCOPED_TRACE(how);
        PopDlgBase* dlg = OpenPause();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(game->GetData().bPause);
        if (std::string(how) == "Back")
            driver->pressBack();
        else
            Tap(dlg, "BtnContinue");
        // Checked before the wait below: the level goes on with the answer, not with the end of
        // the dialog's exit, which gets the next 0.5 s.
        EXPECT_FALSE(game->GetData().bPause);
        driver->run(0.5f);
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
        EXPECT_EQ(CountOf(game, UI_PAUSE), 0) << "Back over the pause opens no second one";
        EXPECT_EQ(driver->game(), game) << "continue keeps the scene";
    }
}

TEST_F(PauseReliveGameTest, ContinueDuringTheEntranceKeepsTheLevelPaused) {
    GamePlayTest* game = driver->game();
    // Not OpenPause, whose 1.5 s wait would let the entrance end before the first tap.
    ASSERT_TRUE(driver->tap("Top/BtnPause"));
    PopDlgBase* dlg = Dialog(UI_PAUSE);
    ASSERT_NE(dlg, nullptr);
    Tap(dlg, "BtnContinue");
    driver->run(1.5f);
    EXPECT_TRUE(game->GetData().bPause);
    EXPECT_EQ(Dialog(UI_PAUSE), dlg);
    // The dropped press must not use up the button: the same dialog accepts this second one.
    Tap(dlg, "BtnContinue");
    EXPECT_FALSE(game->GetData().bPause);
}

TEST_F(PauseReliveGameTest, ReplayAndHomeLeaveTheScene) {
    struct Case {
        const char* button;
        bool game;  // a new game scene of the same level follows; else the home scene
    };
    for (const Case& c : {Case{"BtnReplay", true}, Case{"BtnHome", false}}) {
        SCOPED_TRACE(c.button);
        DataManager::GetInstance()->SetCurLevel(3);
        SwitchScene(GamePlayTest::createScene());
        driver->run(0.5f);
        pf::Scene* before = driver->scene();
        PopDlgBase* dlg = OpenPause();
        ASSERT_NE(dlg, nullptr);
        Tap(dlg, c.button);
        driver->run(0.2f);
        EXPECT_NE(driver->scene(), before);
        // game() is null outside a game scene, so one comparison covers both outcomes.
        EXPECT_EQ(driver->game() != nullptr, c.game);
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE)) << "the dialog died with its scene";
        EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    }
}

TEST_F(PauseReliveGameTest, ReliveLeftAloneGivesWayToTheLoseDialog) {
    GamePlayTest* game = driver->game();
    game_dialogs::ShowRelive(*game);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_RELIVE));
    // The two waits stand on either side of the 5 s: after 4.5 s no lose dialog is up yet, after
    // 5.5 s the countdown has given up and the scene has swapped the dialogs.
    driver->run(4.5f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    driver->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RELIVE));
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_LOSE));
}

TEST_F(PauseReliveGameTest, ReliveWithNoVideoKeepsTheDialogStopped) {
    GamePlayTest* game = driver->game();
    game_dialogs::ShowRelive(*game);
    auto* dlg = dynamic_cast<ReliveDlg*>(Dialog(UI_RELIVE));
    ASSERT_NE(dlg, nullptr);
    driver->run(1.5f);
    Tap(dlg, "BtnRelive");
    // About 3.5 s were left at the press, so 8 s would have brought up the lose dialog had the
    // countdown gone on.
    driver->run(8.f);
    EXPECT_EQ(Dialog(UI_RELIVE), dlg);
    EXPECT_TRUE(dlg->IsRelivePressed());
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    Tap(dlg, "BtnSkip");
    driver->run(0.5f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RELIVE));
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_LOSE));
}

TEST_F(PauseReliveGameTest, AWatchedReliveVideoLetsTheLevelGoOnAndAnAbortedOneWaits) {
    GamePlayTest* game = driver->game();
    driver->setHostVideo(true);
    game->GetData().bLose = true;  // the last ball is lost
    game_dialogs::ShowRelive(*game);
    auto* dlg = dynamic_cast<ReliveDlg*>(Dialog(UI_RELIVE));
    ASSERT_NE(dlg, nullptr);
    driver->run(1.5f);
    Tap(dlg, "BtnRelive");
    // Gives the request time to reach the host, so that there is a video to answer.
    driver->step(2);
    ASSERT_TRUE(driver->answerVideo(false));
    driver->run(6.f);
    EXPECT_EQ(Dialog(UI_RELIVE), dlg) << "an aborted video leaves the dialog waiting";
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    EXPECT_TRUE(game->GetData().bLose);

    // The first press must leave the button usable, as the player may ask again after an aborted
    // video.
    Tap(dlg, "BtnRelive");
    driver->step(2);
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(3);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RELIVE));
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    EXPECT_FALSE(game->GetData().bLose);
    EXPECT_EQ(driver->game(), game);
}

// Draws both dialogs over a running level at a 9:16 and a 9:19.5 frame. With
// BF_SCREENS_DIR set (to docs/screens) the pictures are kept for the docs.
TEST(PauseReliveLook, BothDialogsDrawOverTheGameAtBothShapes) {
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    // The frame is 450 wide: 450x800 is 9:16 and 450x975 is 9:19.5.
    for (int height : {800, 975}) {
        for (eUIType type : {UI_PAUSE, UI_RELIVE}) {
            test::DriverOptions options;
            options.level = 12;
            options.height = height;
            test::Driver driver(options);
            ASSERT_TRUE(driver.started());
            driver.run(0.5f);
            ASSERT_NE(UIManager::GetInstance()->ShowUI(driver.scene(), type, true, [](int) {}), nullptr);
            driver.run(1.5f);  // the relive ring is a little less than three-quarters full
            const std::string name = std::string(type == UI_PAUSE ? "pause" : "relive") + "-450x" +
                                     std::to_string(height) + ".png";
            const std::filesystem::path path = dir / name;
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
            // The UIManager is a singleton and outlives the local driver, so its dialogs are let
            // go before the driver is destroyed at the end of this pass.
            UIManager::GetInstance()->ResetUI();
        }
    }
}
