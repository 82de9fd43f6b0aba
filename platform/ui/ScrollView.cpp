/*
 * Slides an inner container up and down behind a clipped view. Touches that land on the view
 * itself and those reported by widgets inside it feed a single tracker, so one finger at a time
 * holds the content. Releasing that finger chooses a motion (fling, bounce or rest), while the
 * wheel and timed scrolls set up their own, and update() advances whichever is current. Every move
 * made here ends in setInnerContainerPosition(), which fires the edge events, and finishMotion()
 * closes a motion and reports its end. The examples below assume a view 400 high with content 1000
 * high, so minY() is -600 and maxOvershoot() is 100.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Events.h"

namespace pf {
namespace {

constexpr float kEdgeResistance = 0.5f;  // content follows the finger at half speed just past an end
constexpr float kFlingDecay = 3.5f;      // per second: speed falls to 1/e in 0.29 s
constexpr float kOvershootDecay = 20.f;  // per second, past an end
constexpr float kMinFlingSpeed = 40.f;   // units per second; slower releases just stop
constexpr float kStopSpeed = 15.f;

// Starts fast and arrives with no speed: half the time (t = 0.5) already covers 0.75 of the way.
float easeOutQuad(float t) {
    return 1.f - (1.f - t) * (1.f - t);
}

}  // namespace

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    inner_->setPropagateTouchEvents(true);
    addChild(inner_);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
    if (direction_ == Direction::NONE) stopAutoScroll();
}

Node* ScrollView::getChildByName(const std::string& name) const {
    if (Node* n = inner_->getChildByName(name)) return n;
    return Node::getChildByName(name);
}

// --- sizes and positions

void ScrollView::setContentSize(const Size& size) {
    // The base must store the new size first, because minY() and the minimum in
    // setInnerContainerSize() both read contentSize_.
    Layout::setContentSize(size);
    if (!inner_) return;
    // A view of another size starts again from the top of its content.
    setInnerContainerSize(inner_->getContentSize());
    setInnerContainerPosition(Vec2(0.f, minY()));
}

void ScrollView::setInnerContainerSize(const Size& size) {
    // Never smaller than the view, which keeps minY() at or below 0. The clamps to [minY(), 0]
    // depend on that, since std::clamp is undefined when its bounds are reversed.
    const Size s(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    inner_->setContentSize(s);
    // Keep the content within the range: a shorter container keeps its top in view.
    const float y = inner_->getPositionY();
    const float clamped = std::clamp(y, minY(), 0.f);
    if (clamped != y || inner_->getPositionX() != 0.f) setInnerContainerPosition(Vec2(0.f, clamped));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (position == inner_->getPosition()) return;
    const float before = inner_->getPositionY();
    inner_->setPosition(position);
    const float y = position.y;
    // Edge events fire on crossing an end, not while staying there: -590 to -600 reports the top
    // once, and going on to -620 does not repeat it.
    if (y <= minY() && before > minY()) fire(EventType::SCROLL_TO_TOP);
    if (y >= 0.f && before < 0.f) fire(EventType::SCROLL_TO_BOTTOM);
    fire(EventType::CONTAINER_MOVED);
}

// SCROLLING goes out before the move, so its listener still reads the old position;
// CONTAINER_MOVED follows with the new one. An unchanged y fires nothing.
void ScrollView::moveInnerTo(float y, bool scrolling) {
    if (y == inner_->getPositionY()) return;
    if (scrolling) fire(EventType::SCROLLING);
    setInnerContainerPosition(Vec2(inner_->getPositionX(), y));
}

float ScrollView::getScrolledPercentVertical() const {
    const float range = -minY();
    if (range <= 0.f) return 0.f;
    // With the inner y at -450 this is 150 / 600 * 100 = 25 %.
    return (inner_->getPositionY() - minY()) / range * 100.f;
}

void ScrollView::jumpToPercentVertical(float percent) {
    // std::clamp lets NaN through, so it is replaced before it can reach the position.
    if (std::isnan(percent)) percent = 0.f;
    percent = std::clamp(percent, 0.f, 100.f);
    motion_ = Motion::IDLE;
    // The inverse of getScrolledPercentVertical(): 25 % gives -600 * 0.75 = -450.
    moveInnerTo(minY() * (1.f - percent / 100.f), false);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    if (std::isnan(percent)) percent = 0.f;
    percent = std::clamp(percent, 0.f, 100.f);
    // Written as a negation so that a NaN duration also jumps, as zero and negative ones do.
    if (!(seconds > 0.f)) {
        jumpToPercentVertical(percent);
        return;
    }
    motion_ = Motion::AUTO;
    // With both flags cleared, finishMotion() will report this scroll as AUTOSCROLL_ENDED and not
    // as the end of a drag or of a wheel turn.
    wheel_ = false;
    dragged_ = false;
    fromY_ = inner_->getPositionY();
    toY_ = minY() * (1.f - percent / 100.f);
    elapsed_ = 0.f;
    duration_ = seconds;
    attenuated_ = attenuated;
}

// Silent: unlike finishMotion(), it fires neither AUTOSCROLL_ENDED nor SCROLLING_ENDED.
void ScrollView::stopAutoScroll() {
    motion_ = Motion::IDLE;
    velocity_ = 0.f;
}

// --- the rubber band past the ends

float ScrollView::overshoot(float y) const {
    if (y > 0.f) return y;
    if (y < minY()) return y - minY();
    return 0.f;
}

// Turns the position the finger asks for into the one shown. Asking for 100 past an end shows 100
// * (1 - e^-0.5), about 39 past it, and however far the finger goes the result stays within
// maxOvershoot(). Without bounce, or with a view of no height (m would be a zero divisor), the
// position simply stops at the end.
float ScrollView::rubber(float raw) const {
    const float over = overshoot(raw);
    if (over == 0.f) return raw;
    const float m = maxOvershoot();
    if (!bounce_ || m <= 0.f) return std::clamp(raw, minY(), 0.f);
    // Slope kEdgeResistance at the end, never further than m past it.
    const float pulled = m * (1.f - std::exp(-kEdgeResistance * std::fabs(over) / m));
    return over > 0.f ? pulled : minY() - pulled;
}

// The inverse of rubber(): 39.3 shown past an end gives back about 100.
float ScrollView::unrubber(float shown) const {
    const float over = overshoot(shown);
    const float m = maxOvershoot();
    if (over == 0.f || m <= 0.f) return shown;
    // Kept just below m because the logarithm below runs to infinity at s = m, a distance that a
    // fling past the end can reach exactly.
    const float s = std::min(std::fabs(over), 0.999f * m);
    const float raw = -m / kEdgeResistance * std::log(1.f - s / m);
    return over > 0.f ? raw : minY() - raw;
}

// --- touches: our own, and those that began on a widget inside

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (trackId_ >= 0) return false;  // already followed through a child
    if (!Layout::onTouchBegan(touch, event)) return false;
    startTracking(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    trackMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (touch->getId() == trackId_) trackRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (touch->getId() == trackId_) trackRelease();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (direction_ == Direction::NONE || !isTouchEnabled() || !isEnabled()) {
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            if (trackId_ < 0) startTracking(touch);
            break;
        case TouchEventType::MOVED:
            if (touch->getId() != trackId_) break;
            trackMove(touch);
            // Measured from the touch-down point, not along the path, so a finger that wavers by a
            // few units still taps the child.
            if (std::fabs(touch->getLocation().y - startY_) > kChildCancelDistance) sender->cancelPress();
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (touch->getId() == trackId_) trackRelease();
            break;
    }
}

// Returns false only when the view cannot scroll at all. A wheel turn that moves nothing, because
// a finger is down or the end is reached, still returns true.
bool ScrollView::scrollContent(Vec2 drag) {
    if (direction_ == Direction::NONE || !isEnabled()) return false;
    if (trackId_ >= 0 || drag.y == 0.f) return true;  // a finger holds the content
    // A wheel turned again before the last notch arrived goes on from where that one was headed.
    const float from = motion_ == Motion::AUTO && wheel_ ? toY_ : inner_->getPositionY();
    // If one notch was heading for -550 and the next adds 50 while the content is only at -580,
    // the new target is -500, not -530.
    const float to = std::clamp(from + drag.y, minY(), 0.f);
    if (motion_ != Motion::AUTO || !wheel_) {
        if (to == inner_->getPositionY()) return true;  // at the end already
        // Must come before dragged_ is set, because it clears that flag. It also lets the
        // interrupted motion report its end before the new SCROLLING_BEGAN.
        finishMotion();
        dragged_ = true;
        fire(EventType::SCROLLING_BEGAN);
    }
    motion_ = Motion::AUTO;
    wheel_ = true;
    fromY_ = inner_->getPositionY();
    toY_ = to;
    elapsed_ = 0.f;
    duration_ = kWheelSeconds;
    attenuated_ = true;
    return true;
}

void ScrollView::startTracking(Touch* touch) {
    trackId_ = touch->getId();
    startY_ = lastY_ = touch->getLocation().y;
    // Touching the content stops it; a bounce in progress is picked up where it is.
    motion_ = Motion::IDLE;
    velocity_ = 0.f;
    // Starting from the unrubbered position keeps the content from jumping on the first move when
    // it is caught past an end.
    rawY_ = unrubber(inner_->getPositionY());
    dragMoved_ = false;
    frameDy_ = 0.f;
    std::fill(std::begin(sampleDy_), std::end(sampleDy_), 0.f);
    std::fill(std::begin(sampleDt_), std::end(sampleDt_), 0.f);
    sampleNext_ = 0;
}

void ScrollView::trackMove(Touch* touch) {
    if (touch->getId() != trackId_ || direction_ == Direction::NONE) return;
    // Absolute positions, so the same move seen twice (our listener and a child's) counts once.
    const float y = touch->getLocation().y;
    const float dy = y - lastY_;
    lastY_ = y;
    if (dy == 0.f) return;
    frameDy_ += dy;
    if (!dragMoved_) {
        dragMoved_ = true;
        dragged_ = true;
        fire(EventType::SCROLLING_BEGAN);
    }
    if (bounce_) {
        // The raw position keeps growing past an end, so the finger has to travel back the same
        // distance before the content is within range again.
        rawY_ += dy;
        moveInnerTo(rubber(rawY_), true);
    } else {
        const float next = std::clamp(inner_->getPositionY() + dy, minY(), 0.f);
        // Without bounce the excess is dropped, so reversing the finger moves the content at once.
        rawY_ = next;
        moveInnerTo(next, true);
    }
}

// The speed is the travel in the sample ring plus that since the last update, over the ring's
// time: four frames of 10 units at 1/60 s give 600 units per second. A finger held still for four
// frames fills the ring with zeros, so letting go then does not fling.
void ScrollView::trackRelease() {
    trackId_ = -1;
    float dy = frameDy_, dt = 0.f;
    for (int i = 0; i < kSamples; ++i) {
        dy += sampleDy_[i];
        dt += sampleDt_[i];
    }
    // Moves that all came within the current frame still make a fling.
    if (dt <= 0.f) dt = 1.f / 60.f;
    const float speed = dy / dt;
    // Checked before the fling, so content past an end springs back however fast the release was,
    // even after a touch that caught a bounce without moving.
    if (overshoot(inner_->getPositionY()) != 0.f) {
        startBounceIfNeeded();
    } else if (inertia_ && dragMoved_ && std::fabs(speed) >= kMinFlingSpeed) {
        motion_ = Motion::FLING;
        velocity_ = speed;
    } else if (dragMoved_) {
        finishMotion();
    }
}

void ScrollView::startBounceIfNeeded() {
    const float y = inner_->getPositionY();
    const float over = overshoot(y);
    if (over == 0.f) {
        finishMotion();
        return;
    }
    // dragged_ stays set, so SCROLLING_ENDED waits until the bounce has finished.
    motion_ = Motion::BOUNCE;
    fromY_ = y;
    toY_ = over > 0.f ? 0.f : minY();
    elapsed_ = 0.f;
    duration_ = kBounceSeconds;
    fire(over > 0.f ? EventType::BOUNCE_BOTTOM : EventType::BOUNCE_TOP);
}

// The state is read and reset before any event goes out, so a listener can start a new scroll from
// its callback without this method undoing it.
void ScrollView::finishMotion() {
    const bool wasAuto = motion_ == Motion::AUTO && !wheel_;
    motion_ = Motion::IDLE;
    wheel_ = false;
    velocity_ = 0.f;
    if (wasAuto) fire(EventType::AUTOSCROLL_ENDED);
    if (dragged_) {
        dragged_ = false;
        fire(EventType::SCROLLING_ENDED);
    }
}

// --- motion by itself

void ScrollView::onEnter() {
    Layout::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unscheduleUpdate();
    trackId_ = -1;
    stopAutoScroll();
    Layout::onExit();
}

void ScrollView::update(float dt) {
    // While a finger holds the content no motion runs; each frame's travel goes into the ring,
    // overwriting the oldest sample.
    if (trackId_ >= 0) {
        sampleDy_[sampleNext_] = frameDy_;
        sampleDt_[sampleNext_] = dt;
        sampleNext_ = (sampleNext_ + 1) % kSamples;
        frameDy_ = 0.f;
        return;
    }
    switch (motion_) {
        case Motion::IDLE:
            break;
        case Motion::FLING: {
            float y = inner_->getPositionY() + velocity_ * dt;
            // Exponential decay makes the slowdown independent of the frame rate. A fling at 600
            // units per second falls to kStopSpeed after about 1.05 s, having covered roughly 167
            // units.
            velocity_ *= std::exp(-kFlingDecay * dt);
            const float over = overshoot(y);
            if (over != 0.f) {
                if (!bounce_) {
                    moveInnerTo(std::clamp(y, minY(), 0.f), true);
                    finishMotion();
                    break;
                }
                // Comes on top of the normal decay, so past an end the speed falls at 23.5 per
                // second in total.
                velocity_ *= std::exp(-kOvershootDecay * dt);
                const float m = maxOvershoot();
                if (std::fabs(over) >= m) y = over > 0.f ? m : minY() - m;
                moveInnerTo(y, true);
                if (std::fabs(velocity_) < kStopSpeed || std::fabs(over) >= m) startBounceIfNeeded();
                break;
            }
            moveInnerTo(y, true);
            if (std::fabs(velocity_) < kStopSpeed) finishMotion();
            break;
        }
        case Motion::BOUNCE:
        case Motion::AUTO: {
            elapsed_ += dt;
            const float t = duration_ > 0.f ? std::min(1.f, elapsed_ / duration_) : 1.f;
            const float k = motion_ == Motion::BOUNCE || attenuated_ ? easeOutQuad(t) : t;
            // The last step uses toY_ itself, so the content lands exactly on the target without
            // rounding error.
            moveInnerTo(t >= 1.f ? toY_ : fromY_ + (toY_ - fromY_) * k, true);
            if (t >= 1.f) finishMotion();
            break;
        }
    }
}

void ScrollView::fire(EventType type) {
    if (!onEvent_) return;
    // A copy, because the listener may replace onEvent_ while it runs; keep holds the view alive
    // until the callback returns.
    EventCallback callback = onEvent_;
    std::shared_ptr<Node> keep = weak_from_this().lock();
    callback(this, type);
}

}  // namespace pf
