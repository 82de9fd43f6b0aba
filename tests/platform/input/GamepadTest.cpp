// A gamepad plays as keys: which key each button and stick direction becomes,
// that a key goes down with its first holder and up with its last, that the
// stick does not chatter near its threshold, that unplugging lets go, and
// that a held direction repeats at the set pace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/EventDispatcher.h"
#include "platform/input/Gamepad.h"
#include "platform/input/KeyNames.h"

using namespace pf;

namespace {

std::string Name(KeyCode key) {
    return keyName(key);
}

// Each test gets its own pad and an empty log. A listener on the shared dispatcher writes a press
// as "+name" and a release as "-name", so comparing the log checks the order and number of key
// events as well as the keys.
class GamepadTest : public testing::Test {
protected:
    void SetUp() override {
        // The dispatcher is a singleton that outlives a test, so leftover listeners are dropped
        // before this one is added.
        EventDispatcher::getInstance().removeAllEventListeners();
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("+" + Name(k)); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("-" + Name(k)); };
        EventDispatcher::getInstance().addEventListenerWithFixedPriority(keys, 1);
    }
    // The listener captures this fixture, so it has to go before the fixture does; a later key
    // event would otherwise write to a destroyed log.
    void TearDown() override { EventDispatcher::getInstance().removeAllEventListeners(); }

    GamepadInput pad;
    std::vector<std::string> log;
};

struct ButtonCase {
    GamepadButton button;
    const char* key;  // empty: the game leaves it alone
};

class GamepadButtons : public GamepadTest, public testing::WithParamInterface<ButtonCase> {};

// The log is read only after both events, so a mapped button must give exactly one press and then
// one release, and an unmapped one nothing at all.
TEST_P(GamepadButtons, PlayAsTheirKey) {
    pad.buttonDown(0, GetParam().button);
    pad.buttonUp(0, GetParam().button);
    const std::string key = GetParam().key;
    if (key.empty())
        EXPECT_TRUE(log.empty());
    else
        EXPECT_EQ(log, (std::vector<std::string>{"+" + key, "-" + key}));
}

INSTANTIATE_TEST_SUITE_P(
    Map, GamepadButtons,
    testing::Values(ButtonCase{GamepadButton::A, "enter"}, ButtonCase{GamepadButton::B, "back"},
                    ButtonCase{GamepadButton::START, "pause"}, ButtonCase{GamepadButton::DPAD_LEFT, "left"},
                    ButtonCase{GamepadButton::DPAD_RIGHT, "right"}, ButtonCase{GamepadButton::DPAD_UP, "up"},
                    ButtonCase{GamepadButton::DPAD_DOWN, "down"}, ButtonCase{GamepadButton::X, ""},
                    ButtonCase{GamepadButton::Y, ""}, ButtonCase{GamepadButton::BACK, ""}));

struct StickCase {
    const char* what;
    GamepadAxis axis;
    std::vector<float> values;  // one after another
    std::vector<std::string> keys;
};

class GamepadStick : public GamepadTest, public testing::WithParamInterface<StickCase> {};

