#pragma once
// A vertically scrolling view: an inner container taller than the view, moved
// by dragging, with inertia after a fling and a bounce at both ends; no scroll
// bar is drawn. Children are clipped to the view. A tap on a button inside
// that does not move still reaches the button; once a drag has carried the
// list more than a few units, the button's press ends as CANCELED.
//
// Inner position: the inner container's bottom-left corner in the view, y in
// [view height - inner height, 0]. The lower bound shows the top of the
// content (0 % scrolled), 0 shows its bottom (100 %).
#include <functional>
#include <memory>

#include "platform/ui/Layout.h"

namespace pf {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL };
    enum class EventType {
        SCROLL_TO_TOP,     // the top of the content came into view
        SCROLL_TO_BOTTOM,  // the bottom of the content came into view
        SCROLLING,         // moved by a drag, a fling, a bounce or a timed scroll
        BOUNCE_TOP,        // springs back after being pulled past the top
        BOUNCE_BOTTOM,     // springs back after being pulled past the bottom
        CONTAINER_MOVED,   // the inner container moved, for whatever reason
        SCROLLING_BEGAN,   // a drag started moving the content
        SCROLLING_ENDED,   // the motion that a drag started has come to rest
        AUTOSCROLL_ENDED,  // a timed scroll arrived
    };
    using EventCallback = std::function<void(ScrollView* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create() { return make<ScrollView>(); }
    /// Vertical, bouncing, with inertia, touch enabled, clipping on.
    bool init() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    /// There is no scroll bar; kept so that screens can say they want none.
    void setScrollBarEnabled(bool /*on*/) {}
    bool isScrollBarEnabled() const { return false; }

    /// The node that holds the scrolled content; add children here.
    Layout* getInnerContainer() const { return inner_.get(); }
    /// At least the view's size; the content stays within its scroll range.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    /// The inner container's bottom-left corner in the view (design units).
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    /// Moves the content at once, even outside the scroll range.
    void setInnerContainerPosition(const Vec2& position);

    /// Shows the top (0 %) ... the bottom (100 %) at once; clamped to 0-100.
    void jumpToPercentVertical(float percent);
    void jumpToTop() { jumpToPercentVertical(0.f); }
    void jumpToBottom() { jumpToPercentVertical(100.f); }
    /// The same over seconds, slowing down towards the end.
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToTop(float seconds, bool attenuated = true) {
        scrollToPercentVertical(0.f, seconds, attenuated);
    }
    void scrollToBottom(float seconds, bool attenuated = true) {
        scrollToPercentVertical(100.f, seconds, attenuated);
    }
    /// 0 with the top in view, 100 with the bottom; beyond while pulled past an end.
    /// 0 when the content is no taller than the view.
    float getScrolledPercentVertical() const;
    /// Stops a fling, a bounce or a timed scroll where it is.
    void stopAutoScroll();
    /// Whether the content is being dragged or moves by itself.
    bool isScrolling() const { return motion_ != Motion::IDLE || trackId_ >= 0; }

    /// Replaces the callback that gets every scroll event.
    void addEventListener(EventCallback callback) { onEvent_ = std::move(callback); }

    /// Children of the inner container answer first, so layout paths pass through it.
    Node* getChildByName(const std::string& name) const override;
    using Node::getChildByName;
    /// The view's size; the inner container grows to at least this and shows its top.
    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    /// The wheel: moves the content by drag within its range, smoothly over
    /// kWheelSeconds; notches that come faster add up.
    bool scrollContent(Vec2 drag) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Tuning, design units and seconds.
    static constexpr float kChildCancelDistance = 12.f;    // a drag this long cancels a child's press
    static constexpr float kMaxOvershootFraction = 0.25f;  // of the view height, when pulled past an end
    static constexpr float kBounceSeconds = 0.3f;
    static constexpr float kWheelSeconds = 0.12f;

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    enum class Motion { IDLE, FLING, BOUNCE, AUTO };

    float minY() const { return contentSize_.height - inner_->getContentSize().height; }
    float maxOvershoot() const { return contentSize_.height * kMaxOvershootFraction; }
    /// Where y lies past the scroll range: < 0 below the lower bound (past the top), > 0 past the bottom.
    float overshoot(float y) const;
    float rubber(float raw) const;
    float unrubber(float shown) const;

    void startTracking(Touch* touch);
    void trackMove(Touch* touch);
    void trackRelease();
    void startBounceIfNeeded();
    void moveInnerTo(float y, bool scrolling);
    void finishMotion();
    void fire(EventType type);

    std::shared_ptr<Layout> inner_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = true;
    bool inertia_ = true;
    EventCallback onEvent_;

    // The touch that drags the content, whether it reached us or a child first.
    int trackId_ = -1;
    float startY_ = 0.f;  // world y at touch down
    float lastY_ = 0.f;   // world y of the last move seen
    float rawY_ = 0.f;    // inner y the finger asks for, before the rubber band
    bool dragMoved_ = false;
    bool dragged_ = false;  // the motion in progress began with a drag
    float frameDy_ = 0.f;   // finger travel since the last update
    // The last few frames of finger travel, for the fling speed.
    static constexpr int kSamples = 4;
    float sampleDy_[kSamples] = {};
    float sampleDt_[kSamples] = {};
    int sampleNext_ = 0;

    Motion motion_ = Motion::IDLE;
    float velocity_ = 0.f;           // units per second, fling
    float fromY_ = 0.f, toY_ = 0.f;  // bounce and timed scroll
    float elapsed_ = 0.f, duration_ = 0.f;
    bool attenuated_ = true;
    bool wheel_ = false;  // the AUTO motion is the wheel's, not a timed scroll's
};

}  // namespace pf
