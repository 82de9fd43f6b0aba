// The game scene's controls: its buttons and the Back key while playing and
// after the round is over, what each dialog result code does, and a dialog
// that cannot open never leaves the round frozen.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/input/EventDispatcher.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/game/GameFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

using test::Brick;
using test::LevelJson;

// The sound serves as a witness: the scene plays it once when it takes a button press or its own
// Back, so a count of 1 or 0 since the last clearAudioLog() tells whether a press reached the
// scene.
constexpr const char* kBtnSound = "audio/Btn.mp3";

// One destructible brick on row 0 under a grey floor on row 1: a ball above
// the floor flies as long as the test likes and never wins by itself.
std::string SealedLevel() {
    // Only this brick counts towards the win. The grey floor adds items to the level but not to
    // bricksLeft(), which the tests expect to be 1 here, so killing brick 0 ends the round.
    std::vector<std::string> items = {Brick(0, 0)};
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    return LevelJson(9, 9, items);
}

// Open above the paddle: a ball sent down is lost at once.
std::string OpenLevel() {
    return LevelJson(9, 9, {Brick(0, 8), Brick(8, 8)});
}

// Shared by StandInAll() and TearDown(). UIManager is a singleton, so a factory set for a type
// that is not listed here would live on into the next test.
const eUIType kStandIns[] = {UI_WIN,       UI_PAUSE, UI_STORE, UI_BUY_PROP,
                             UI_FREE_PROP, UI_LOSE,  UI_PROP,  UI_RELIVE};

}  // namespace

class ControlsTest : public GameFixture {
protected:
    void TearDown() override {
        for (eUIType type : kStandIns) UIManager::GetInstance()->SetFactory(type, nullptr);
        UIManager::GetInstance()->ResetUI();
        GameFixture::TearDown();
    }
    /// Dialogs of type become plain popups without buttons, so the test answers for them.
    static void StandIn(eUIType type) {
        UIManager::GetInstance()->SetFactory(type, [] { return PopDlgBase::create(); });
    }
    static void StandInAll() {
        for (eUIType type : kStandIns) StandIn(type);
    }
    // Null when no dialog of this type is open, and also when the open node is not a PopDlgBase.
    static PopDlgBase* Dialog(eUIType type) {
        return dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(type));
    }
    /// The open dialog of type reports code once its entrance is over.
    void Answer(eUIType type, int code) {
        driver->run(0.5f);
        PopDlgBase* dialog = Dialog(type);
        ASSERT_NE(dialog, nullptr) << "dialog " << type << " is not open";
        dialog->BtnClickCB(code);
        driver->step(2);  // the scene switch happens at the start of the next frame
    }
    /// Launches the ball and keeps it above the grey floor of SealedLevel.
    void LaunchSealed() {
        // A touch on the launch line counts as a drag, and its release launches straight up. That
        // leaves the ball below the grey floor, where it could hit the brick or be lost, so it is
        // then moved to a cell above the floor. The direction (0.6, 0.8) has length 1, as 0.36 +
        // 0.64 = 1, so the ball keeps the launch speed of 420.
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
        driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    }
    // Needs a level whose brick 0 is the last destructible one, as in SealedLevel. The win is
    // looked for after a few frames, not right at the kill.
    void WinByKill() {
        driver->killBrick(0);
        driver->step(3);
        ASSERT_TRUE(driver->won());
    }
    /// Loses every life of OpenLevel.
    void LoseRound() {
        // A round starts with lives() at 2 besides the ball in play, so three lost balls end it.
        // The check on lost() stops the loop early, since no further launch is possible once the
        // round is over.
        for (int i = 0; i < 3 && !driver->lost(); ++i) {
            driver->touchDown(driver->launchPoint());
            driver->touchUp(driver->launchPoint());
            // The second touch starts 40 below the launch line, so it drags the paddle. The paddle
            // moves 1.3 times as far as the finger, so 80 units of drag carry it 104 to the right,
            // away from the ball that is about to be placed at x = 120.
            driver->touchDown(driver->launchPoint() - pf::Vec2(0.f, 40.f));
            driver->touchMove(driver->launchPoint() + pf::Vec2(80.f, -40.f));
            driver->touchUp(driver->launchPoint() + pf::Vec2(80.f, -40.f));
            // The ball starts already 30 below the launch line and heads down, so it is gone
            // within the few frames that follow. Normalizing keeps its speed at 420 whatever the
            // slant.
            driver->placeBall(0, pf::Vec2(120.f, Data().v2Launch.y - 30.f),
                              pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
            driver->step(4);
        }
        ASSERT_TRUE(driver->lost());
    }
    // This is not a pure query: it plays ten frames, so checks on the state right after a press
    // must come before it. It needs at least one ball, because front() of an empty list is
    // undefined.
    bool BallMoves() {
        const pf::Vec2 before = driver->balls().front().position;
        driver->step(10);
        return driver->balls().front().position != before;
    }
    // Checks the flag and the motion, since a cleared bPause alone does not prove that the round
    // runs. The ball must be in flight: one still waiting on the paddle would fail this in a
    // healthy round, so callers launch first.
    void ExpectPlayable() {
        EXPECT_FALSE(Data().bPause);
        EXPECT_TRUE(BallMoves()) << "the round stays frozen";
    }
};

