/*
 * Ranks the registered listeners for a touch or key event and calls them in that order. The touch
 * and key dispatch methods ask the filter first; the delivery behind them raises dispatching_,
 * takes a list from rank and walks it instead of listeners_. Callbacks may therefore add, remove
 * or dispatch again: a removal during a dispatch just sets a mark, and dropRemoved compacts the
 * list once the depth is back at 0. A touch stays in touches_ from its beginning to its end or
 * cancel, while claimed_ in the listeners tells who receives the rest of it.
 */
#include "platform/input/EventDispatcher.h"

#include <algorithm>

#include "platform/core/Node.h"
#include "platform/core/detail/RemoveMarked.h"
#include "platform/core/detail/StableSort.h"

namespace pf {
namespace {
// The phases deliverClaimed tells apart. MOVED leaves the touch and its claims in place; the other
// two end it.
enum Phase { MOVED, ENDED, CANCELLED };
}  // namespace

EventDispatcher& EventDispatcher::getInstance() {
    static EventDispatcher dispatcher;
    return dispatcher;
}

// Shared tail of both registrations. A fresh added_ number puts the listener last among equals,
// even when it was removed during the running dispatch and still sits in its old slot; clearing
// removed_ then keeps dropRemoved from taking it.
void EventDispatcher::add(const std::shared_ptr<EventListener>& listener) {
    listener->removed_ = false;
    listener->added_ = ++counter_;
    // A listener removed during this dispatch may still be in the list.
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
    // A dispatch drops the listeners of dead nodes it meets; scenes built and left
    // with no touch in between would pile theirs up, so sweep once the list doubles.
    if (listeners_.size() >= sweepAt_) sweepDeadNodes();
}

// Marks first and compacts afterwards, so the loop never changes the list it walks. The next limit
// is twice what is left but at least 64: 100 survivors give 200, 14 survivors give 64.
void EventDispatcher::sweepDeadNodes() {
    for (auto& l : listeners_)
        if (l->sceneGraph_ && !l->removed_ && l->node_.expired()) markRemoved(*l);
    dropRemoved();
    sweepAt_ = std::max<size_t>(64, 2 * listeners_.size());
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                             Node* node) {
    // A listener still registered keeps its old node and priority; the call is ignored. One marked
    // removed may register again, even before the list was compacted.
    if (!listener || !node ||
        (!listener->removed_ &&
         std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()))
        return;
    listener->sceneGraph_ = true;
    // The node must already be owned by a shared_ptr. Otherwise node_ stays empty and the next
    // ranking treats the listener as one whose node died.
    listener->node_ = node->weak_from_this();
    listener->nodeRaw_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                        int priority) {
    if (!listener || (!listener->removed_ &&
                      std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()))
        return;
    listener->sceneGraph_ = false;
    // A listener that followed a node before must forget it, or the death or removal of that node
    // would still concern it.
    listener->node_.reset();
    listener->nodeRaw_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

// Leaves the list alone, so it may be called while listeners_ is being walked. Claims are dropped
// without calling onTouchCancelled, so a listener removed in mid-touch hears nothing more of that
// touch.
void EventDispatcher::markRemoved(EventListener& listener) {
    listener.removed_ = true;
    if (auto* t = dynamic_cast<EventListenerTouchOneByOne*>(&listener)) t->claimed_.clear();
    dirty_ = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    for (auto& l : listeners_) {
        if (l.get() == listener) markRemoved(*l);
    }
    dropRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    for (auto& l : listeners_) {
        // Compares the raw address because node_ is already expired when a node's destructor calls
        // this. nodeRaw_ is compared here, not dereferenced.
        if (l->sceneGraph_ && l->nodeRaw_ == node) markRemoved(*l);
    }
    dropRemoved();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) markRemoved(*l);
    dropRemoved();
}

void EventDispatcher::dropRemoved() {
    // Within a dispatch the marks wait; the outermost dispatch calls this again after lowering the
    // depth to 0.
    if (!dirty_ || dispatching_ > 0) return;
    // Cleared before the removal, so that a mark set by a destructor running during it is not
    // overwritten.
    dirty_ = false;
    // A listener's callbacks may hold the last reference to a node whose destructor removes listeners.
    detail::removeMarked(listeners_, [](const std::shared_ptr<EventListener>& l) { return l->removed_; });
}

// Visits each tree that holds a running listener node once, however many listeners it has. The
// draw list filled on the way is thrown away; what counts is the stamps the visit leaves on the
// nodes for rank to compare.
void EventDispatcher::refreshDrawingOrder() {
    // The ranking reads each node's stamps from the last visit; a headless run
    // may not have drawn since the tree changed, so visit the trees once now.
    std::vector<Node*> roots;
    for (const auto& l : listeners_) {
        if (l->removed_ || !l->sceneGraph_) continue;
        std::shared_ptr<Node> node = l->node_.lock();
        if (!node || !node->isRunning()) continue;
        Node* root = node->getRoot();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    DrawList scratch;
    for (Node* root : roots) {
        scratch.clear();
        root->visit(scratch, Transform::identity(), DrawState{});
    }
}

// Call it with dispatching_ already raised: depth 1 uses buffer 0, and depth 0 would index before
// the first. claimedId may be given only together with touch, since the claim test uses
// touchListener unchecked. The returned reference survives a nested dispatch because the buffers
// are held by pointer, so growing rankBuffers_ does not move them.
std::vector<EventDispatcher::Ranked>& EventDispatcher::rank(bool touch, const int* claimedId) {
    // One set of buffers per nesting depth: a callback may dispatch again while
    // the list of its own dispatch is still being walked.
    const size_t depth = static_cast<size_t>(dispatching_);
    while (rankBuffers_.size() < depth) rankBuffers_.push_back(std::make_unique<RankBuffers>());
    RankBuffers& buffers = *rankBuffers_[depth - 1];
    std::vector<Ranked>& out = buffers.order;
    out.clear();
    for (const auto& l : listeners_) {
        if (l->removed_) continue;
        auto* touchListener = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        bool isKey = dynamic_cast<EventListenerKeyboard*>(l.get()) != nullptr;
        if (touch ? !touchListener : !isKey) continue;
        Ranked r;
        if (l->sceneGraph_) {
            // The locked pointer moves into the ranked entry, so the node outlives the callbacks
            // even if one of them drops it from the scene.
            r.node = l->node_.lock();
            if (!r.node) {
                markRemoved(*l);  // its node died
                continue;
            }
            r.group = 1;
        } else {
            // Priority 0 counts as positive here and is asked after the scene-graph listeners.
            r.group = l->fixedPriority_ < 0 ? 0 : 2;
        }
        // Ranking only the claimants gives them the order they have among all listeners.
        if (claimedId && std::find(touchListener->claimed_.begin(), touchListener->claimed_.end(),
                                   *claimedId) == touchListener->claimed_.end())
            continue;
        r.listener = l;
        out.push_back(std::move(r));
    }
    detail::stableSortWithBuffer(out, buffers.scratch, [](const Ranked& a, const Ranked& b) {
        if (a.group != b.group) return a.group < b.group;
        const EventListener& la = *a.listener;
        const EventListener& lb = *b.listener;
        if (a.group == 1) {
            // Drawn in front is asked first: higher global z, then later in the drawing order.
            if (a.node->getLastGlobalZ() != b.node->getLastGlobalZ())
                return a.node->getLastGlobalZ() > b.node->getLastGlobalZ();
            if (a.node->getVisitOrder() != b.node->getVisitOrder())
                return a.node->getVisitOrder() > b.node->getVisitOrder();
        } else if (la.fixedPriority_ != lb.fixedPriority_) {
            return la.fixedPriority_ < lb.fixedPriority_;
        }
        // Equal so far: the one registered first is asked first. The numbers are unique, so no two
        // listeners tie.
        return la.added_ < lb.added_;
    });
    return out;
}

int EventDispatcher::findTouch(int id) const {
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].getId() == id) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Asked only while registered, enabled and (for scene-graph listeners) on stage.
bool askable(const EventListener& l, const Node* node, bool sceneGraph) {
    // Checked right before a listener is asked, not while ranking, so a callback that disables a
    // listener or takes its node off the stage affects the rest of the same event.
    return l.isEnabled() && (!sceneGraph || (node && node->isRunning()));
}
}  // namespace

