#pragma once
// Delivers touches and keys to listeners. Listeners with scene-graph priority
// follow their node's drawing order (drawn in front = asked first) and are
// asked only while their node is running; a node that dies takes them along.
#include <memory>
#include <vector>

#include "platform/input/Events.h"

namespace pf {

class EventDispatcher {
public:
    static EventDispatcher& getInstance();

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener, Node* node);
    /// Fixed priorities: lower values are asked first, all before scene-graph listeners
    /// when negative and after them when positive.
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();

    // Fed by the application backend (and the test driver), in world coordinates.
    void dispatchTouchBegan(int id, Vec2 world);
    void dispatchTouchMoved(int id, Vec2 world);
    void dispatchTouchEnded(int id, Vec2 world);
    void dispatchTouchCancelled(int id);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

private:
    EventDispatcher() = default;
    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::vector<Touch> touches_;
    uint64_t counter_ = 0;
};

}  // namespace pf