// --- Buttons and Back while playing ------------------------------------------

struct OpenCase {
    const char* what;  // a button path, or "Back"
    eUIType type;
    // Whether the dialog must still be busy with its entrance directly after the press, before any
    // frame has run.
    bool animated;
};

class ControlsOpen : public ControlsTest, public testing::WithParamInterface<OpenCase> {
protected:
    void Press(const std::string& what) {
        // Back is a key and has no node to tap, so it takes its own path. For a button, the tap
        // itself must succeed, or the test would go on to check a press that never happened.
        if (what == "Back")
            driver->pressBack();
        else
            ASSERT_TRUE(driver->tap(what));
    }
};

TEST_P(ControlsOpen, OpensItsDialogAndFreezesTheRound) {
    const OpenCase& c = GetParam();
    StandInAll();
    Boot(SealedLevel());
    LaunchSealed();
    // Cleared after the launch, so that the count below covers this one press alone.
    driver->clearAudioLog();
    Press(c.what);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1);
    PopDlgBase* dialog = Dialog(c.type);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), &Game());
    // Read before any frame is played. BallMoves() comes last because its ten frames would move
    // the entrance on.
    EXPECT_EQ(dialog->IsBusy(), c.animated) << "the entrance animation";
    EXPECT_TRUE(Data().bPause);
    EXPECT_FALSE(BallMoves()) << "the balls freeze under the dialog";
}

// The press is still taken and clicks once, but no dialog comes of it. The round must then not
// stay paused, because there would be nothing on screen for the player to close.
TEST_P(ControlsOpen, ADialogThatCannotOpenLeavesTheRoundPlayable) {
    const OpenCase& c = GetParam();
    Boot(SealedLevel());
    // A kind whose dialog cannot be made: ShowUI opens nothing.
    UIManager::GetInstance()->SetFactory(c.type, [] { return std::shared_ptr<PopDlgBase>(); });
    LaunchSealed();
    driver->clearAudioLog();
    Press(c.what);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(c.type));
    ExpectPlayable();
}

INSTANTIATE_TEST_SUITE_P(Controls, ControlsOpen,
                         testing::Values(OpenCase{"Top/BtnPause", UI_PAUSE, true},
                                         OpenCase{"Top/BtnShop", UI_STORE, false},
                                         OpenCase{"Top/BtnBall", UI_STORE, false},
                                         OpenCase{"Back", UI_PAUSE, true}),
                         [](const testing::TestParamInfo<OpenCase>& info) {
                             std::string name = info.param.what;
                             // Test names may not hold a slash, so only the part after it is kept:
                             // "Top/BtnPause" gives "BtnPause". "Back" has no slash; find() then
                             // returns npos, npos + 1 wraps to 0, and substr(0) keeps the whole
                             // word.
                             return name.substr(name.find('/') + 1);
                         });