bool EventDispatcher::admit(const InputEvent& event) const {
    // A depth above 0 means a listener's callback is dispatching, and such events bypass the
    // filter.
    return dispatching_ > 0 || !filter_ || filter_(event);
}

void EventDispatcher::touchTargets(std::vector<TouchTarget>& out, bool refresh) {
    out.clear();
    // No callback runs here, but rank needs a depth of at least 1 to pick its buffer, and the
    // raised depth keeps the list from being compacted meanwhile.
    ++dispatching_;
    if (refresh) refreshDrawingOrder();
    std::vector<Ranked>& order = rank(true, nullptr);
    for (const Ranked& r : order) {
        auto& l = static_cast<EventListenerTouchOneByOne&>(*r.listener);
        if (!l.sceneGraph_ || !askable(l, r.node.get(), true)) continue;
        // The pointers handed out do not keep their nodes alive; once order is cleared below, they
        // are valid only as long as someone else owns the nodes.
        out.push_back({r.node.get(), l.swallow_});
    }
    order.clear();
    --dispatching_;
    dropRemoved();
}

void EventDispatcher::dispatch(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::TOUCH_BEGAN:
            dispatchTouchBegan(e.id, e.location);
            break;
        case InputEvent::Kind::TOUCH_MOVED:
            dispatchTouchMoved(e.id, e.location);
            break;
        case InputEvent::Kind::TOUCH_ENDED:
            dispatchTouchEnded(e.id, e.location);
            break;
        case InputEvent::Kind::TOUCH_CANCELLED:
            dispatchTouchCancelled(e.id);
            break;
        case InputEvent::Kind::KEY_PRESSED:
            dispatchKeyPressed(e.key);
            break;
        case InputEvent::Kind::KEY_RELEASED:
            dispatchKeyReleased(e.key);
            break;
        case InputEvent::Kind::SCROLL:
            dispatchScroll(e.location, e.drag);
            break;
    }
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 world) {
    if (!admit({InputEvent::Kind::TOUCH_BEGAN, id, world, KeyCode::KEY_NONE})) return;
    touchBegan(id, world);
}

