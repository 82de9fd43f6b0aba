// The field played without a pointer, by keyboard and by gamepad alike: left
// and right turn the aim while the ball waits and move the paddle while it
// flies, Space, Enter or A launch along the aim, P or Start press the pause
// button, the keys leave the field alone under a dialog, Up brings the focus
// to the round's own buttons (the store, the props) until one is pressed, and a
// key removes the tutorial's guide as a touch does.
#include <cmath>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widget.h"
#include "tests/game/GameFixture.h"
#include "ui/UIManager.h"

namespace {

using pf::GamepadAxis;
using pf::GamepadButton;
using pf::KeyCode;

constexpr const char* kBtnSound = "audio/Btn.mp3";
constexpr float kPi = 3.14159265f;
constexpr float kTurn = 1.75f;    // radians per second the aim turns
constexpr float kLowest = 0.2f;   // the aim stops this far off horizontal
constexpr float kPaddle = 900.f;  // design units per second the paddle moves
constexpr float kFrame = 1.f / 60.f;

std::string SealedLevel() {
    std::vector<std::string> items = {test::Brick(0, 0)};
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    return test::LevelJson(9, 9, items);
}

/// A player's hand: the keyboard, or a gamepad (its stick turns, its d-pad drives).
enum class Hand { KEYBOARD, GAMEPAD };

const char* HandName(Hand h) {
    return h == Hand::KEYBOARD ? "keyboard" : "gamepad";
}

class KeysTest : public GameFixture {
protected:
    void Start(int level = 3) { Boot(SealedLevel(), level); }
    void Hold(Hand hand, int dir, bool aiming) {
        if (hand == Hand::KEYBOARD)
            driver->holdKey(dir > 0 ? KeyCode::KEY_RIGHT : KeyCode::KEY_LEFT);
        else if (aiming)
            driver->gamepad().axis(0, GamepadAxis::LEFT_X, dir > 0 ? 0.9f : -0.9f);
        else
            driver->gamepad().buttonDown(0, dir > 0 ? GamepadButton::DPAD_RIGHT : GamepadButton::DPAD_LEFT);
    }
    void Release(Hand hand, int dir, bool aiming) {
        if (hand == Hand::KEYBOARD)
            driver->releaseKey(dir > 0 ? KeyCode::KEY_RIGHT : KeyCode::KEY_LEFT);
        else if (aiming)
            driver->gamepad().axis(0, GamepadAxis::LEFT_X, 0.f);
        else
            driver->gamepad().buttonUp(0, dir > 0 ? GamepadButton::DPAD_RIGHT : GamepadButton::DPAD_LEFT);
    }
    /// Holds a direction for a number of frames.
    void HoldFor(Hand hand, int dir, bool aiming, int frames) {
        Hold(hand, dir, aiming);
        driver->step(frames);
        Release(hand, dir, aiming);
        driver->step(1);
    }
    void Launch(Hand hand) {
        if (hand == Hand::KEYBOARD)
            driver->pressKey(KeyCode::KEY_SPACE);
        else
            driver->pressPad(GamepadButton::A);
    }
    void Pause(Hand hand) {
        if (hand == Hand::KEYBOARD)
            driver->pressKey(KeyCode::KEY_PAUSE);
        else
            driver->pressPad(GamepadButton::START);
    }
    float BallAngle() {
        const pf::Vec2 v = driver->balls().front().velocity;
        return std::atan2(v.y, v.x);
    }
    float BallSpeed() { return driver->balls().front().velocity.length(); }
};

// --- Aiming and launching -----------------------------------------------------------

struct AimCase {
    const char* what;
    Hand hand;
    int dir;      // -1 left, 0 no turning, 1 right
    int frames;   // held for
    float angle;  // the launch's direction, radians from +x
};

class KeysAim : public KeysTest, public testing::WithParamInterface<AimCase> {};

TEST_P(KeysAim, TheAimTurnsAndTheLaunchFollowsIt) {
    const AimCase& c = GetParam();
    Start();
    const pf::Vec2 paddle = driver->paddle();
    if (c.dir != 0) {
        HoldFor(c.hand, c.dir, true, c.frames);
        const std::vector<pf::Vec2> dots = driver->aimDots();
        ASSERT_FALSE(dots.empty()) << "the aim line shows";
        const pf::Vec2 ball = driver->balls().front().position;
        const pf::Vec2 first = dots.front() - ball;
        EXPECT_NEAR(std::atan2(first.y, first.x), c.angle, 0.01f) << "the line starts along the aim";
        EXPECT_EQ(driver->paddle(), paddle) << "a waiting ball's paddle stays";
    }
    Launch(c.hand);
    ASSERT_TRUE(driver->launched());
    EXPECT_NEAR(BallAngle(), c.angle, 0.01f);
    EXPECT_NEAR(BallSpeed(), 420.f, 0.5f);
    EXPECT_TRUE(driver->aimDots().empty()) << "the aim line goes with the launch";
}

INSTANTIATE_TEST_SUITE_P(
    Hands, KeysAim,
    testing::Values(AimCase{"straight up without turning", Hand::KEYBOARD, 0, 0, kPi / 2},
                    AimCase{"turned right", Hand::KEYBOARD, 1, 18, kPi / 2 - kTurn * 18 * kFrame},
                    AimCase{"turned left", Hand::KEYBOARD, -1, 12, kPi / 2 + kTurn * 12 * kFrame},
                    AimCase{"held right till it stops", Hand::KEYBOARD, 1, 120, kLowest},
                    AimCase{"held left till it stops", Hand::KEYBOARD, -1, 120, kPi - kLowest},
                    AimCase{"a gamepad straight up", Hand::GAMEPAD, 0, 0, kPi / 2},
                    AimCase{"a gamepad's stick right", Hand::GAMEPAD, 1, 18, kPi / 2 - kTurn * 18 * kFrame},
                    AimCase{"a gamepad's stick left till it stops", Hand::GAMEPAD, -1, 120, kPi - kLowest}),
    [](const testing::TestParamInfo<AimCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ' || ch == '\'') ch = '_';
        return name;
    });

