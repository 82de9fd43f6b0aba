// What the flow tests share: a fresh game booted headless, steps that wait
// for dialogs to settle, and the few reads a player makes of the screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace flows {

/// Long enough for any entrance, exit and button pop-in to end.
constexpr float kSettle = 1.2f;

class FlowTest : public dlgtest::DialogTest {
protected:
    /// A fresh game on its first scene (home, or options.level), settled for two frames.
    void Boot(test::DriverOptions options = {}) {
        ASSERT_TRUE(StartGame(options));
        d->step(2);
    }
    /// Opens main levels 1 to u (as earlier wins would have) and builds the home scene anew.
    void Unlock(int u) { d->unlockAndEnterHome(u); }
    void Settle() { d->run(kSettle); }
    /// Taps a node of the running scene, then lets what it opened settle.
    void TapAndSettle(const std::string& path) {
        ASSERT_TRUE(d->tap(path)) << "no " << path << " on screen";
        Settle();
    }
    void TapInAndSettle(eUIType type, const std::string& path) {
        ASSERT_TRUE(d->tapIn(type, path)) << "no " << path << " in dialog " << type;
        Settle();
    }
    bool Open(eUIType type) const { return UIManager::GetInstance()->GetUI(type); }
    bool ShownIn(eUIType type, const std::string& path) const {
        const pf::Node* n = d->findIn(type, path);
        return n && n->isVisible();
    }
    /// The string of a text or bitmap text, or a marker naming what is missing.
    static std::string TextOf(const pf::Node* node) {
        if (auto* t = dynamic_cast<const pf::Text*>(node)) return t->getString();
        if (auto* b = dynamic_cast<const pf::BitmapText*>(node)) return b->getString();
        return "<no text>";
    }
    HelloWorld* Home() const { return dynamic_cast<HelloWorld*>(d->scene()); }
    static int Stock(eItemType item) { return DataManager::GetInstance()->GetPropCt(item); }
    static void SetStock(eItemType item, int n) {
        DataManager::GetInstance()->UpdatePropCt(item, n - Stock(item));
    }
    /// Launches the waiting ball straight up from the paddle.
    void Launch() {
        d->touchDown(d->launchPoint());
        d->touchUp(d->launchPoint());
        d->step(1);
    }
    /// Whether the first ball moves over a few frames.
    bool BallMoves() {
        const auto before = d->balls();
        d->step(6);
        const auto after = d->balls();
        return !before.empty() && !after.empty() && before.front().position != after.front().position;
    }

    // The flows' short name for the fixture's driver.
    std::unique_ptr<test::Driver>& d = driver;
};

}  // namespace flows