void EventDispatcher::touchBegan(int id, Vec2 world) {
    // Calls the inner cancel, not dispatchTouchCancelled, so the filter sees the began touch but
    // not the cancel that follows from it.
    if (findTouch(id) >= 0) touchCancelled(id);  // a lost end; the old touch must not linger
    touches_.emplace_back(id, world);
    // Callbacks get a copy, because one that begins or ends another touch may move the elements of
    // touches_.
    Touch touch(id, world);
    ++dispatching_;
    refreshDrawingOrder();
    std::vector<Ranked>& order = rank(true, nullptr);
    Event event;
    for (const Ranked& r : order) {
        auto& l = static_cast<EventListenerTouchOneByOne&>(*r.listener);
        if (l.removed_ || !askable(l, r.node.get(), l.sceneGraph_) || !l.onTouchBegan) continue;
        auto began = l.onTouchBegan;  // the callback may replace itself
        bool claimed = began(&touch, &event);
        // A listener that removed itself in the callback gets no claim: its claims were just
        // cleared, and a new one would still be there if it registered again later.
        if (claimed && !l.removed_) {
            l.claimed_.push_back(id);
            // A claimant that does not swallow lets the touch go on, so several listeners can
            // claim the same one and each receives its moves and end.
            if (l.swallow_) break;
        }
        if (event.isStopped()) break;
    }
    order.clear();  // the buffer is kept for the next dispatch, the nodes are not
    --dispatching_;
    dropRemoved();
}

