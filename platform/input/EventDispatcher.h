#pragma once
// Delivers touches and keys to listeners. Listeners with scene-graph priority
// follow their node's drawing order (drawn in front = asked first) and are
// asked only while their node is running; a node that dies takes them along.
#include <functional>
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
    /// Touch ids currently down (began and not yet ended or cancelled).
    size_t getActiveTouchCount() const { return touches_.size(); }
    /// Listeners held: live ones and those of dead nodes not yet dropped.
    size_t getListenerCount() const { return listeners_.size(); }

    /// A node a began touch would be offered to, and whether its listener swallows.
    struct TouchTarget {
        Node* node = nullptr;
        bool swallows = false;
    };
    /// The nodes of the enabled scene-graph touch listeners on stage, in the order a
    /// began touch asks them (front to back). With refresh false the drawing order of
    /// the last visit is used (right after a frame was collected). Asks no listener.
    void touchTargets(std::vector<TouchTarget>& out, bool refresh = true);

    // Fed by the application backend (and the test driver), in world coordinates.
    // A began touch is offered front to back until a swallowing listener claims it;
    // moved, ended and cancelled go to the listeners that claimed it.
    void dispatchTouchBegan(int id, Vec2 world);
    void dispatchTouchMoved(int id, Vec2 world);
    void dispatchTouchEnded(int id, Vec2 world);
    void dispatchTouchCancelled(int id);
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);
    /// A wheel or touchpad scroll at a world point: offered to the touch listeners in
    /// the order a touch there would be (see EventListenerTouchOneByOne::onScroll).
    void dispatchScroll(Vec2 world, Vec2 drag);
    /// Any of the above, by kind.
    void dispatch(const InputEvent& event);

    /// Sees every event fed from outside before it is delivered (events that
    /// listeners dispatch themselves pass unseen); returning false drops it.
    /// Recording and replaying rounds use it. Empty = every event passes.
    using InputFilter = std::function<bool(const InputEvent&)>;
    void setInputFilter(InputFilter filter) { filter_ = std::move(filter); }

private:
    /// A listener ready to be asked, with its node held alive for the dispatch.
    struct Ranked {
        std::shared_ptr<EventListener> listener;
        std::shared_ptr<Node> node;
        int group = 0;  // 0 fixed negative, 1 scene graph, 2 fixed positive
    };
    /// Where one dispatch ranks its listeners; scratch serves the sort.
    struct RankBuffers {
        std::vector<Ranked> order;
        std::vector<Ranked> scratch;
    };
    EventDispatcher() = default;
    void add(const std::shared_ptr<EventListener>& listener);
    void markRemoved(EventListener& listener);
    void dropRemoved();
    void refreshDrawingOrder();
    /// The touch or key listeners in asking order (with claimedId, only the touch
    /// listeners that claimed that touch), in buffers kept for the current dispatch depth.
    std::vector<Ranked>& rank(bool touch, const int* claimedId);
    /// Whether an event from outside may be delivered (asks the filter).
    bool admit(const InputEvent& event) const;
    void touchBegan(int id, Vec2 world);
    void touchCancelled(int id);
    void deliverClaimed(int id, const Touch& touch, int phase);
    void deliverKey(KeyCode key, bool pressed);
    int findTouch(int id) const;
    /// Drops the listeners whose node died (outside a dispatch).
    void sweepDeadNodes();

    std::vector<std::shared_ptr<EventListener>> listeners_;
    std::vector<Touch> touches_;
    // Reused by every dispatch at the same depth: a drag moves every frame.
    std::vector<std::unique_ptr<RankBuffers>> rankBuffers_;
    uint64_t counter_ = 0;
    int dispatching_ = 0;  // nesting depth; the list is only compacted at 0
    bool dirty_ = false;   // some listener is marked removed
    size_t sweepAt_ = 64;  // list size at which listeners of dead nodes are swept
    InputFilter filter_;
};

}  // namespace pf
