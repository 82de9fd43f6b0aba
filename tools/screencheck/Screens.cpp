/*
 * Builds a table of named screens, each with a function that drives the game from the home scene
 * to that screen and reports whether it got there. StartAtHome prepares the player data and a new
 * home scene; the screen's function then taps nodes by path, runs frames through Settle and looks
 * for the expected dialog or scene. A failed tap ends the walk with false. Player data, open
 * dialogs and the current level sit in the DataManager and UIManager singletons, so a change made
 * for one screen reaches the next unless StartAtHome sets it again.
 */
#include "tools/screencheck/Screens.h"

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "platform/core/Director.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"
#include "ui/FreePropDlg.h"
#include "ui/UIManager.h"

namespace screencheck {

namespace {

constexpr float kSettleStep = 1.f / 20.f;  // actions are exact in time, so long frames settle alike
constexpr int kOpenLevels = 20;            // every side offer of the home screen shows from 16 on

bool Tap(test::Driver& d, const std::string& path, float settle = 2.f) {
    // A failed tap returns before any frames run, so a blocked path costs no settling time.
    if (!d.tap(path)) return false;
    Settle(d, settle);
    return true;
}

bool Opened(eUIType type) {
    // The dialog pointer turns into the bool: null means that type is not open.
    return UIManager::GetInstance()->GetUI(type);
}
bool IsLevelMap(const test::Driver& d) {
    // The level map is a scene of its own and not a dialog, so it is told by the running scene's
    // type instead of through Opened.
    return dynamic_cast<SelectLevel*>(d.scene()) != nullptr;
}

// A tap on a node of an open dialog, found from the dialog's own content.
bool TapIn(test::Driver& d, eUIType type, const std::string& path) {
    if (!d.tapIn(type, path)) return false;
    Settle(d);
    return true;
}

// A level started as the home screen's play button starts it, with the tutorial
// and the prop selection the level brings.
bool StartLevel(test::Driver& d, int level) {
    DataManager* dm = DataManager::GetInstance();
    // Mode and level go into DataManager before create(), which takes no arguments and so cannot
    // be told the level directly.
    dm->SetGameMode(MODE_NORMAL);
    dm->SetCurLevel(level);
    auto game = GamePlayTest::create();
    // Returning here leaves the old scene running, since SwitchScene has not been called yet.
    if (!game) return false;
    SwitchScene(game);
    d.step(2);
    Settle(d, 1.f);
    return d.game() != nullptr;
}

// A level past the prop selection: Continue with no prop chosen.
bool PlayLevel(test::Driver& d, int level) {
    if (!StartLevel(d, level)) return false;
    // The prop dialog is optional: when it is not open, the && skips the tap and the level counts
    // as started. Only an open dialog whose Continue cannot be tapped is a failure.
    if (Opened(UI_PROP) && !TapIn(d, UI_PROP, "BtnContinue")) return false;
    // Hidden without asking whether it is open, so an offer the level brings up does not cover
    // what the caller wants to show.
    UIManager::GetInstance()->HideUI(UI_FREE_PROP, false);
    Settle(d, 0.5f);
    return true;
}

// Opens a dialog through one of the game's own functions, for dialogs that would otherwise take a
// played-out round. PlayLevel comes first because show needs a running game to work on.
bool ShowOverGame(test::Driver& d, void (*show)(GamePlayTest&), eUIType type) {
    if (!PlayLevel(d, 3)) return false;
    show(*d.game());
    Settle(d);
    return UIManager::GetInstance()->GetUI(type);
}

std::vector<Screen> MakeScreens() {
    std::vector<Screen> s;
    // The comma operator settles the scene and then yields true; there is no tap that could fail.
    s.push_back({"home", [](test::Driver& d) { return Settle(d), true; }});
    s.push_back({"level_map", [](test::Driver& d) { return Tap(d, "BtnLevel") && IsLevelMap(d); }});
    s.push_back({"level_map_hard", [](test::Driver& d) { return Tap(d, "BtnHard") && IsLevelMap(d); }});
    s.push_back({"store_gold", [](test::Driver& d) { return Tap(d, "Buttom/BtnShop") && Opened(UI_STORE); }});
    s.push_back({"store_ball", [](test::Driver& d) { return Tap(d, "Buttom/BtnBall") && Opened(UI_STORE); }});
    s.push_back({"settings", [](test::Driver& d) { return Tap(d, "Buttom/BtnSet") && Opened(UI_SET); }});
    // The second button is looked for only after the first tap has succeeded and settled, because
    // it belongs to what that tap opens.
    s.push_back({"language", [](test::Driver& d) {
                     return Tap(d, "Buttom/BtnSet") && Tap(d, "BtnLanguage") && Opened(UI_LANGUAGE);
                 }});
    s.push_back({"help", [](test::Driver& d) {
                     return Tap(d, "Buttom/BtnSet") && Tap(d, "BtnHelp") && Opened(UI_HELP);
                 }});
    s.push_back({"rate", [](test::Driver& d) {
                     return Tap(d, "Buttom/BtnSet") && Tap(d, "BtnRate") && Opened(UI_RATE);
                 }});
    s.push_back({"daily", [](test::Driver& d) { return Tap(d, "BtnDayReward") && Opened(UI_DAILY); }});
    s.push_back({"reward", [](test::Driver& d) {
                     return Tap(d, "BtnDayReward") && TapIn(d, UI_DAILY, "BtnClaim") && Opened(UI_REWARD);
                 }});
    s.push_back({"reward_doubled", [](test::Driver& d) {
                     // answerVideo comes after the claim tap, which is what asks for the video. A
                     // false from it counts as a blocked way, like a failed tap.
                     if (!Tap(d, "BtnDayReward") || !TapIn(d, UI_DAILY, "BtnClaim2") || !d.answerVideo(true))
                         return false;
                     Settle(d);
                     return Opened(UI_REWARD);
                 }});
    s.push_back(
        {"turntable", [](test::Driver& d) { return Tap(d, "BtnTurntable") && Opened(UI_TURNTABLE); }});
    s.push_back({"turntable_wait", [](test::Driver& d) {
                     // Spun two seconds ago: the video spin counts down from 29:58.
                     DataManager::GetInstance()->SetLastTurntableTime(
                         static_cast<int>(DataManager::GetTimestamps()) - 2);
                     return Tap(d, "BtnTurntable") && Opened(UI_TURNTABLE);
                 }});
    s.push_back({"gift", [](test::Driver& d) { return Tap(d, "BtnGift") && Opened(UI_NOVICE_GIFT); }});
    s.push_back({"no_video", [](test::Driver& d) {
                     // Shown by a direct call, with no button and no Opened check, so this entry
                     // returns true once the call and the frames are done.
                     UIManager::GetInstance()->ShowNoVideo(d.scene());
                     Settle(d, 0.5f);  // it rises and fades after a second
                     return true;
                 }});
    s.push_back({"game_guide_drag", [](test::Driver& d) { return StartLevel(d, 1); }});
    s.push_back({"game_guide_aim", [](test::Driver& d) { return StartLevel(d, 2); }});
    s.push_back({"game", [](test::Driver& d) {
                     if (!PlayLevel(d, 3)) return false;
                     // What a long round shows: the skip offer and the aim prop button.
                     for (const char* path : {"Buttom/BtnVideoSkip", "Buttom/BtnAim"})
                         if (pf::Node* button = d.find(path)) button->setVisible(true);
                     return true;
                 }});
    // The level is captured by value because the function runs long after the loop variable is
    // gone. The names come out as prop_12, prop_48 and so on.
    for (int level : {12, 48, 180, 300})
        s.push_back({"prop_" + std::to_string(level),
                     [level](test::Driver& d) { return StartLevel(d, level) && Opened(UI_PROP); }});
    s.push_back({"buy_prop", [](test::Driver& d) {
                     DataManager* dm = DataManager::GetInstance();
                     // UpdatePropCt takes a change and not a new total, so adding minus the
                     // current count leaves zero: 3 + (-3) = 0. With none in stock, tapping the
                     // prop leads to the buy dialog.
                     dm->UpdatePropCt(ITEM_PROP_INFINITE_LIFE, -dm->GetPropCt(ITEM_PROP_INFINITE_LIFE));
                     return StartLevel(d, 12) && TapIn(d, UI_PROP, "1") && Opened(UI_BUY_PROP);
                 }});
    s.push_back({"free_prop", [](test::Driver& d) {
                     if (!PlayLevel(d, 11)) return false;
                     // PlayLevel has just hidden this dialog type, so it is shown afresh with an
                     // empty callback. The cast reaches SetPropType, which gives the dialog its
                     // content before the frames run.
                     auto* dlg = UIManager::GetInstance()->ShowUI(d.game(), UI_FREE_PROP, false, [](int) {});
                     if (auto* free = dynamic_cast<FreePropDlg*>(dlg))
                         free->SetPropType({ITEM_PROP_FIRE_BALL, 1});
                     Settle(d);
                     return dlg != nullptr;
                 }});
    s.push_back({"pause", [](test::Driver& d) {
                     return PlayLevel(d, 3) && Tap(d, "Top/BtnPause") && Opened(UI_PAUSE);
                 }});
    s.push_back({"win", [](test::Driver& d) {
                     if (!PlayLevel(d, 3)) return false;
                     // Launched straight up, then every brick goes at the next removal pass.
                     const pf::Vec2 aim = d.launchPoint() + pf::Vec2(0.f, 400.f);
                     d.touchDown(aim);
                     d.step(2);
                     d.touchUp(aim);
                     d.step(2);
                     for (size_t i = 0; i < d.bricks().size(); ++i) d.killBrick(i);
                     Settle(d, 4.f);  // the dialog rises and its stars light up
                     return Opened(UI_WIN);
                 }});
    s.push_back(
        {"relive", [](test::Driver& d) { return ShowOverGame(d, game_dialogs::ShowRelive, UI_RELIVE); }});
    s.push_back({"lose", [](test::Driver& d) { return ShowOverGame(d, game_dialogs::ShowLose, UI_LOSE); }});
    return s;
}

}  // namespace

const std::vector<Screen>& AllScreens() {
    // Built on the first call and never changed afterwards, so the pointers FindScreen hands out
    // stay valid until the program ends.
    static const std::vector<Screen> screens = MakeScreens();
    return screens;
}

const Screen* FindScreen(const std::string& name) {
    // The name must match exactly, including case; an unknown name gives null, which the caller
    // has to check.
    for (const Screen& s : AllScreens())
        if (s.name == name) return &s;
    return nullptr;
}

void Settle(test::Driver& driver, float seconds) {
    driver.run(seconds, kSettleStep);
}

void StartAtHome(test::Driver& d) {
    // Dialogs are cleared before the data and the scene are replaced, so none is carried over from
    // the previous screen.
    UIManager::GetInstance()->ResetUI();
    d.setHostVideo(true);
    DataManager* dm = DataManager::GetInstance();
    dm->SetGameMode(MODE_NORMAL);
    dm->SetCurLevel(1);
    // The argument is a number of levels to add: 1 + 19 gives the 20 open levels.
    dm->UpdateUnlockLevel(kOpenLevels - 1);  // from level 1, never lowers it
    if (dm->GetStartCt() < 2) dm->UpdateStartCt();
    dm->SetBuyNoviceGift(false);
    dm->SetLastDayRewardDate(0);
    dm->SetLastTurntableTime(-1);
    dm->SetLastHomeVideoTime(0);
    // Tops each prop up to at least three: a count of 1 gets 2 more, a count of 5 is left alone.
    // The buy_prop screen empties one of them, so this has to run again before the next screen.
    for (eItemType prop : {ITEM_PROP_INFINITE_LIFE, ITEM_PROP_CONTROL_ADD, ITEM_PROP_FIRE_BALL})
        if (dm->GetPropCt(prop) < 3) dm->UpdatePropCt(prop, 3 - dm->GetPropCt(prop));
    // The home scene is created last, so that it starts from the data set above.
    SwitchScene(HelloWorld::create());
    d.step(2);
}

}  // namespace screencheck