// Ranks by the stamps of the last visit without refreshing them, unlike a began touch. The touch
// is copied first, since touchIn refers into touches_, which a callback may change.
void EventDispatcher::deliverClaimed(int id, const Touch& touchIn, int phase) {
    Touch touch = touchIn;
    ++dispatching_;
    std::vector<Ranked>& order = rank(true, &id);
    Event event;
    for (const Ranked& r : order) {
        auto& l = static_cast<EventListenerTouchOneByOne&>(*r.listener);
        // Asked again although rank has already filtered by claim: an earlier callback may have
        // ended this touch or removed this listener.
        if (l.removed_ || std::find(l.claimed_.begin(), l.claimed_.end(), id) == l.claimed_.end()) continue;
        if (!askable(l, r.node.get(), l.sceneGraph_)) continue;
        std::function<void(Touch*, Event*)> fn = phase == MOVED   ? l.onTouchMoved
                                                 : phase == ENDED ? l.onTouchEnded
                                                                  : l.onTouchCancelled;
        if (fn) fn(&touch, &event);
        if (event.isStopped()) break;
    }
    order.clear();
    if (phase != MOVED) {
        // Goes through the whole list rather than the ranked one, so listeners that were disabled,
        // off stage or cut off by stopPropagation lose the claim too. A leftover id would match
        // the next touch with the same number.
        for (auto& base : listeners_) {
            if (auto* l = dynamic_cast<EventListenerTouchOneByOne*>(base.get()))
                l->claimed_.erase(std::remove(l->claimed_.begin(), l->claimed_.end(), id), l->claimed_.end());
        }
        // Looked up anew, because touches begun or ended by callbacks may have shifted the index.
        // Until this point the touch still counts as active, so callbacks see it in
        // getActiveTouchCount.
        int i = findTouch(id);
        if (i >= 0) touches_.erase(touches_.begin() + i);
    }
    --dispatching_;
    dropRemoved();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 world) {
    if (!admit({InputEvent::Kind::TOUCH_MOVED, id, world, KeyCode::KEY_NONE})) return;
    int i = findTouch(id);
    // An unknown id is ignored: the touch never began here or is already over.
    if (i < 0) return;
    touches_[i].moveTo(world);
    deliverClaimed(id, touches_[i], MOVED);
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 world) {
    if (!admit({InputEvent::Kind::TOUCH_ENDED, id, world, KeyCode::KEY_NONE})) return;
    int i = findTouch(id);
    if (i < 0) return;
    // The end position counts as a last move, so onTouchEnded sees a delta from the previous
    // position.
    touches_[i].moveTo(world);
    deliverClaimed(id, touches_[i], ENDED);
}

void EventDispatcher::dispatchTouchCancelled(int id) {
    if (!admit({InputEvent::Kind::TOUCH_CANCELLED, id, Vec2(), KeyCode::KEY_NONE})) return;
    touchCancelled(id);
}

void EventDispatcher::touchCancelled(int id) {
    int i = findTouch(id);
    if (i < 0) return;
    // A cancel carries no position; the listeners see the last one the touch had.
    deliverClaimed(id, touches_[i], CANCELLED);
}

// Keys have no claims: press and release are ranked separately, and each goes to the listeners in
// turn until one stops it. A listener registered between the two can thus get a release without
// its press.
void EventDispatcher::deliverKey(KeyCode key, bool pressed) {
    ++dispatching_;
    refreshDrawingOrder();
    std::vector<Ranked>& order = rank(false, nullptr);
    Event event;
    for (const Ranked& r : order) {
        auto& l = static_cast<EventListenerKeyboard&>(*r.listener);
        if (l.removed_ || !askable(l, r.node.get(), l.sceneGraph_)) continue;
        std::function<void(KeyCode, Event*)> fn = pressed ? l.onKeyPressed : l.onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
    order.clear();
    --dispatching_;
    dropRemoved();
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (admit({InputEvent::Kind::KEY_PRESSED, 0, Vec2(), key})) deliverKey(key, true);
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (admit({InputEvent::Kind::KEY_RELEASED, 0, Vec2(), key})) deliverKey(key, false);
}

}  // namespace pf