TEST_F(ControlsTest, TheAimButtonOnlyClicksAndOtherKeysStaySilent) {
    StandInAll();
    Boot(SealedLevel());
    LaunchSealed();
    driver->clearAudioLog();
    Game().BtnClick(driver->find("Buttom/BtnAim"));  // hidden for the whole round
    for (pf::KeyCode key :
         {pf::KeyCode::KEY_ENTER, pf::KeyCode::KEY_SPACE, pf::KeyCode::KEY_LEFT, pf::KeyCode::KEY_OTHER}) {
        pf::EventDispatcher::getInstance().dispatchKeyPressed(key);
        pf::EventDispatcher::getInstance().dispatchKeyReleased(key);
    }
    // The single click comes from the BtnAim call above; the four keys, each pressed and released,
    // add none.
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1) << "a key clicks only when it presses a button";
    for (eUIType type : kStandIns) EXPECT_FALSE(UIManager::GetInstance()->GetUI(type)) << type;
    ExpectPlayable();
}

TEST_F(ControlsTest, BackOverTheStoreClosesItAndGivesTheRoundBackUnlessABuyIsOpen) {
    for (bool buyOpen : {false, true}) {
        SCOPED_TRACE(buyOpen ? "buy prop dialog open" : "store alone");
        Boot(SealedLevel());
        LaunchSealed();
        if (buyOpen) {
            // The buy dialog's gold button opens the store over it, as the player's tap does.
            ASSERT_NE(UIManager::GetInstance()->ShowUI(&Game(), UI_BUY_PROP, false, nullptr), nullptr);
            // The test opened the dialog through UIManager and not through a button of the scene,
            // so it sets the pause itself. Without this the round would not be held when the store
            // closes again.
            Data().bPause = true;
            driver->run(1.f);  // its buttons pop in
            ASSERT_TRUE(driver->tapIn(UI_BUY_PROP, "BtnGold"));
        } else {
            ASSERT_TRUE(driver->tap("Top/BtnShop"));
        }
        ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_STORE));
        driver->pressBack();
        driver->step(1);
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_STORE));
        EXPECT_EQ(UIManager::GetInstance()->GetUI(UI_BUY_PROP), buyOpen) << "that Back only closed the store";
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE)) << "that Back only closed the store";
        // Both ways matter: with the store alone, Back must release the round, while with the buy
        // dialog still waiting underneath the round must stay held.
        EXPECT_EQ(Data().bPause, buyOpen) << "a frozen round with nothing over it looks like a hang";
        TearDown();
    }
}

TEST_F(ControlsTest, BackOverADialogIsTheDialogsAndNeverReachesTheRound) {
    // Stand-ins have no close or continue button: the key finds nothing to press.
    for (eUIType type : {UI_PAUSE, UI_FREE_PROP, UI_RELIVE, UI_BUY_PROP, UI_PROP}) {
        SCOPED_TRACE(type);
        StandInAll();
        Boot(SealedLevel());
        LaunchSealed();
        ASSERT_NE(UIManager::GetInstance()->ShowUI(&Game(), type, false, nullptr), nullptr);
        // ShowUI is called directly here, so the flag may have either value. The test therefore
        // compares it with itself before and after the key instead of expecting a fixed one.
        const bool paused = Data().bPause;
        driver->clearAudioLog();
        driver->pressBack();
        EXPECT_EQ(driver->timesPlayed(kBtnSound), 0) << "the scene's click belongs to its own Back";
        EXPECT_EQ(Data().bPause, paused);
        // For UI_PAUSE the open dialog is the pause dialog itself, so its presence proves nothing;
        // for the other types it would mean that Back had reached the scene.
        if (type != UI_PAUSE) {
            EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
        }
        EXPECT_TRUE(UIManager::GetInstance()->GetUI(type)) << "the dialog stays";
        TearDown();
    }
}

