#pragma once
// Touch and key events and their listeners. One finger is followed at a time
// by most screens; the mouse, or the first finger on a touch screen, is touch
// id 0. Keys arrive as the game's own key codes: keyboards and gamepads are
// translated into them.
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"

namespace pf {

class Node;

class Touch {
public:
    Touch(int id, Vec2 world) : id_(id), location_(world), previous_(world), start_(world) {}
    int getId() const { return id_; }
    /// World position (design units).
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 world) {
        previous_ = location_;
        location_ = world;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

class Event {
public:
    /// Stops the event from reaching listeners after this one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

enum class KeyCode {
    KEY_NONE,
    KEY_BACK,  // Escape, Backspace and the Android back key
    KEY_ENTER,
    KEY_SPACE,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_UP,
    KEY_DOWN,
    KEY_TAB,      // Tab: the next button
    KEY_BACKTAB,  // Shift+Tab: the previous button
    KEY_PAUSE,    // P, and a gamepad's Start
    KEY_OTHER,
};

/// How far one notch of a mouse wheel scrolls a list, in design units.
constexpr float kScrollPerNotch = 96.f;

/// One touch or key event as fed to the dispatcher from outside (a backend,
/// the test driver, a replay).
struct InputEvent {
    enum class Kind {
        TOUCH_BEGAN,
        TOUCH_MOVED,
        TOUCH_ENDED,
        TOUCH_CANCELLED,
        KEY_PRESSED,
        KEY_RELEASED,
        SCROLL
    };
    InputEvent(Kind k = Kind::TOUCH_BEGAN, int touchId = 0, Vec2 world = {},
               KeyCode keyCode = KeyCode::KEY_NONE, Vec2 scrollDrag = {})
        : kind(k), id(touchId), location(world), key(keyCode), drag(scrollDrag) {}
    Kind kind = Kind::TOUCH_BEGAN;
    int id = 0;     // touch id
    Vec2 location;  // world position (design units); unused by cancels and keys
    KeyCode key = KeyCode::KEY_NONE;
    Vec2 drag;  // a scroll: the drag it stands for, in design units (y up)
};

class EventListener {
public:
    virtual ~EventListener() = default;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool removed_ = false;
    bool sceneGraph_ = false;
    std::weak_ptr<Node> node_;
    Node* nodeRaw_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t added_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    /// Return true to claim the touch: only then do moved/ended/cancelled come.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    /// A wheel or touchpad scroll at a world point, as the drag (design units, y up)
    /// that would move a list the same way; true takes it. Without a handler a
    /// swallowing listener stops the scroll (a dialog's cover), another lets it pass.
    std::function<bool(Vec2 world, Vec2 drag, Event*)> onScroll;
    /// A claimed touch is not offered to listeners further back.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::vector<int> claimed_;  // touch ids this listener claimed
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace pf