TEST_F(KeysTest, EnterLaunchesAndAKeyRemovesTheGuideLikeATouch) {
    Start(1);  // the first level shows the guide
    ASSERT_NE(Game().getChildByName("GuideBg"), nullptr);
    driver->pressKey(KeyCode::KEY_ENTER);
    EXPECT_EQ(Game().getChildByName("GuideBg"), nullptr);
    EXPECT_TRUE(driver->launched());
    EXPECT_NEAR(BallAngle(), kPi / 2, 0.001f);
}

// --- The paddle ---------------------------------------------------------------------

class KeysPaddle : public KeysTest, public testing::WithParamInterface<Hand> {};

TEST_P(KeysPaddle, MovesWhileTheBallFliesAndStopsAtItsOverhang) {
    Start();
    Launch(GetParam());
    driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    const float x0 = driver->paddle().x;
    HoldFor(GetParam(), 1, false, 10);
    EXPECT_NEAR(driver->paddle().x - x0, kPaddle * 10 * kFrame, 1.f);
    const float x1 = driver->paddle().x;
    driver->step(5);
    EXPECT_EQ(driver->paddle().x, x1) << "a released key stops the paddle";
    HoldFor(GetParam(), -1, false, 120);
    const float w = Data().pControl->getContentSize().width;
    EXPECT_NEAR(driver->paddle().x, -w / 3 + w / 2 + g_v2Origin.x, 0.01f) << "a third of it may overhang";
}

INSTANTIATE_TEST_SUITE_P(Hands, KeysPaddle, testing::Values(Hand::KEYBOARD, Hand::GAMEPAD),
                         [](const testing::TestParamInfo<Hand>& info) { return HandName(info.param); });

// --- Pause and dialogs -----------------------------------------------------------

class KeysPause : public KeysTest, public testing::WithParamInterface<Hand> {};

