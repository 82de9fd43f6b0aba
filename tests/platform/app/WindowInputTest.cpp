// SDL's input as the game gets it in a window: a touch screen's first finger
// is the one finger (a second waits, the mouse events SDL makes of touches are
// dropped), fingers map through the frame like the mouse, keys become the
// game's key codes, and a game controller plugged in (SDL's virtual one) plays
// as keys until it is pulled out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/app/SdlInput.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/KeyNames.h"

namespace {

using pf::KeyCode;
using pf::SdlInput;
using pf::Vec2;

// Returned as std::string so a sign can be joined in front of it and so EXPECT_EQ compares the
// text of two names, not their addresses.
std::string KeyName(KeyCode k) {
    return pf::keyName(k);
}

// Listeners on the shared dispatcher write what they hear into log as short texts. A test feeds
// SDL events to input, by hand or through Pump, and compares log with what the game should have
// heard.
class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();  // the window backend's, touch included
        pf::EventDispatcher& d = pf::EventDispatcher::getInstance();
        // The dispatcher is one object for the whole process, so a listener left by another test
        // would hear these events as well.
        d.removeAllEventListeners();
        auto touches = pf::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](pf::Touch* t, pf::Event*) {
            Note("began", t);
            return true;
        };
        touches->onTouchMoved = [this](pf::Touch* t, pf::Event*) { Note("moved", t); };
        touches->onTouchEnded = [this](pf::Touch* t, pf::Event*) { Note("ended", t); };
        d.addEventListenerWithFixedPriority(touches, 1);
        auto keys = pf::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, pf::Event*) { log.push_back("+" + KeyName(k)); };
        keys->onKeyReleased = [this](KeyCode k, pf::Event*) { log.push_back("-" + KeyName(k)); };
        d.addEventListenerWithFixedPriority(keys, 2);
        // A 450 x 800 frame whose world is the pixels halved, so a mapping shows.
        input.setPointerArea(pf::Size(450.f, 800.f), [](Vec2 p) { return Vec2(p.x * 0.5f, p.y * 0.5f); });
    }
    void TearDown() override {
        // Controllers are SDL's objects, so they are closed while SDL still runs. The listeners go
        // too, because their lambdas hold this fixture's address and the dispatcher outlives it.
        input.closeGamepads();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
        SDL_Quit();
    }
    // Writes phase, touch id and position, with the fractions cut off: a finger at 0.5 of the 450
    // pixel width is at 225, halved to 112.5, and is logged as 112.
    void Note(const char* phase, const pf::Touch* t) {
        const Vec2 at = t->getLocation();
        log.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " " +
                      std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)));
    }
    /// Hands SDL's queue to the input, as the window's poll does.
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e);
    }

    SdlInput input;
    // What the listeners heard, oldest first; it grows until a test clears it.
    std::vector<std::string> log;
};

// --- Fingers and the mouse --------------------------------------------------------

struct PointerStep {
    Uint32 type;
    int finger;         // finger id, or for the mouse 1 = a real mouse, 0 = one SDL made of a touch
    float x, y;         // fingers: normalised; mouse: pixels
    const char* heard;  // what the game hears, "" for nothing
};

// Starts from a zeroed event and fills only the union member that belongs to the type. The last
// branch serves both button down and button up.
SDL_Event Make(const PointerStep& s) {
    SDL_Event e{};
    e.type = s.type;
    if (s.type == SDL_FINGERDOWN || s.type == SDL_FINGERUP || s.type == SDL_FINGERMOTION) {
        // One touch device for all fingers, so only fingerId tells them apart.
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = s.finger;
        e.tfinger.x = s.x;
        e.tfinger.y = s.y;
    } else if (s.type == SDL_MOUSEMOTION) {
        // SDL_TOUCH_MOUSEID is how SDL marks a mouse event it made from a touch; any other id
        // stands for a real mouse.
        e.motion.which = s.finger ? 0 : SDL_TOUCH_MOUSEID;
        e.motion.x = static_cast<Sint32>(s.x);
        e.motion.y = static_cast<Sint32>(s.y);
    } else {
        e.button.which = s.finger ? 0 : SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(s.x);
        e.button.y = static_cast<Sint32>(s.y);
    }
    return e;
}

// All steps go through the same input, so their order matters: whichever pointer goes down first
// holds the touch until it is released, and what others do meanwhile is not heard, their release
// included. The logged id stays 0 for either finger or mouse.
TEST_F(WindowInputTest, OneFingerIsTheFingerAndTheMouseWaitsForIt) {
    const std::vector<PointerStep> steps = {
        {SDL_FINGERDOWN, 1, 0.5f, 0.25f, "began 0 112,100"},  // 225 x 200 pixels, halved
        {SDL_MOUSEBUTTONDOWN, 0, 225.f, 200.f, ""},           // SDL's copy of that touch
        {SDL_FINGERDOWN, 2, 0.1f, 0.1f, ""},                  // a second finger waits
        {SDL_FINGERMOTION, 2, 0.2f, 0.2f, ""},
        {SDL_MOUSEBUTTONDOWN, 1, 10.f, 10.f, ""},  // the mouse too
        {SDL_FINGERMOTION, 1, 1.f, 1.f, "moved 0 225,400"},
        {SDL_MOUSEMOTION, 0, 450.f, 800.f, ""},
        {SDL_FINGERUP, 2, 0.2f, 0.2f, ""},
        {SDL_FINGERUP, 1, 1.f, 1.f, "ended 0 225,400"},
        {SDL_MOUSEBUTTONUP, 0, 450.f, 800.f, ""},
        {SDL_MOUSEBUTTONUP, 1, 10.f, 10.f, ""},  // its press was never taken
        {SDL_MOUSEBUTTONDOWN, 1, 40.f, 60.f, "began 0 20,30"},
        {SDL_FINGERDOWN, 3, 0.5f, 0.5f, ""},  // now the mouse is the finger
        {SDL_MOUSEMOTION, 1, 80.f, 60.f, "moved 0 40,30"},
        {SDL_MOUSEBUTTONUP, 1, 80.f, 60.f, "ended 0 40,30"},
        {SDL_FINGERUP, 3, 0.5f, 0.5f, ""},
        {SDL_FINGERDOWN, 4, 0.f, 0.f, "began 0 0,0"},  // a fresh finger is the finger again
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Cleared for each step, so an extra event fails at the step that caused it.
        log.clear();
        SDL_Event e = Make(steps[i]);
        input.handle(e);
        const std::string want = steps[i].heard;
        // A silent step must leave the log empty, which is not the same as a log holding one empty
        // string.
        EXPECT_EQ(log, want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want})
            << "step " << i;
    }
}

