/*
 * Walks through the screens as a player would, by tapping widgets by path, and takes a picture at
 * the stops of interest. Each flow starts its own Driver, and most taps go through the two settle
 * helpers, which wait until entrance animations are over. A shot joined to its tap by && is
 * skipped when the tap fails, while &= lets the flow carry on and remember the failure.
 * WriteFlowScreens resets the shared UIManager before each flow, so that dialogs left by one do
 * not lie over the next.
 */
#include "tests/support/FlowScreens.h"

#include <filesystem>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"
#include "ui/UIManager.h"

namespace test {
namespace {

constexpr float kSettle = 1.2f;  // entrances and button pop-ins are over

// Flows that begin on the home screen leave level at -1; those that begin in a round name one.
DriverOptions Options(int w, int h, int level = -1, bool video = false) {
    DriverOptions o;
    o.width = w;
    o.height = h;
    o.level = level;
    o.hostVideo = video;
    return o;
}

// UpdatePropCt takes a change, not a total, so the difference is passed: with 12 in stock and n =
// 5 it gets -7.
void SetStock(eItemType item, int n) {
    DataManager* dm = DataManager::GetInstance();
    dm->UpdatePropCt(item, n - dm->GetPropCt(item));
}

void Launch(Driver& d) {
    d.touchDown(d.launchPoint());
    d.touchUp(d.launchPoint());
    d.step(1);
}

// The wait runs even after a failed tap; only the tap's own result is returned.
bool TapAndSettle(Driver& d, const std::string& path) {
    const bool ok = d.tap(path);
    d.run(kSettle);
    return ok;
}

bool TapInAndSettle(Driver& d, eUIType type, const std::string& path) {
    const bool ok = d.tapIn(type, path);
    d.run(kSettle);
    return ok;
}

bool HomeStores(const std::string& dir, int w, int h) {
    Driver d(Options(w, h));
    d.step(2);
    bool ok = TapAndSettle(d, "Top/BtnGold") && d.shoot(dir, "store-home");
    ok &= TapInAndSettle(d, UI_STORE, "BtnClose") && d.shoot(dir, "store-home-closed");
    ok &= TapAndSettle(d, "Buttom/BtnBall") && d.shoot(dir, "store-home-ball");
    return ok;
}

bool RoundStores(const std::string& dir, int w, int h) {
    bool ok = true;
    // A new driver for each button, so the second store opens from a fresh round and not from one
    // the first store has interrupted.
    for (const char* button : {"Top/BtnShop", "Top/BtnBall"}) {
        Driver d(Options(w, h, 3));
        d.step(2);
        Launch(d);
        d.run(0.8f);
        // Comparing as std::string compares the text and not the pointers. "Top/BtnBall" gives
        // "store-round-ball", the other button "store-round".
        const std::string what =
            std::string("store-round") + (std::string(button) == "Top/BtnBall" ? "-ball" : "");
        ok &= TapAndSettle(d, button) && d.shoot(dir, what);
    }
    return ok;
}

// A prop button with its stock empty and too little gold: buy prop, then the store over it;
// a pack bought there and the store closed, the buy dialog shows the new gold.
bool BuyPropStore(const std::string& dir, int w, int h) {
    Driver d(Options(w, h, 3));
    d.step(2);
    SetStock(ITEM_PROP_ADD3, 0);
    SetStock(ITEM_GOLD, 5);
    // The round was built before the stock changed, so it is told to read the counts again before
    // its button is tapped.
    d.game()->UpdatePropCt();
    Launch(d);
    d.run(0.5f);
    bool ok = TapAndSettle(d, "BtnAdd3") && TapInAndSettle(d, UI_BUY_PROP, "BtnBuy");
    ok &= d.shoot(dir, "store-buy-prop");
    ok &= TapInAndSettle(d, UI_STORE, "PageGold/BtnGemFromMoney1/BtnBuy");
    // The store waits for the host's answer to the purchase, so the answer comes after the buy tap
    // and before the store is closed.
    ok &= d.answerPurchase(EVENT_GOLD_1, true);
    d.run(3.f);
    ok &= TapInAndSettle(d, UI_STORE, "BtnClose") && d.shoot(dir, "store-buy-prop-closed");
    return ok;
}

// From the level map: level 6 opens with the prop selection, whose empty slot offers the buy dialog.
bool MapStore(const std::string& dir, int w, int h) {
    Driver d(Options(w, h));
    d.step(2);
    d.unlockAndEnterHome(6);
    SetStock(ITEM_PROP_FIRE_BALL, 0);
    bool ok = TapAndSettle(d, "BtnLevel");
    // The cast gives null when the tap did not lead to the level map, and the && below then keeps
    // GetLevelButton from being called on it.
    auto* map = dynamic_cast<SelectLevel*>(d.scene());
    ok &= map && d.tapNode(map->GetLevelButton(6));
    d.step(2);
    d.run(kSettle);
    ok &= TapInAndSettle(d, UI_PROP, "3") && TapInAndSettle(d, UI_BUY_PROP, "BtnGold");
    ok &= d.shoot(dir, "store-map-prop");
    return ok;
}

bool FreeGold(const std::string& dir, int w, int h) {
    Driver d(Options(w, h, -1, true));
    d.step(2);
    d.unlockAndEnterHome(11);
    bool ok = TapAndSettle(d, "Top/BtnGold") && TapInAndSettle(d, UI_STORE, "BtnClose");
    d.run(2.f);  // its close button shows after two seconds
    // No tap asks for this dialog: closing the store has to bring it up, so its presence is
    // checked before the shot.
    ok &= UIManager::GetInstance()->GetUI(UI_FREE_PROP) && d.shoot(dir, "free-gold-after-store");
    return ok;
}

// The daily button shows from the second start on: two drivers on one save folder.
bool Daily(const std::string& dir, int w, int h) {
    // The window size is part of the name, as in bf_flow_screens_450x800, so different sizes do
    // not share a save. The folder is emptied first because leftovers from an interrupted run
    // would count as earlier starts.
    const std::string save = (std::filesystem::temp_directory_path() /
                              ("bf_flow_screens_" + std::to_string(w) + "x" + std::to_string(h)))
                                 .string();
    std::filesystem::remove_all(save);
    DriverOptions o = Options(w, h, -1, true);
    o.saveDir = save;
    bool ok = true;
    {
        // This driver only makes the first start. Its scope ends before the next driver opens the
        // same folder, so the two never use the save at once.
        Driver first(o);
        first.step(2);
    }
    {
        Driver d(o);
        d.step(2);
        ok &= TapAndSettle(d, "BtnDayReward") && d.shoot(dir, "daily-open");
        ok &= TapInAndSettle(d, UI_DAILY, "BtnClaim") && d.shoot(dir, "daily-claim");
    }
    // The reward has been claimed in this save, so the double claim needs an empty one, and with
    // it another first start.
    std::filesystem::remove_all(save);
    {
        Driver first(o);
        first.step(2);
    }
    {
        Driver d(o);
        d.step(2);
        ok &= TapAndSettle(d, "BtnDayReward") && TapInAndSettle(d, UI_DAILY, "BtnClaim2");
        ok &= d.answerVideo(true);
        d.run(kSettle);
        ok &= d.shoot(dir, "daily-double");
    }
    std::filesystem::remove_all(save);
    return ok;
}

// Level 8 played by the autopilot until few enough items are left after 20 s of flight.
bool SkipButton(const std::string& dir, int w, int h) {
    Driver d(Options(w, h, 8));
    d.step(2);
    d.run(kSettle);
    // The result is ignored on purpose: whether the round can be played is decided by the checks
    // that follow.
    d.tapIn(UI_PROP, "BtnContinue");
    d.run(kSettle);
    GamePlayTest* game = d.game();
    if (!game || !game->GetData().pBtnVideoSkip) return false;
    Autopilot pilot(d);
    // Four things end the loop: the button showing, 600 s of play, a win or a loss. The return
    // line looks at the button again, so the other three endings count as failure unless it is
    // visible by then.
    while (!game->GetData().pBtnVideoSkip->isVisible() && pilot.seconds() < 600.f && !d.won() && !d.lost())
        pilot.frame();
    return game->GetData().pBtnVideoSkip->isVisible() && d.shoot(dir, "skip-button");
}

}  // namespace

bool WriteFlowScreens(const std::string& dir, int width, int height) {
    bool ok = true;
    // The list works because all the flows have the same signature; a new flow must take the
    // folder, width and height too.
    for (auto shot : {HomeStores, RoundStores, BuyPropStore, MapStore, FreeGold, Daily, SkipButton}) {
        UIManager::GetInstance()->ResetUI();
        ok &= shot(dir, width, height);
    }
    return ok;
}

}  // namespace test
