/*
 * Follows one finger at a time over a node and turns it into BEGAN, MOVED, ENDED or CANCELED for a
 * callback. updateListener() keeps the registered listener in step with touchEnabled_, and its
 * handlers lead to the onTouch methods. onTouchBegan() stores the finger in touchId_, and the
 * later phases ignore other ids until something, such as the release, sets it back to -1. In each
 * of these handlers the ancestors hear of the phase first, then emit() runs the callback.
 * pressCancelled_ spoils a press without ending it, so the release is still followed but reported
 * as CANCELED.
 */
#include "platform/ui/Widget.h"

#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"

namespace pf {

Widget::Widget() = default;

// The dispatcher drops the listener of a node that died; calling it from here
// could meet a dispatcher already destroyed at exit.
Widget::~Widget() = default;

bool Widget::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

// --- touches

void Widget::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    updateListener();
}

// The flag is stored as well as passed on, because updateListener() hands it to a listener made
// later.
void Widget::setSwallowTouches(bool on) {
    swallow_ = on;
    if (listener_) listener_->setSwallowTouches(on);
}

// May be called again at any time: with touches on it registers once, with touches off it
// unregisters and forgets the press.
void Widget::updateListener() {
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    if (!touchEnabled_) {
        if (!listener_) return;
        // A press in progress ends here without a phase: the listener is gone.
        dispatcher.removeEventListener(listener_.get());
        listener_.reset();
        touchId_ = -1;
        setHighlighted(false);
        return;
    }
    if (listener_) return;
    // The listener is tied to the node by a weak reference; a widget not yet owned
    // by a shared pointer registers when it enters the stage.
    std::weak_ptr<Node> weak = weak_from_this();
    if (weak.expired()) return;
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow_);
    // Each handler holds the widget alive while it runs: a callback may remove it.
    listener->onTouchBegan = [this, weak](Touch* t, Event* e) {
        auto keep = weak.lock();
        return keep ? onTouchBegan(t, e) : false;
    };
    listener->onTouchMoved = [this, weak](Touch* t, Event* e) {
        if (auto keep = weak.lock()) onTouchMoved(t, e);
    };
    listener->onTouchEnded = [this, weak](Touch* t, Event* e) {
        if (auto keep = weak.lock()) onTouchEnded(t, e);
    };
    listener->onTouchCancelled = [this, weak](Touch* t, Event* e) {
        if (auto keep = weak.lock()) onTouchCancelled(t, e);
    };
    listener->onScroll = [this, weak](Vec2 world, Vec2 drag, Event*) {
        auto keep = weak.lock();
        return keep ? onScroll(world, drag) : false;
    };
    listener_ = listener;
    dispatcher.addEventListenerWithSceneGraphPriority(listener, this);
}

void Widget::onEnter() {
    Node::onEnter();
    updateListener();
}

// The press is forgotten without a callback. With touchId_ at -1, a later move or release of that
// finger no longer matches and is ignored.
void Widget::onExit() {
    touchId_ = -1;
    pressCancelled_ = false;
    setHighlighted(false);
    Node::onExit();
}

bool Widget::isTouchInside(const Vec2& world) const {
    if (!isVisibleInHierarchy() || !enabled_) return false;
    if (!hitTest(world)) return false;
    for (const Node* p = parent_; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<const Widget*>(p); w && !w->isEnabled()) return false;
        if (p->isClippingEnabled() && !p->hitTest(world)) return false;
    }
    return true;
}

bool Widget::onScroll(Vec2 world, Vec2 drag) {
    if (!touchEnabled_ || !isTouchInside(world)) return false;
    // The climb starts at this widget and stops after the first one whose propagate_ is off.
    for (Widget* w = this; w; w = w->propagate_ ? w->parentWidget() : nullptr)
        if (w->scrollContent(drag)) return true;
    return swallow_;
}

// touchId_ stays set, so the widget keeps the finger until its release, which then gives CANCELED.
void Widget::cancelPress() {
    if (touchId_ < 0) return;
    pressCancelled_ = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    if (touchId_ >= 0 || !touchEnabled_) return false;  // one finger at a time
    if (!isTouchInside(touch->getLocation())) return false;
    touchId_ = touch->getId();
    pressCancelled_ = false;
    beganAt_ = movedAt_ = touch->getLocation();
    setHighlighted(true);
    propagateToParent(TouchEventType::BEGAN, touch);
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (touch->getId() != touchId_) return;
    movedAt_ = touch->getLocation();
    setHighlighted(!pressCancelled_ && isTouchInside(movedAt_));
    propagateToParent(TouchEventType::MOVED, touch);
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (touch->getId() != touchId_) return;
    endedAt_ = touch->getLocation();
    // Ancestors go before the check of pressCancelled_, so a cancelPress() made from
    // interceptTouchEvent() still counts for this release.
    propagateToParent(TouchEventType::ENDED, touch);
    const bool inside = !pressCancelled_ && touchEnabled_ && isTouchInside(endedAt_);
    touchId_ = -1;
    setHighlighted(false);
    emit(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    if (touch->getId() != touchId_) return;
    endedAt_ = touch->getLocation();
    propagateToParent(TouchEventType::CANCELED, touch);
    touchId_ = -1;
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

// Calls emit() directly: ancestors are not told, and touchId_ and the highlight stay as they are.
// A 200 by 80 widget reports its local point (100, 40), in world space, as all three touch
// positions.
void Widget::activate() {
    const Vec2 centre = convertToWorldSpace(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    beganAt_ = movedAt_ = endedAt_ = centre;
    std::shared_ptr<Node> keep = weak_from_this().lock();  // the press may remove the widget
    emit(TouchEventType::BEGAN);
    emit(TouchEventType::ENDED);
}

void Widget::emit(TouchEventType type) {
    if (!callback_) return;
    // The callback may replace itself or remove this widget: run a copy, hold the widget.
    TouchCallback callback = callback_;
    std::shared_ptr<Node> keep = weak_from_this().lock();
    callback(this, type);
}

Widget* Widget::parentWidget() const {
    for (Node* p = parent_; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

void Widget::propagateToParent(TouchEventType type, Touch* touch) {
    if (!propagate_) return;
    if (Widget* up = parentWidget()) up->interceptTouchEvent(type, this, touch);
}

// sender stays the widget first touched, however many ancestors pass the phase on; the first with
// propagate_ off ends the chain.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagate_) return;
    if (Widget* up = parentWidget()) up->interceptTouchEvent(type, sender, touch);
}

// --- look

void Widget::setEnabled(bool on) {
    enabled_ = on;
    // Overwrites an earlier setBright(), so a look that differs from the enabled state has to be
    // set afterwards.
    bright_ = on;
    // Disabling in mid-press makes the release report CANCELED, even if the widget is enabled
    // again before it.
    if (!on && touchId_ >= 0) pressCancelled_ = true;
    onLookChanged();
}

void Widget::setBright(bool on) {
    if (bright_ == on) return;
    bright_ = on;
    onLookChanged();
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    onLookChanged();
}

// --- size

void Widget::setContentSize(const Size& size) {
    adaptSize_ = false;
    Node::setContentSize(size);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    adaptSize_ = ignore;
    adaptSizeToContent();
}

void Widget::adaptSizeToContent() {
    // Goes to the Node version, since Widget::setContentSize() would clear adaptSize_ and end the
    // following after one change.
    if (adaptSize_) Node::setContentSize(naturalSize());
}

}  // namespace pf