// --- Keys ---------------------------------------------------------------------

struct KeyCase {
    SDL_Keycode sym;
    Uint16 mods;
    const char* key;
};

// Takes the fixture's SetUp and TearDown along with the parameter, though the mapping is a static
// call and sends no event.
class WindowKeys : public WindowInputTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeys, BecomeTheGamesKeys) {
    EXPECT_EQ(KeyName(SdlInput::mapKey(GetParam().sym, GetParam().mods)), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Map, WindowKeys,
                         testing::Values(KeyCase{SDLK_ESCAPE, 0, "back"}, KeyCase{SDLK_BACKSPACE, 0, "back"},
                                         KeyCase{SDLK_AC_BACK, 0, "back"}, KeyCase{SDLK_RETURN, 0, "enter"},
                                         KeyCase{SDLK_KP_ENTER, 0, "enter"}, KeyCase{SDLK_SPACE, 0, "space"},
                                         KeyCase{SDLK_LEFT, 0, "left"}, KeyCase{SDLK_a, 0, "left"},
                                         KeyCase{SDLK_RIGHT, 0, "right"}, KeyCase{SDLK_d, 0, "right"},
                                         KeyCase{SDLK_UP, 0, "up"}, KeyCase{SDLK_DOWN, 0, "down"},
                                         KeyCase{SDLK_TAB, 0, "tab"},
                                         KeyCase{SDLK_TAB, KMOD_LSHIFT, "backtab"},
                                         KeyCase{SDLK_p, 0, "pause"}, KeyCase{SDLK_PAUSE, 0, "pause"},
                                         KeyCase{SDLK_w, 0, "other"}, KeyCase{SDLK_F1, 0, "other"}));

// Each key goes down, repeats twice and comes up. Down and tab are heard as three presses and a
// release, four entries each; enter, space and pause as one press and a release.
TEST_F(WindowInputTest, HeldArrowsRepeatAndOtherHeldKeysActOnce) {
    for (SDL_Keycode sym : {SDLK_DOWN, SDLK_TAB, SDLK_RETURN, SDLK_SPACE, SDLK_p}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        input.handle(e);
        // SDL reports a held key as further SDL_KEYDOWN events with repeat set; the first press
        // has 0 from the zeroed event.
        e.key.repeat = 1;
        input.handle(e);
        input.handle(e);
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        input.handle(e);
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"+down", "+down", "+down", "-down", "+tab", "+tab", "+tab", "-tab",
                                        "+enter", "-enter", "+space", "-space", "+pause", "-pause"}));
}

// --- A game controller --------------------------------------------------------

TEST_F(WindowInputTest, AControllerPluggedInPlaysAsKeysUntilItIsPulledOut) {
    // Opened before any controller is attached, so the plugging in reaches the input as an event
    // through Pump.
    ASSERT_TRUE(input.openGamepads()) << SDL_GetError();
    // Axis and button counts are the ends of SDL's controller enums, so their values serve
    // directly as indices below. No hats are needed: the d-pad is four of the buttons.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(input.gamepadCount(), 1) << "opened when it was plugged in";
    // SDL finds a joystick by instance id only once it has been opened, so this relies on the
    // input having opened it during Pump. The pointer is borrowed and not closed here.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);
    // Setting a virtual button only stores its state; the update turns the change into an event
    // and Pump delivers it. Press and release need an update each, or the change between them
    // would go unseen.
    auto press = [&](SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick, b, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_GameControllerUpdate();
        Pump();
    };
    press(SDL_CONTROLLER_BUTTON_A, true);
    press(SDL_CONTROLLER_BUTTON_A, false);
    press(SDL_CONTROLLER_BUTTON_B, true);
    press(SDL_CONTROLLER_BUTTON_B, false);
    press(SDL_CONTROLLER_BUTTON_START, true);
    press(SDL_CONTROLLER_BUTTON_START, false);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    // Axes run from -32768 to 32767, so this is the stick pushed almost fully left. It is not let
    // go, which is why the list below ends in "+left" without a release.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -30000);
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"+enter", "-enter", "+back", "-back", "+pause", "-pause", "+up",
                                             "-up", "+left"}));
    // Emptied so that only what the unplugging causes is compared.
    log.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    Pump();
    EXPECT_EQ(input.gamepadCount(), 0);
    // No event for the stick's return is sent by the test, so the release has to come from the
    // input when the controller goes; without it the game would keep left held.
    EXPECT_EQ(log, (std::vector<std::string>{"-left"})) << "pulled out while the stick was held";
}

}  // namespace