TEST_F(ControlsTest, SkipWithoutAVideoChangesNothing) {
    Boot(SealedLevel());
    LaunchSealed();
    // The handler is called directly, so the test does not depend on whether the button is showing
    // at this moment.
    Game().BtnClick(Data().pBtnVideoSkip);
    driver->step(3);
    EXPECT_FALSE(driver->won());
    EXPECT_EQ(driver->bricksLeft(), 1);
    ExpectPlayable();
}

// --- After the round is over -----------------------------------------------

TEST_F(ControlsTest, ButtonsAndBackAreIgnoredOnceTheRoundIsWonOrLost) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        StandInAll();
        if (win) {
            Boot(SealedLevel());
            LaunchSealed();
            WinByKill();
        } else {
            Boot(OpenLevel());
            LoseRound();
        }
        // The win or lose dialog opens 0.2 s after the end of the round, so it has to be waited
        // for. The log is cleared after that, which keeps the sounds of the round's end out of the
        // count.
        driver->run(0.5f);  // the round's own dialog is up
        const eUIType own = win ? UI_WIN : UI_LOSE;
        ASSERT_TRUE(UIManager::GetInstance()->GetUI(own));
        driver->clearAudioLog();
        driver->pressBack();
        for (const char* name : {"BtnPause", "BtnShop", "BtnBall", "BtnVideoSkip", "BtnAdd3"})
            Game().BtnClick(driver->find(name));
        EXPECT_EQ(driver->timesPlayed(kBtnSound), 0) << "not even the click";
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_STORE));
        // The end of a round does not use bPause, so a set flag here could only come from one of
        // the ignored presses.
        EXPECT_FALSE(Data().bPause);
        TearDown();
    }
}

// --- Result codes --------------------------------------------------------------

// Where a code leaves the game instead of starting a level.
constexpr int kToMap = -2;
// These markers are negative so that they cannot clash with a level number, and they differ from
// -1, which means that the scene stays.
constexpr int kToHome = -3;

struct CodeCase {
    int code;
    int fromLevel;
    int toLevel;  // -1: the scene stays; kToMap, kToHome: another scene
};

class ControlsCode : public ControlsTest, public testing::WithParamInterface<CodeCase> {};

TEST_P(ControlsCode, SwitchesToTheRightLevel) {
    const CodeCase& c = GetParam();
    // Five levels make up the pack, so code 0 leads from level 2 to level 3, but from level 5
    // there is no next one and it leads to the map.
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    Boot(SealedLevel(), c.fromLevel);
    GamePlayTest* before = driver->game();
    driver->clearAudioLog();
    // The code is handed to the scene with no dialog open, so this tests the scene's choice alone.
    // The steps below are needed because a scene switch waits for the start of the next frame.
    Game().CallBackPopUI(c.code);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1);
    driver->step(2);
    // The markers must be tested before the check for toLevel < 0 below, because -2 and -3 are
    // negative too and would be taken for a scene that stays.
    if (c.toLevel == kToMap || c.toLevel == kToHome) {
        EXPECT_EQ(driver->game(), nullptr) << "code " << c.code << " leaves the game";
        if (c.toLevel == kToMap) {
            EXPECT_NE(dynamic_cast<SelectLevel*>(driver->scene()), nullptr) << "code " << c.code;
        } else {
            EXPECT_NE(dynamic_cast<HelloWorld*>(driver->scene()), nullptr) << "code " << c.code;
        }
        return;
    }
    ASSERT_NE(driver->game(), nullptr);
    if (c.toLevel < 0) {
        EXPECT_EQ(driver->game(), before) << "code " << c.code << " keeps the scene";
        EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), c.fromLevel);
    } else {
        EXPECT_NE(driver->game(), before) << "code " << c.code << " makes a new game scene";
        EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), c.toLevel);
        EXPECT_FALSE(driver->launched());
        EXPECT_EQ(driver->bricksLeft(), 1) << "the new scene plays a fresh round";
    }
}

