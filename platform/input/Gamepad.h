#pragma once
// A gamepad plays as keys: the d-pad and the left stick are the arrows, A is
// Enter, B is Back and Start is pause. Every controller (an SDL game
// controller, a test's stand-in) is fed through here, so all of them play
// alike and a recorded run holds them as the keys they became.
#include <array>
#include <vector>

#include "platform/input/Events.h"

namespace pf {

enum class GamepadButton { A, B, X, Y, BACK, START, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT, OTHER };
enum class GamepadAxis { LEFT_X, LEFT_Y, OTHER };

class GamepadInput {
public:
    /// A stick pressed this far (of 1) is an arrow held; back under kReleaseAt it lets go.
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseAt = 0.3f;
    /// A held direction repeats after kRepeatDelay seconds, every kRepeatEvery seconds.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatEvery = 0.12f;

    /// The key a button plays as; KEY_NONE for the buttons the game leaves alone.
    static KeyCode keyOf(GamepadButton button);

    /// Pad ids are whatever the source numbers its controllers by.
    void connect(int pad);
    /// Unplugging lets go of everything the pad held.
    void disconnect(int pad);
    void buttonDown(int pad, GamepadButton button);
    void buttonUp(int pad, GamepadButton button);
    /// value from -1 (left, up) to 1 (right, down).
    void axis(int pad, GamepadAxis axis, float value);
    /// Repeats held directions; seconds since the last call.
    void update(float dt);
    /// Lets go of everything (the source closes).
    void releaseAll();
    int connectedCount() const { return static_cast<int>(pads_.size()); }

private:
    enum Hold { LEFT, RIGHT, UP, DOWN, ENTER, BACK, PAUSE, HOLDS };
    struct Pad {
        int id = 0;
        std::array<bool, HOLDS> buttons{};  // what its buttons hold
        std::array<bool, 4> stick{};        // the directions its stick holds
    };
    Pad* find(int pad);
    /// One more or one less holder of a key: the key goes down with the first, up with the last.
    void hold(int which, bool on);
    void setButton(Pad& pad, GamepadButton button, bool down);
    void setStick(Pad& pad, int negative, int positive, float value);

    std::vector<Pad> pads_;
    std::array<int, HOLDS> holders_{};
    std::array<float, 4> heldFor_{};  // seconds each direction has been held, for the repeat
};

}  // namespace pf
