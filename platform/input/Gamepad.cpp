/*
 * Turns the buttons and left sticks of several gamepads into the key events a keyboard would give.
 * Each pad remembers which buttons and stick directions it holds, while holders_ counts, per key,
 * how many of these hold it across all pads. Changes pass through hold, which sends a press for
 * the first holder and a release for the last. update, called with the time since the last frame,
 * repeats the direction keys that stay held.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>

#include "platform/input/EventDispatcher.h"

namespace pf {
namespace {

// The position in this table is the hold index used throughout. The four directions must come
// first, in the order of LEFT, RIGHT, UP and DOWN, because stick sides, heldFor_ and the repeats
// use indices 0 to 3.
constexpr KeyCode kHoldKeys[] = {KeyCode::KEY_LEFT,  KeyCode::KEY_RIGHT, KeyCode::KEY_UP,   KeyCode::KEY_DOWN,
                                 KeyCode::KEY_ENTER, KeyCode::KEY_BACK,  KeyCode::KEY_PAUSE};

}  // namespace

KeyCode GamepadInput::keyOf(GamepadButton button) {
    switch (button) {
        case GamepadButton::A:
            return KeyCode::KEY_ENTER;
        case GamepadButton::B:
            return KeyCode::KEY_BACK;
        case GamepadButton::START:
            return KeyCode::KEY_PAUSE;
        case GamepadButton::DPAD_LEFT:
            return KeyCode::KEY_LEFT;
        case GamepadButton::DPAD_RIGHT:
            return KeyCode::KEY_RIGHT;
        case GamepadButton::DPAD_UP:
            return KeyCode::KEY_UP;
        case GamepadButton::DPAD_DOWN:
            return KeyCode::KEY_DOWN;
        default:
            return KeyCode::KEY_NONE;
    }
}

GamepadInput::Pad* GamepadInput::find(int pad) {
    for (Pad& p : pads_)
        if (p.id == pad) return &p;
    return nullptr;
}

void GamepadInput::connect(int pad) {
    if (find(pad)) return;
    Pad p;
    p.id = pad;
    pads_.push_back(p);
}

// Gives back the pad's holds before forgetting it, or its keys would stay pressed for good. A
// direction held by both button and stick was counted twice and is given back twice.
void GamepadInput::disconnect(int pad) {
    Pad* p = find(pad);
    if (!p) return;
    for (int i = 0; i < HOLDS; ++i)
        if (p->buttons[static_cast<size_t>(i)]) hold(i, false);
    for (int i = 0; i < 4; ++i)
        if (p->stick[static_cast<size_t>(i)]) hold(i, false);
    pads_.erase(pads_.begin() + (p - pads_.data()));
}

void GamepadInput::releaseAll() {
    while (!pads_.empty()) disconnect(pads_.back().id);
}

// Example: the pad's left button takes the count from 0 to 1 and sends a press; the stick pushed
// left makes it 2 and sends nothing. Letting go of one leaves 1, still silent, and letting go of
// the other sends the release.
void GamepadInput::hold(int which, bool on) {
    int& n = holders_[static_cast<size_t>(which)];
    const KeyCode key = kHoldKeys[which];
    if (on) {
        if (n++ == 0) {
            // Restarts the repeat delay only for the first holder; a second one joining does not
            // disturb the rhythm.
            if (which < 4) heldFor_[static_cast<size_t>(which)] = 0.f;
            EventDispatcher::getInstance().dispatchKeyPressed(key);
        }
    } else if (n > 0 && --n == 0) {
        EventDispatcher::getInstance().dispatchKeyReleased(key);
    }
}

void GamepadInput::setButton(Pad& pad, GamepadButton button, bool down) {
    const KeyCode key = keyOf(button);
    const auto* at = std::find(std::begin(kHoldKeys), std::end(kHoldKeys), key);
    // Buttons without a key give KEY_NONE, which is not in the table, and end here.
    if (at == std::end(kHoldKeys)) return;
    const int which = static_cast<int>(at - std::begin(kHoldKeys));
    bool& held = pad.buttons[static_cast<size_t>(which)];
    // A repeated report of the same state must not count as another holder.
    if (held == down) return;
    held = down;
    hold(which, down);
}

void GamepadInput::buttonDown(int pad, GamepadButton button) {
    connect(pad);  // a pad that was there before we listened
    // Looked up after connect, since adding a pad may move the others in memory.
    setButton(*find(pad), button, true);
}

void GamepadInput::buttonUp(int pad, GamepadButton button) {
    if (Pad* p = find(pad)) setButton(*p, button, false);
}

void GamepadInput::setStick(Pad& pad, int negative, int positive, float value) {
    // Hysteresis: a stick resting near the threshold does not chatter.
    bool now[2];
    for (int i = 0; i < 2; ++i) {
        // Measures the push towards each side: a value of -0.8 is 0.8 along the negative side and
        // -0.8 along the positive one.
        const float along = i == 0 ? -value : value;
        const bool held = pad.stick[static_cast<size_t>(i == 0 ? negative : positive)];
        now[i] = held ? along > kReleaseAt : along >= kPressAt;
    }
    // Lets go first: a stick flung across never holds both ways at once.
    for (bool pressing : {false, true}) {
        for (int i = 0; i < 2; ++i) {
            const int side = i == 0 ? negative : positive;
            bool& held = pad.stick[static_cast<size_t>(side)];
            if (now[i] == held || now[i] != pressing) continue;
            held = now[i];
            hold(side, now[i]);
        }
    }
}

void GamepadInput::axis(int pad, GamepadAxis axis, float value) {
    // Leaves before connect, so an axis that is not used does not register a pad.
    if (axis == GamepadAxis::OTHER) return;
    connect(pad);
    Pad& p = *find(pad);
    value = std::clamp(value, -1.f, 1.f);
    if (axis == GamepadAxis::LEFT_X)
        setStick(p, LEFT, RIGHT, value);
    else
        setStick(p, UP, DOWN, value);
}

void GamepadInput::update(float dt) {
    // Repeats due by a held time: one when the delay is over, then one per interval.
    auto repeats = [](float t) {
        // With a delay D and an interval E, a time just under D gives 0, D gives 1 and D + 2.5 E
        // gives 3.
        return t < kRepeatDelay ? 0 : 1 + static_cast<int>((t - kRepeatDelay) / kRepeatEvery);
    };
    for (int i = 0; i < 4; ++i) {
        if (holders_[static_cast<size_t>(i)] == 0) continue;
        float& t = heldFor_[static_cast<size_t>(i)];
        const int before = repeats(t);
        // The time advances in full even when several repeats fall due in one frame; those beyond
        // the first are dropped, not made up later.
        t += dt;
        // At most one per frame: a long frame does not flood the focus.
        if (repeats(t) > before) EventDispatcher::getInstance().dispatchKeyPressed(kHoldKeys[i]);
    }
}

}  // namespace pf