// The level map and home are scenes of their own; the codes leave the game for them.
INSTANTIATE_TEST_SUITE_P(Codes, ControlsCode,
                         testing::Values(CodeCase{0, 2, 3},         // win: next
                                         CodeCase{0, 5, kToMap},    // win: next after the pack's last level
                                         CodeCase{1, 2, 2},         // win: replay
                                         CodeCase{2, 2, kToMap},    // win: home (level map)
                                         CodeCase{4, 2, 2},         // pause: replay
                                         CodeCase{5, 3, kToHome},   // pause: home
                                         CodeCase{70, 3, kToMap},   // prop selection closed
                                         CodeCase{97, 3, kToHome},  // lose: home
                                         CodeCase{98, 3, 3},        // lose: replay
                                         CodeCase{99, 3, -1},       // lose: skip, but no video
                                         CodeCase{64, 3, -1},       // not the scene's code
                                         CodeCase{30, 3, -1}),      // a ball skin chosen
                         [](const testing::TestParamInfo<CodeCase>& info) {
                             // Code 0 appears twice, from level 2 and from level 5, and gtest
                             // needs unique names, so the level is part of the name: Code0From2
                             // and Code0From5.
                             return "Code" + std::to_string(info.param.code) + "From" +
                                    std::to_string(info.param.fromLevel);
                         });

TEST_F(ControlsTest, ContinueClosesThePauseAndResumes) {
    StandInAll();
    Boot(SealedLevel());
    LaunchSealed();
    ASSERT_TRUE(driver->tap("Top/BtnPause"));
    Answer(UI_PAUSE, 3);
    driver->run(0.4f);  // the exit animation
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    ExpectPlayable();
    // A second Back proves that the closed dialog has left nothing behind that would still swallow
    // the key.
    driver->pressBack();
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_PAUSE)) << "Back pauses again";
}

TEST_F(ControlsTest, ClosingTheStoreResumesUnlessABuyIsPending) {
    for (bool buyOpen : {false, true}) {
        SCOPED_TRACE(buyOpen ? "buy prop dialog open" : "store alone");
        StandInAll();
        Boot(SealedLevel());
        LaunchSealed();
        ASSERT_TRUE(driver->tap("Top/BtnShop"));
        if (buyOpen) {
            ASSERT_NE(UIManager::GetInstance()->ShowUI(&Game(), UI_BUY_PROP, false, nullptr), nullptr);
        }
        // Code 9 is the store's report that it closes. The tap on the shop button has paused the
        // round, and the scene may lift that pause only if no buy prop dialog is open, so the flag
        // must end up equal to buyOpen.
        Game().CallBackPopUI(9);
        EXPECT_EQ(Data().bPause, buyOpen);
        TearDown();
    }
}

TEST_F(ControlsTest, ThePropSelectionHoldsTheRoundUntilContinue) {
    StandInAll();
    files.writeConfig(10);
    Boot(SealedLevel(), 6);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_PROP)) << "opened from level 6 on";
    EXPECT_TRUE(Data().vBall.empty()) << "no ball before the round starts";
    Game().GetStartProps().push_back(ITEM_PROP_FIRE_BALL);
    Answer(UI_PROP, 71);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PROP));
    ASSERT_EQ(Data().vBall.size(), 1u);
    EXPECT_EQ(driver->lives(), 2);
    EXPECT_EQ(Data().vBall.front()->nType, ITEM_FIRE_BALL) << "the start props are applied";
}

