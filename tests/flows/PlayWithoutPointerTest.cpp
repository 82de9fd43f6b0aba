// A level played and the store opened and closed without a pointer, in the
// desktop window with its own event loop: keys arrive as SDL key events, a
// gamepad as SDL's virtual game controller plugged in during the run, both
// through the window's input translation (under ctest SDL's dummy video
// driver stands in for the display). From home the focus goes to Play, the
// first level's ball is launched and steered under the falling ball until the
// last brick goes, the win dialog leads to the level map and back home, and
// the store is opened from home and closed by its close button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"
#include "ui/UIManager.h"

namespace {

enum class Hand { KEYBOARD, GAMEPAD };
enum class Key { LEFT, RIGHT, UP, DOWN, PRESS, BACK };

class PlayWithoutPointer : public testing::TestWithParam<Hand> {
protected:
    void SetUp() override {
        // SDL drops a controller's events while no window has the input focus, and the
        // dummy video driver never gives its window the focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        test::DriverOptions o;
        o.window = pf::createWindowBackend;
        d = std::make_unique<test::Driver>(o);
        ASSERT_TRUE(d->started());
        if (GetParam() == Hand::GAMEPAD) {
            device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
            ASSERT_GE(device, 0) << SDL_GetError();
            d->step(2);  // the window sees it plugged in
            pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
            ASSERT_NE(pad, nullptr) << "the game opened the controller";
        }
        d->step(2);
    }
    void TearDown() override {
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        d.reset();
    }

    void Set(Key k, bool down) {
        if (GetParam() == Hand::KEYBOARD) {
            static const SDL_Keycode syms[] = {SDLK_LEFT, SDLK_RIGHT,  SDLK_UP,
                                               SDLK_DOWN, SDLK_RETURN, SDLK_ESCAPE};
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.sym = syms[static_cast<int>(k)];
            SDL_PushEvent(&e);
        } else {
            static const SDL_GameControllerButton buttons[] = {
                SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                SDL_CONTROLLER_BUTTON_DPAD_UP,   SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B};
            SDL_JoystickSetVirtualButton(pad, buttons[static_cast<int>(k)],
                                         down ? SDL_PRESSED : SDL_RELEASED);
            SDL_GameControllerUpdate();
        }
    }
    void Tap(Key k) {
        Set(k, true);
        d->step(1);
        Set(k, false);
        d->step(1);
    }
    /// Steers the focus towards the named button by the arrows, as a player watching the mark does.
    void WalkTo(const std::string& name) {
        for (int i = 0; i < 20; ++i) {
            pf::Widget* at = pf::Focus::getInstance().focused();
            ASSERT_NE(at, nullptr) << "no focus on the way to " << name;
            if (at->getName() == name) return;
            pf::Widget* goal = nullptr;
            for (pf::Widget* w : pf::Focus::getInstance().candidates())
                if (w->getName() == name) goal = w;
            ASSERT_NE(goal, nullptr) << name << " cannot take the focus";
            const pf::Vec2 v = d->centreOf(goal) - d->centreOf(at);
            Tap(std::fabs(v.y) > std::fabs(v.x) ? (v.y > 0 ? Key::UP : Key::DOWN)
                                                : (v.x > 0 ? Key::RIGHT : Key::LEFT));
        }
        FAIL() << "the arrows never reach " << name;
    }
    /// Keeps the paddle under the lowest falling ball with the left and right keys until the round ends.
    bool PlayRound(float maxSeconds) {
        int held = 0;  // -1 left, 1 right
        float played = 0.f;
        for (; played < maxSeconds; played += 1.f / 60.f) {
            if (!d->game()) return false;
            if (d->won()) break;
            if (d->lost()) return false;
            if (!d->launched()) {
                if (held) Set(held < 0 ? Key::LEFT : Key::RIGHT, false);
                held = 0;
                Tap(Key::PRESS);  // straight up from the paddle
                continue;
            }
            float target = d->paddle().x, lowest = 1e9f;
            for (const test::BallView& b : d->balls())
                if (!b.dead && b.velocity.y < 0.f && b.position.y < lowest) {
                    lowest = b.position.y;
                    target = b.position.x;
                }
            const float gap = target - d->paddle().x;
            const int want = gap > 15.f ? 1 : gap < -15.f ? -1 : 0;
            if (want != held) {
                if (held) Set(held < 0 ? Key::LEFT : Key::RIGHT, false);
                if (want) Set(want < 0 ? Key::LEFT : Key::RIGHT, true);
                held = want;
            }
            d->step(1);
        }
        if (held) Set(held < 0 ? Key::LEFT : Key::RIGHT, false);
        d->step(1);
        std::printf("played %.1f s of the round, %d bricks left\n", static_cast<double>(played),
                    d->bricksLeft());
        return d->won();
    }

    std::unique_ptr<test::Driver> d;
    int device = -1;
    SDL_Joystick* pad = nullptr;
};

TEST_P(PlayWithoutPointer, ALevelIsPlayedAndTheStoreOpenedAndClosed) {
    ASSERT_NE(dynamic_cast<HelloWorld*>(d->scene()), nullptr);
    Tap(Key::DOWN);  // the first key shows the focus
    WalkTo("BtnPlay");
    Tap(Key::PRESS);
    d->run(1.f);
    ASSERT_NE(d->game(), nullptr) << "Play starts the first level";
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 1);
    ASSERT_TRUE(PlayRound(600.f)) << "the first level is cleared by the "
                                  << (GetParam() == Hand::KEYBOARD ? "keys" : "gamepad");
    d->run(2.f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_WIN));
    EXPECT_GE(DataManager::GetInstance()->GetUnlockLevel(MODE_NORMAL, -1), 2) << "the win counts";
    WalkTo("BtnHome");
    Tap(Key::PRESS);
    d->run(1.f);
    ASSERT_NE(dynamic_cast<SelectLevel*>(d->scene()), nullptr) << "the win dialog's home leads to the map";
    Tap(Key::BACK);
    d->run(1.f);
    ASSERT_NE(dynamic_cast<HelloWorld*>(d->scene()), nullptr);

    WalkTo("BtnShop");
    Tap(Key::PRESS);
    d->run(1.f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_STORE));
    WalkTo("BtnClose");
    Tap(Key::PRESS);
    d->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_STORE));
    EXPECT_NE(dynamic_cast<HelloWorld*>(d->scene()), nullptr);
    EXPECT_EQ(pf::Focus::getInstance().focused()->getName(), "BtnShop") << "home gets its focus back";
}

INSTANTIATE_TEST_SUITE_P(Hands, PlayWithoutPointer, testing::Values(Hand::KEYBOARD, Hand::GAMEPAD),
                         [](const testing::TestParamInfo<Hand>& info) {
                             return info.param == Hand::KEYBOARD ? "keyboard" : "gamepad";
                         });

}  // namespace
