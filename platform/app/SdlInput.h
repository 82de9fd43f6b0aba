#pragma once
// SDL's input as the game's: keys as key codes, the mouse and a touch screen's
// first finger as the one finger (touch id 0), game controllers (plugged in
// before or during the run) as keys through GamepadInput. Only the window
// backend and its tests include this header.
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/input/Events.h"
#include "platform/input/Gamepad.h"

namespace pf {

class SdlInput {
public:
    /// Maps a point in the mouse's coordinates (SDL's, after its own frame mapping)
    /// to the world. Fingers arrive normalised over that same area, of size area.
    using ToWorld = std::function<Vec2(Vec2 pointer)>;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void setPointerArea(Size area, ToWorld toWorld);
    /// Starts SDL's game controller support and opens the controllers present;
    /// false (no gamepads, the rest works) when SDL cannot.
    bool openGamepads();
    /// Closes every controller and lets go of what they held.
    void closeGamepads();
    /// Feeds one event to the dispatcher; false when it is no input event of ours.
    bool handle(const SDL_Event& e);
    /// Per frame: held gamepad directions repeat.
    void update(float dt) { gamepad_.update(dt); }
    /// The game's key for an SDL key (Escape, Backspace and AC Back are Back).
    static KeyCode mapKey(SDL_Keycode key, Uint16 mods);
    int gamepadCount() const { return gamepad_.connectedCount(); }

private:
    enum class Pointer { NONE, MOUSE, FINGER };
    Vec2 world(float x, float y) const { return toWorld_ ? toWorld_(Vec2(x, y)) : Vec2(x, y); }
    Vec2 fingerWorld(float nx, float ny) const { return world(nx * area_.width, ny * area_.height); }
    void openController(int deviceIndex);

    Size area_;
    ToWorld toWorld_;
    // Single touch: the mouse or one finger is followed until it lifts; the rest wait.
    Pointer pointer_ = Pointer::NONE;
    SDL_FingerID finger_ = 0;
    GamepadInput gamepad_;
    std::vector<SDL_GameController*> controllers_;
    bool gamepadsOpen_ = false;
};

}  // namespace pf