TEST_F(ControlsTest, WithoutThePropSelectionDialogTheRoundStartsAtOnce) {
    files.writeConfig(10);
    // Set before Boot, because booting at level 6 already tries to open the prop selection. With
    // no dialog there is nobody to send code 71, so the scene has to start the round by itself.
    UIManager::GetInstance()->SetFactory(UI_PROP, [] { return std::shared_ptr<PopDlgBase>(); });
    Boot(SealedLevel(), 6);
    EXPECT_EQ(Data().vBall.size(), 1u);
}

// --- Whole rounds -------------------------------------------------------------

TEST_F(ControlsTest, TheWinDialogOpensLateAndNextPlaysTheNextLevel) {
    StandIn(UI_WIN);
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    Boot(SealedLevel(), 2);
    LaunchSealed();
    WinByKill();
    // The dialog is due 0.2 s after the win. The first look falls before that and the second,
    // after 0.25 s in all, falls past it, so both an early and a missing dialog are caught.
    driver->run(0.1f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_WIN));
    driver->run(0.15f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_WIN));
    GamePlayTest* before = driver->game();
    Answer(UI_WIN, 0);
    EXPECT_NE(driver->game(), before);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    // Level 3 was written as a sealed level too, so the same launch helper keeps the ball in
    // flight in the new scene.
    LaunchSealed();
    EXPECT_TRUE(BallMoves()) << "the next level is running";
}

TEST_F(ControlsTest, TheLoseDialogOpensLateAndReplayPlaysTheLevelAgain) {
    StandIn(UI_LOSE);
    files.writeLevel(3, OpenLevel());
    Boot(OpenLevel(), 3);
    LoseRound();
    driver->run(0.1f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    driver->run(0.15f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_LOSE));
    GamePlayTest* before = driver->game();
    // Code 98 asks for a replay, so the scene is a new one while the level number stays 3, and the
    // lives are back at their starting 2.
    Answer(UI_LOSE, 98);
    EXPECT_NE(driver->game(), before);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    EXPECT_FALSE(driver->lost());
    EXPECT_EQ(driver->lives(), 2);
}

TEST_F(ControlsTest, NextOnTheRealWinDialogPlaysTheNextLevel) {
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    Boot(SealedLevel(), 2);
    LaunchSealed();
    WinByKill();
    driver->run(0.25f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_WIN)) << "the win dialog opens 0.2 s after the win";
    driver->run(2.f);  // the entrance and the buttons' wobble
    GamePlayTest* before = driver->game();
    ASSERT_TRUE(driver->tap("BtnNext"));
    driver->step(2);
    ASSERT_NE(driver->game(), before);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    // UIManager outlives the scenes, so it must not go on reporting a dialog whose scene has been
    // replaced.
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_WIN)) << "the win dialog went with its scene";
    LaunchSealed();
    EXPECT_TRUE(BallMoves()) << "the next level is running";
}

struct LoseButtonCase {
    const char* button;
    int toLevel;  // -1: the lost round stays on screen; kToHome: the home scene
};

class ControlsLoseDialog : public ControlsTest, public testing::WithParamInterface<LoseButtonCase> {};

TEST_P(ControlsLoseDialog, EachButtonOfTheRealLoseDialog) {
    const LoseButtonCase& c = GetParam();
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, OpenLevel());
    Boot(OpenLevel(), 3);
    LoseRound();
    driver->run(2.5f);  // 0.2 s wait, the entrance and the buttons' wobble
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_LOSE));
    GamePlayTest* before = driver->game();
    ASSERT_TRUE(driver->tap(c.button));
    driver->step(2);
    // The home marker is -3, so it has to be tested before the branch for negative values, just as
    // in the result code test.
    if (c.toLevel == kToHome) {
        EXPECT_NE(dynamic_cast<HelloWorld*>(driver->scene()), nullptr);
    } else if (c.toLevel < 0) {
        EXPECT_EQ(driver->game(), before);
        EXPECT_TRUE(driver->lost());
        EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    } else {
        ASSERT_NE(driver->game(), before);
        EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), c.toLevel);
        EXPECT_FALSE(driver->lost());
    }
}

