/*
 * Drives the game to one short moment at a time, saves a picture of it and reports as a bool
 * whether that worked. Each scene function builds its own Driver, lets the start settle, provokes
 * the moment by touches or by writing into the round's data, and then shoots. WriteFeelScreens
 * runs them in turn with &=, which does not short-circuit, so one failed picture still lets the
 * later ones be made. UIManager is a singleton shared by these drivers, so the scenes that open a
 * dialog over home or the relive dialog reset it after their shot.
 */
#include "tests/support/FeelScreens.h"

#include <cstdio>
#include <set>

#include "data/DataManager.h"
#include "game/GameEffects.h"
#include "game/GamePlayTest.h"
#include "platform/core/Node.h"
#include "tests/support/Driver.h"
#include "ui/UIManager.h"

namespace test {
namespace {

DriverOptions Level(int level, int w, int h, const char* lang = "en") {
    DriverOptions o;
    o.level = level;
    o.width = w;
    o.height = h;
    o.lang = lang;
    return o;
}

void Launch(Driver& d) {
    d.touchDown(d.launchPoint());
    d.touchUp(d.launchPoint());
}

// Counts the nodes on the effects layer. A missing round or effects object reads as 0, so the
// waiting loops below treat it as nothing started yet.
size_t EffectsRunning(Driver& d) {
    return d.game() && d.game()->GetEffects() ? d.game()->GetEffects()->GetLayer()->getChildrenCount() : 0;
}

bool BrickBreak(const std::string& dir, int w, int h) {
    Driver d(Level(3, w, h));
    if (!d.started() || !d.game()) return false;
    d.run(0.5f);
    Launch(d);
    // front() needs a level with at least one brick; level 3 supplies it here.
    auto& data = d.game()->GetData();
    // Straight into the lowest brick, then the picture a few frames after the hit.
    const auto& brick = data.vBrick.front();
    // The ball starts 30 units left of the brick and 2.5 cell heights under it. Its direction
    // drifts 0.2 sideways per unit of rise, so it moves half a cell height to the right on the way
    // up. Normalizing first keeps the speed at fBallSpeed whatever the direction.
    d.placeBall(0, brick->pNode->getPosition() - pf::Vec2(30.f, 2.5f * data.szCell.height),
                pf::Vec2(0.2f, 1.f).getNormalized() * data.fBallSpeed);
    // Stops at the first frame with an effect, or after 60 frames. A timeout is not handled here:
    // the count in the return line is then still 0 and fails the scene.
    for (int i = 0; i < 60 && EffectsRunning(d) == 0; ++i) d.step(1);
    d.step(4);
    return EffectsRunning(d) > 0 && d.shoot(dir, "brick-break");
}

bool BallLost(const std::string& dir, int w, int h) {
    Driver d(Level(3, w, h));
    if (!d.started() || !d.game()) return false;
    d.run(0.5f);
    Launch(d);
    auto& data = d.game()->GetData();
    // Starts below the launch point and already moving down, so the ball is soon lost without
    // touching the bricks first.
    d.placeBall(0, pf::Vec2(data.v2Launch.x + 140.f, data.v2Launch.y - 20.f),
                pf::Vec2(0.35f, -1.f).getNormalized() * data.fBallSpeed);
    for (int i = 0; i < 60 && EffectsRunning(d) == 0; ++i) d.step(1);
    d.step(8);
    return EffectsRunning(d) > 0 && d.shoot(dir, "ball-lost");
}

bool PropsFalling(const std::string& dir, int w, int h) {
    Driver d(Level(3, w, h));
    if (!d.started() || !d.game()) return false;
    d.run(0.5f);
    Launch(d);
    GamePlayTest& g = *d.game();
    auto& data = g.GetData();
    data.nLives = 1;
    data.nLifeDropTm = 0;
    // Drops until each of the four kinds falls once, in a row across the field.
    std::set<int> kinds;
    // Draws until four different kinds have come up, 80 tries at most. The set's size also picks
    // the column, so the kept props stand at x = 140, 285, 430 and 575.
    for (int i = 0; i < 80 && kinds.size() < 4; ++i) {
        data.fPropWait = 0.f;
        data.nPropDropTm = 0;
        const pf::Vec2 at(140.f + 145.f * static_cast<float>(kinds.size()), data.v2Launch.y + 420.f);
        g.CreateProp(at);
        // Relies on CreateProp appending to vProp, as back() is taken to be the prop just made.
        const auto& prop = data.vProp.back();
        // insert() reports false for a kind already seen. That prop is marked dead and hidden, and
        // since the set did not grow, the next try uses the same column.
        if (!kinds.insert(prop->nType).second) {
            prop->bDead = true;
            prop->pNode->setVisible(false);
        }
    }
    d.step(3);
    if (kinds.size() != 4) std::printf("props: %zu kinds dropped\n", kinds.size());
    return kinds.size() == 4 && d.shoot(dir, "props-falling");
}

bool PauseAfterFocusLoss(const std::string& dir, int w, int h) {
    Driver d(Level(3, w, h));
    if (!d.started() || !d.game()) return false;
    d.run(0.5f);
    Launch(d);
    d.run(0.6f);
    d.leaveApp();
    d.step(10);
    d.returnToApp();
    d.run(1.2f);
    // Nothing taps a pause button in this scene, so the dialog has to come from leaving and
    // returning alone.
    return UIManager::GetInstance()->GetUI(UI_PAUSE) && d.shoot(dir, "pause-after-focus-loss");
}

bool Relive(const std::string& dir, int w, int h, const char* lang) {
    Driver d(Level(12, w, h, lang));
    if (!d.started()) return false;
    d.run(0.5f);
    if (!UIManager::GetInstance()->ShowUI(d.scene(), UI_RELIVE, true, [](int) {})) return false;
    d.run(1.f);
    // The result is kept in a variable so that the dialogs are reset even when the shot fails, and
    // while the driver still exists.
    const bool ok = d.shoot(dir, std::string("relive-") + lang);
    UIManager::GetInstance()->ResetUI();
    return ok;
}

bool StoreAfterPurchase(const std::string& dir, int w, int h) {
    DriverOptions o;
    o.width = w;
    o.height = h;
    Driver d(o);
    if (!d.started()) return false;
    d.run(0.5f);
    if (!d.tap("Buttom/BtnShop")) {
        std::printf("store: no shop button\n");
        return false;
    }
    d.run(1.f);
    // The purchase is answered only if the buy button was really tapped; otherwise the scene ends
    // without a picture.
    if (!d.tap("Store/PageGold/BtnGemFromMoney2/BtnBuy") || !d.answerPurchase(10, true)) return false;
    d.run(5.f);  // every coin has landed on the counter
    const bool ok = d.shoot(dir, "store-after-purchase");
    UIManager::GetInstance()->ResetUI();
    return ok;
}

// The lucky wheel stopped at a 17° turn over the home screen: the turned
// wheel, its icons and texts as the software renderer draws them.
bool WheelTurned(const std::string& dir, int w, int h) {
    DriverOptions o;
    o.width = w;
    o.height = h;
    Driver d(o);
    if (!d.started()) return false;
    d.run(0.5f);
    UIManager::GetInstance()->ResetUI();
    if (!UIManager::GetInstance()->ShowUI(d.scene(), UI_TURNTABLE, true, [](int) {})) return false;
    d.run(1.f);
    pf::Node* wheel = d.findIn(UI_TURNTABLE, "Circle/Reward");
    if (!wheel) {
        std::printf("wheel: the lucky wheel did not open\n");
        return false;
    }
    // A fixed angle set by hand, with a single frame after it, makes the picture repeatable.
    wheel->setRotation(17.f);
    d.step(1);
    const bool ok = d.shoot(dir, "turntable-17deg");
    UIManager::GetInstance()->ResetUI();
    return ok;
}

}  // namespace

bool WriteFeelScreens(const std::string& dir, int width, int height) {
    bool ok = true;
    ok &= BrickBreak(dir, width, height);
    ok &= BallLost(dir, width, height);
    ok &= PropsFalling(dir, width, height);
    ok &= PauseAfterFocusLoss(dir, width, height);
    for (const char* lang : {"en", "de", "ja"}) ok &= Relive(dir, width, height, lang);
    ok &= StoreAfterPurchase(dir, width, height);
    ok &= WheelTurned(dir, width, height);
    return ok;
}

}  // namespace test