TEST_P(GamepadStick, HoldsArrowsWithoutChatter) {
    // The values go to the same pad in turn, so each is judged against the state the one before it
    // left.
    for (float v : GetParam().values) pad.axis(0, GetParam().axis, v);
    EXPECT_EQ(log, GetParam().keys) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Axes, GamepadStick,
    testing::Values(
        StickCase{"a push right and back", GamepadAxis::LEFT_X, {0.f, 0.8f, 0.f}, {"+right", "-right"}},
        StickCase{"a push left", GamepadAxis::LEFT_X, {-0.6f, -0.1f}, {"+left", "-left"}},
        StickCase{"up is negative on a stick", GamepadAxis::LEFT_Y, {-0.9f, 0.f}, {"+up", "-up"}},
        StickCase{"down", GamepadAxis::LEFT_Y, {0.7f, 0.2f}, {"+down", "-down"}},
        StickCase{"wobbling about the threshold",
                  GamepadAxis::LEFT_X,
                  {0.5f, 0.45f, 0.52f, 0.35f, 0.55f},
                  {"+right"}},
        StickCase{"under the threshold", GamepadAxis::LEFT_X, {0.3f, 0.49f, 0.2f}, {}},
        StickCase{"straight across", GamepadAxis::LEFT_X, {0.9f, -0.9f}, {"+right", "-right", "+left"}},
        StickCase{"the right stick", GamepadAxis::OTHER, {1.f, -1.f}, {}}),
    [](const testing::TestParamInfo<StickCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
        // names must be unique within the suite. Only spaces are replaced here, so a new
        // description must not contain other punctuation.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// Left has three holders here: the D-pad and stick of pad 0 and the D-pad of pad 1. The second and
// third add no press, and the first two to let go add no release.
TEST_F(GamepadTest, AKeyHeldTwiceGoesUpWithItsLastHolder) {
    pad.buttonDown(0, GamepadButton::DPAD_LEFT);
    pad.axis(0, GamepadAxis::LEFT_X, -1.f);
    pad.buttonDown(1, GamepadButton::DPAD_LEFT);  // a second pad
    pad.buttonUp(0, GamepadButton::DPAD_LEFT);
    pad.axis(0, GamepadAxis::LEFT_X, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"+left"})) << "the second pad still holds it";
    pad.buttonUp(1, GamepadButton::DPAD_LEFT);
    EXPECT_EQ(log, (std::vector<std::string>{"+left", "-left"}));
}

TEST_F(GamepadTest, UnpluggingLetsGoOfWhatThePadHeld) {
    pad.connect(3);
    EXPECT_EQ(pad.connectedCount(), 1);
    pad.buttonDown(3, GamepadButton::A);
    pad.axis(3, GamepadAxis::LEFT_Y, 1.f);
    // Disconnecting must release both the button's key and the stick's key, and the expected log
    // has them in the order they were pressed.
    pad.disconnect(3);
    EXPECT_EQ(pad.connectedCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"+enter", "+down", "-enter", "-down"}));
    // The key already went up with the disconnect, so this event must not add a second "-enter" to
    // the four entries.
    pad.buttonUp(3, GamepadButton::A);  // a late event of the gone pad
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(GamepadTest, AHeldDirectionRepeatsAfterADelayAtItsPace) {
    pad.buttonDown(0, GamepadButton::DPAD_DOWN);
    pad.buttonDown(0, GamepadButton::A);  // only directions repeat
    // Drops the two initial presses, so that from here on the log size is the number of repeats.
    log.clear();
    const float frame = 1.f / 60.f;
    int repeats = 0;
    // Negative means no repeat has been seen yet, which keeps later frames from overwriting the
    // first time.
    float firstAt = -1.f;
    for (int i = 1; i <= 63; ++i) {  // 1.05 s, clear of a repeat's due time
        pad.update(frame);
        // Time is known only to the frame in which the repeat showed up, hence the tolerance of
        // one frame in the check below.
        if (!log.empty() && firstAt < 0.f) firstAt = static_cast<float>(i) * frame;
        repeats = static_cast<int>(log.size());
    }
    EXPECT_NEAR(firstAt, GamepadInput::kRepeatDelay, frame);
    // The first repeat comes at the delay and the others follow at the pace. With a delay of 0.4 s
    // and a pace of 0.1 s, for example, 0.65 / 0.1 is cut to 6, which makes 7 in all.
    const int expected =
        1 + static_cast<int>((1.05f - GamepadInput::kRepeatDelay) / GamepadInput::kRepeatEvery);
    EXPECT_EQ(repeats, expected);
    // Repeats are further presses with no release between them, and the held A button must not
    // show up among them.
    for (const std::string& e : log) EXPECT_EQ(e, "+down");
    log.clear();
    pad.update(2.f);  // a long frame repeats once, not twenty times
    EXPECT_EQ(log.size(), 1u);
    pad.buttonUp(0, GamepadButton::DPAD_DOWN);
    // Removes the release just logged, so anything found after the next update is a stray repeat.
    log.clear();
    pad.update(1.f);
    EXPECT_TRUE(log.empty()) << "a released direction stops repeating";
}

}  // namespace
