#pragma once
// The base of every UI widget: a node that can take touches through one
// one-by-one listener with scene-graph priority, so widgets drawn in front are
// asked first. It reports the four touch phases to a callback; a touch ends
// (ENDED) only when it is released inside the widget, otherwise it is CANCELED.
#include <functional>
#include <memory>

#include "platform/core/Node.h"

namespace pf {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// sender is the widget that was touched.
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    static std::shared_ptr<Widget> create() { return make<Widget>(); }
    Widget();
    ~Widget() override;
    /// Anchor at the centre, as widgets are placed by their middle.
    bool init() override;

    // --- touches
    /// Off by default; on registers the widget's touch listener.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// On (the default): a touch this widget takes reaches nothing behind it.
    void setSwallowTouches(bool on);
    bool isSwallowTouches() const { return swallow_; }
    /// On (the default): the touch phases are also shown to the widgets this one
    /// sits in, so a scroll view drags even when the touch began on a button in it.
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    /// Replaces the callback that gets the touch phases.
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    /// Whether something listens to this widget's touch phases (a button does).
    bool hasTouchEventListener() const { return static_cast<bool>(callback_); }
    /// Presses the widget as a tap on its centre does: BEGAN, then ENDED (the keyboard
    /// and gamepad focus press buttons this way).
    void activate();

    /// A disabled widget takes no touches and shows its disabled look (setBright(false)).
    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// Bright is the normal look; not bright is the disabled look.
    void setBright(bool on);
    bool isBright() const { return bright_; }
    /// The pressed look, on while a touch that began here is over the widget.
    void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }

    /// Whether a touch at this world point would reach the widget: it is visible
    /// with all its ancestors, enabled with all its widget ancestors, the point is
    /// inside its content rectangle and inside every clipping ancestor.
    bool isTouchInside(const Vec2& world) const;
    /// Whether a touch is being followed by this widget now.
    bool isPressed() const { return touchId_ >= 0; }
    /// Ends the touch now in progress with CANCELED on release (a scroll view took it over).
    void cancelPress();
    /// World points of the touch being followed (or the last one).
    Vec2 getTouchBeganPosition() const { return beganAt_; }
    Vec2 getTouchMovePosition() const { return movedAt_; }
    Vec2 getTouchEndPosition() const { return endedAt_; }

    /// A descendant widget's touch phase, shown to its ancestors; the base passes it on
    /// to the next widget up. Scroll views override it to drag.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// A wheel or touchpad scroll, as a drag in design units (y up), that reached this
    /// widget or one inside it; true when the widget scrolls (scroll views do).
    virtual bool scrollContent(Vec2 /*drag*/) { return false; }

    /// Content size; for widgets that size themselves to an image or a text this
    /// fixes the size from now on (see ignoreContentAdaptWithSize).
    void setContentSize(const Size& size) override;
    /// true: the size follows the widget's image or text; false: a fixed size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return adaptSize_; }

    void onEnter() override;
    /// Off the stage a press in progress is dropped, so the widget takes the next touch again.
    void onExit() override;

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// The look changed (bright, highlighted or enabled); widgets with images refresh.
    virtual void onLookChanged() {}
    /// The size the widget's own image or text asks for; zero when it has none.
    virtual Size naturalSize() const { return Size(); }
    /// Re-reads naturalSize() when the size follows the content.
    void adaptSizeToContent();

    void emit(TouchEventType type);
    void propagateToParent(TouchEventType type, Touch* touch);

    bool adaptSize_ = false;  // widgets with an image or a text turn this on

private:
    void updateListener();
    /// A scroll at a world point: inside, the nearest widget up the tree that scrolls
    /// takes it; else a swallowing widget keeps it from what lies behind.
    bool onScroll(Vec2 world, Vec2 drag);
    /// The nearest ancestor that is a widget, or nullptr.
    Widget* parentWidget() const;

    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    int touchId_ = -1;
    Vec2 beganAt_, movedAt_, endedAt_;
    TouchCallback callback_;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
};

}  // namespace pf