TEST_P(KeysPause, PausePressesThePauseButtonAndTheFocusTakesTheKeysUntilContinue) {
    Start();
    Launch(GetParam());
    driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    driver->clearAudioLog();
    Pause(GetParam());
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    EXPECT_TRUE(Data().bPause);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1) << "the button's click";
    driver->run(1.f);  // the entrance
    Pause(GetParam());
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1) << "a paused round has no pause to press";

    // Under the dialog the direction keys walk its buttons, not the paddle.
    const pf::Vec2 paddle = driver->paddle();
    HoldFor(GetParam(), 1, false, 10);
    HoldFor(GetParam(), -1, false, 10);
    EXPECT_EQ(driver->paddle(), paddle);
    // The pause dialog focuses its continue button first; two presses: one shows the mark.
    Launch(GetParam());
    Launch(GetParam());
    driver->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
    EXPECT_FALSE(Data().bPause);
    const pf::Vec2 before = driver->balls().front().position;
    driver->step(5);
    EXPECT_NE(driver->balls().front().position, before) << "the round goes on";
}

INSTANTIATE_TEST_SUITE_P(Hands, KeysPause, testing::Values(Hand::KEYBOARD, Hand::GAMEPAD),
                         [](const testing::TestParamInfo<Hand>& info) { return HandName(info.param); });

// --- The round's own buttons -------------------------------------------------------

class KeysRoundButtons : public KeysTest, public testing::WithParamInterface<Hand> {
protected:
    void Press(pf::KeyCode key) {
        if (GetParam() == Hand::KEYBOARD) {
            driver->pressKey(key);
            return;
        }
        const GamepadButton b = key == KeyCode::KEY_UP      ? GamepadButton::DPAD_UP
                                : key == KeyCode::KEY_DOWN  ? GamepadButton::DPAD_DOWN
                                : key == KeyCode::KEY_LEFT  ? GamepadButton::DPAD_LEFT
                                : key == KeyCode::KEY_RIGHT ? GamepadButton::DPAD_RIGHT
                                : key == KeyCode::KEY_BACK  ? GamepadButton::B
                                                            : GamepadButton::A;
        driver->pressPad(b);
    }
    /// Walks the focus with the arrows towards the named button, as a player looking at the mark would.
    void WalkTo(const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            pf::Widget* at = pf::Focus::getInstance().focused();
            ASSERT_NE(at, nullptr);
            if (at->getName() == name) return;
            const pf::Vec2 here = driver->centreOf(at), there = driver->centreOf(driver->find(name));
            const pf::Vec2 d = there - here;
            Press(std::fabs(d.y) > std::fabs(d.x) ? (d.y > 0 ? KeyCode::KEY_UP : KeyCode::KEY_DOWN)
                                                  : (d.x > 0 ? KeyCode::KEY_RIGHT : KeyCode::KEY_LEFT));
        }
        FAIL() << "the arrows never reach " << name;
    }
};

TEST_P(KeysRoundButtons, UpBringsTheFocusToTheRoundsButtonsAndAPressGivesTheArrowsBack) {
    Start();
    Launch(GetParam());
    driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    Press(KeyCode::KEY_UP);
    ASSERT_TRUE(pf::Focus::getInstance().isRequested());
    const pf::Vec2 paddle = driver->paddle();
    WalkTo("BtnShop");
    EXPECT_EQ(driver->paddle(), paddle) << "the arrows walk the buttons now";
    Press(KeyCode::KEY_ENTER);
    driver->run(0.5f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_STORE));
    EXPECT_TRUE(Data().bPause);
    EXPECT_FALSE(pf::Focus::getInstance().isRequested());
    Press(KeyCode::KEY_BACK);
    driver->run(0.5f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_STORE));
    EXPECT_FALSE(Data().bPause);
    HoldFor(GetParam(), 1, false, 5);
    EXPECT_GT(driver->paddle().x, paddle.x) << "the arrows play the paddle again";

    // Asked for and put away again with Back: the round is not paused by it.
    Press(KeyCode::KEY_UP);
    ASSERT_TRUE(pf::Focus::getInstance().isRequested());
    Press(KeyCode::KEY_BACK);
    EXPECT_FALSE(pf::Focus::getInstance().isRequested());
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PAUSE));
}

INSTANTIATE_TEST_SUITE_P(Hands, KeysRoundButtons, testing::Values(Hand::KEYBOARD, Hand::GAMEPAD),
                         [](const testing::TestParamInfo<Hand>& info) { return HandName(info.param); });

}  // namespace