// No video in the skip case: the round stays lost.
INSTANTIATE_TEST_SUITE_P(Controls, ControlsLoseDialog,
                         testing::Values(LoseButtonCase{"BtnReplay", 3}, LoseButtonCase{"BtnHome", kToHome},
                                         LoseButtonCase{"BtnSkip", -1}),
                         [](const testing::TestParamInfo<LoseButtonCase>& info) {
                             return std::string(info.param.button);
                         });

// --- Leaving the app and coming back -------------------------------------------

TEST_F(ControlsTest, ComingBackToABallInFlightOpensThePauseDialog) {
    Boot(SealedLevel());
    LaunchSealed();
    driver->leaveApp();
    // Taken after leaving, so the comparison covers only the 30 frames during which the app is
    // away.
    const pf::Vec2 before = driver->balls().front().position;
    driver->step(30);
    EXPECT_EQ(driver->balls().front().position, before) << "nothing moves while the app is away";
    driver->returnToApp();
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_PAUSE)) << "the round waits for the player";
    EXPECT_TRUE(Data().bPause);
    EXPECT_FALSE(BallMoves()) << "the ball must not fly on before the player looks";
    // Continue on the real dialog, as the player taps it.
    driver->run(1.2f);
    ASSERT_TRUE(driver->tap("BtnContinue"));
    driver->run(0.5f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    ExpectPlayable();
}

TEST_F(ControlsTest, ComingBackOpensNothingWhenNoBallFliesOrADialogIsUp) {
    struct Case {
        const char* what;
        bool launch;
        // Tapped after the launch, with the real dialogs in place, so the scene sets its pause
        // itself as in play.
        const char* tapFirst;  // a button that opens a dialog before leaving, or null
    };
    const Case cases[] = {
        {"ball waiting on the paddle", false, nullptr},
        {"store open", true, "Top/BtnShop"},
        {"already paused", true, "Top/BtnPause"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Boot(SealedLevel());
        if (c.launch) {
            LaunchSealed();
        }
        if (c.tapFirst) {
            ASSERT_TRUE(driver->tap(c.tapFirst));
        }
        // Lets the entrance of an opened dialog finish, so that the number of children has settled
        // before it is counted.
        driver->run(0.6f);
        // Dialogs are children of the game scene, so an unchanged count also rules out a second
        // dialog of a type that is already open, which GetUI could not tell apart.
        const int dialogs = static_cast<int>(Game().getChildrenCount());
        driver->leaveApp();
        driver->step(5);
        driver->returnToApp();
        driver->step(2);
        EXPECT_EQ(static_cast<int>(Game().getChildrenCount()), dialogs) << "no dialog is added";
        // Only the case that paused beforehand may show the pause dialog. The null check has to
        // come first, because building a std::string from a null pointer is undefined.
        EXPECT_EQ(UIManager::GetInstance()->GetUI(UI_PAUSE),
                  c.tapFirst && std::string(c.tapFirst) == "Top/BtnPause");
        if (!c.tapFirst) {
            EXPECT_FALSE(Data().bPause);
        }
        driver.reset();
        UIManager::GetInstance()->ResetUI();
    }
}

TEST_F(ControlsTest, ComingBackToTheHomeScreenOpensNothing) {
    // Built without Boot and without a level, so the driver starts on the home scene, where there
    // is no round to pause.
    driver = std::make_unique<test::Driver>();
    ASSERT_NE(dynamic_cast<HelloWorld*>(driver->scene()), nullptr);
    driver->run(0.5f);
    const size_t children = driver->scene()->getChildrenCount();
    driver->leaveApp();
    driver->returnToApp();
    driver->step(2);
    EXPECT_EQ(driver->scene()->getChildrenCount(), children);
    EXPECT_FALSE(UIManager::GetInstance()->AnyUI());
}
