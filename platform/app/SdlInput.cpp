/*
 * Turns SDL events into calls on the shared EventDispatcher and on gamepad_. Keys go through
 * mapKey; mouse and finger events compete for pointer_, and whichever takes it is reported as
 * touch 0 until its own release frees it. Controller events pass through gamepad_, under the
 * instance ID that openController registered. Positions are converted by the function given to
 * setPointerArea, which has to be set again when the window's size changes.
 */
#include "platform/app/SdlInput.h"

#include <algorithm>

#include "platform/input/EventDispatcher.h"

namespace pf {
namespace {

// Buttons not listed, such as the shoulders, are still passed on, all as OTHER.
GamepadButton ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::BACK;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::START;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DPAD_RIGHT;
        default:
            return GamepadButton::OTHER;
    }
}

// Only the left stick is told apart; the right stick and the triggers become OTHER.
GamepadAxis AxisOf(Uint8 a) {
    if (a == SDL_CONTROLLER_AXIS_LEFTX) return GamepadAxis::LEFT_X;
    if (a == SDL_CONTROLLER_AXIS_LEFTY) return GamepadAxis::LEFT_Y;
    return GamepadAxis::OTHER;
}

// A touchpad's fingers also move the mouse pointer: only a screen's fingers are fingers.
bool IsScreenFinger(SDL_TouchID touch) {
    // Only the two indirect kinds are refused, so a device whose type SDL cannot tell counts as a
    // screen.
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch);
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

bool IsNavigation(KeyCode key) {
    return key == KeyCode::KEY_LEFT || key == KeyCode::KEY_RIGHT || key == KeyCode::KEY_UP ||
           key == KeyCode::KEY_DOWN || key == KeyCode::KEY_TAB || key == KeyCode::KEY_BACKTAB;
}

}  // namespace

SdlInput::~SdlInput() {
    closeGamepads();
}

KeyCode SdlInput::mapKey(SDL_Keycode key, Uint16 mods) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_LEFT:
        case SDLK_a:
            return KeyCode::KEY_LEFT;
        case SDLK_RIGHT:
        case SDLK_d:
            return KeyCode::KEY_RIGHT;
        case SDLK_UP:
            return KeyCode::KEY_UP;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN;
        case SDLK_TAB:
            // SDL reports Shift+Tab as the plain Tab key, so only the modifiers tell the two
            // directions apart.
            return (mods & KMOD_SHIFT) ? KeyCode::KEY_BACKTAB : KeyCode::KEY_TAB;
        case SDLK_p:
        case SDLK_PAUSE:
            return KeyCode::KEY_PAUSE;
        default:
            return KeyCode::KEY_OTHER;
    }
}

// Fingers arrive as fractions of area: on a 400 by 800 area, (0.5, 0.25) becomes the point (200,
// 200) before toWorld sees it. Without a toWorld, points pass through unchanged.
void SdlInput::setPointerArea(Size area, ToWorld toWorld) {
    area_ = area;
    toWorld_ = std::move(toWorld);
}

bool SdlInput::openGamepads() {
    // SDL counts subsystem starts, so a repeated call must not start it again: closeGamepads quits
    // it just once.
    if (gamepadsOpen_) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    gamepadsOpen_ = true;
    // Those plugged in already also arrive as added devices; opening twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
    return true;
}

void SdlInput::openController(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left alone.
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as devices come and go. The instance ID stays the same while the
    // device is connected, and button and axis events carry it, so it serves as the key here.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
        controllers_.push_back(c);
        // Connected only once SDL has opened it, so a failed open adds no gamepad.
        gamepad_.connect(static_cast<int>(id));
    }
}

void SdlInput::closeGamepads() {
    // No button-up events will come from closed controllers, so held keys are let go here first.
    gamepad_.releaseAll();
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    // The controllers are closed before their subsystem, which is quit only if openGamepads
    // started it.
    if (gamepadsOpen_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gamepadsOpen_ = false;
}

// True means the event's type belongs to input, even when the event itself is ignored, as a right
// click is.
bool SdlInput::handle(const SDL_Event& e) {
    EventDispatcher& input = EventDispatcher::getInstance();
    switch (e.type) {
        case SDL_KEYDOWN: {
            const KeyCode key = mapKey(e.key.keysym.sym, e.key.keysym.mod);
            // Held arrows and Tab walk the focus; other keys act once.
            if (!e.key.repeat || IsNavigation(key)) input.dispatchKeyPressed(key);
            return true;
        }
        case SDL_KEYUP:
            input.dispatchKeyReleased(mapKey(e.key.keysym.sym, e.key.keysym.mod));
            return true;
        // SDL makes mouse events of a screen's touches too; the fingers below are those.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return true;
            // While a finger is down, a mouse press is ignored, so touch 0 never begins twice.
            if (pointer_ != Pointer::NONE) return true;
            pointer_ = Pointer::MOUSE;
            input.dispatchTouchBegan(0,
                                     world(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button's press is being followed; hovering sends
            // nothing.
            if (pointer_ == Pointer::MOUSE && e.motion.which != SDL_TOUCH_MOUSEID)
                input.dispatchTouchMoved(
                    0, world(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) return true;
            // A release whose press was ignored must not end the touch a finger holds.
            if (pointer_ != Pointer::MOUSE) return true;
            pointer_ = Pointer::NONE;
            input.dispatchTouchEnded(0,
                                     world(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return true;
        case SDL_FINGERDOWN:
            // One finger is the finger: a second is ignored while the first is down.
            if (pointer_ != Pointer::NONE || !IsScreenFinger(e.tfinger.touchId)) return true;
            pointer_ = Pointer::FINGER;
            // The ID is kept to tell this finger's later moves and lift from those of another
            // finger.
            finger_ = e.tfinger.fingerId;
            input.dispatchTouchBegan(0, fingerWorld(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERMOTION:
            if (pointer_ == Pointer::FINGER && e.tfinger.fingerId == finger_)
                input.dispatchTouchMoved(0, fingerWorld(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_FINGERUP:
            // A second finger lifting leaves the first one's touch going.
            if (pointer_ != Pointer::FINGER || e.tfinger.fingerId != finger_) return true;
            pointer_ = Pointer::NONE;
            input.dispatchTouchEnded(0, fingerWorld(e.tfinger.x, e.tfinger.y));
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one, below, it is the
            // instance ID. Before openGamepads succeeds, added devices are ignored.
            if (gamepadsOpen_) openController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            const SDL_JoystickID id = e.cdevice.which;
            auto it = std::find_if(controllers_.begin(), controllers_.end(), [id](SDL_GameController* c) {
                return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
            });
            // A device that was never opened is not in the list, so there may be nothing to close.
            if (it != controllers_.end()) {
                SDL_GameControllerClose(*it);
                controllers_.erase(it);
            }
            gamepad_.disconnect(static_cast<int>(id));
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            gamepad_.buttonDown(static_cast<int>(e.cbutton.which), ButtonOf(e.cbutton.button));
            return true;
        case SDL_CONTROLLERBUTTONUP:
            gamepad_.buttonUp(static_cast<int>(e.cbutton.which), ButtonOf(e.cbutton.button));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis values run from -32768 to 32767: 32767 gives 1, and the far negative end
            // falls just below -1.
            gamepad_.axis(static_cast<int>(e.caxis.which), AxisOf(e.caxis.axis),
                          static_cast<float>(e.caxis.value) / 32767.f);
            return true;
        default:
            return false;
    }
}

}  // namespace pf
