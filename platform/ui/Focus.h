#pragma once
// Keyboard and gamepad focus: every screen can be played without a pointer.
// The buttons that take the focus are those of the top layer: the frontmost
// node that shuts out the whole screen (a dialog, a host screen, any
// full-screen swallowing layer) and the buttons drawn in front of it, or, when
// nothing covers the scene, the scene's own buttons if it wants them focused.
// Arrows move the focus to the nearest button in that direction, Tab through
// the buttons in reading order, Enter or Space press it as a tap does. Each
// layer keeps its own focused button, so a screen gets its focus back when the
// dialog over it closes. The mark shows after a key and hides on a touch.
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"

namespace pf {

class FocusMark;
class Node;
class Widget;

enum class FocusMove { LEFT, RIGHT, UP, DOWN, NEXT, PREVIOUS };

/// How a scene's own buttons take the focus while nothing covers the scene.
enum class SceneFocus {
    ALWAYS,      // a menu screen: the arrows always walk its buttons
    ON_REQUEST,  // a screen that plays with the arrows (a round): Up, Down or Tab bring the
                 // focus to its buttons; a press, Back or a touch give the arrows back
};

class Focus {
public:
    static Focus& getInstance();

    /// Puts the mark over the frame and watches touches (a touch hides the mark).
    /// Safe to call again: a listener that was removed (a test tore the input
    /// down) is added anew.
    void attach();
    /// How a scene's own buttons take the focus while nothing covers it; scenes
    /// not named here are ALWAYS.
    void setSceneFocus(const Node* scene, SceneFocus rule);
    /// Whether an ON_REQUEST scene's buttons have the focus now.
    bool isRequested() const;
    /// The button a layer focuses first (until the player moves); without one the
    /// largest button, the one nearest the screen's centre among equals.
    void setDefault(Node* layer, Widget* button);

    /// A key for the running scene: arrows and Tab move the focus, Enter and Space
    /// press the focused button when released. The first such key after a touch
    /// only shows the mark. True when the focus took the key; releases of the
    /// arrows are never taken (whoever saw the press may be holding it). Back is
    /// taken only to give an ON_REQUEST scene its arrows back.
    bool handleKey(KeyCode key, bool pressed);

    /// The node whose buttons take the focus now: the covering layer, the scene,
    /// or null (a bare ON_REQUEST scene that keeps the arrows).
    Node* currentLayer();
    /// Whether a layer covers the running scene (a dialog, a host screen).
    bool isSceneCovered();
    /// The buttons of the current layer that can take the focus, front to back.
    const std::vector<Widget*>& candidates();
    /// The focused button of the current layer (its default when none was chosen).
    Widget* focused();
    /// Moves the focus; false when there is nothing in that direction.
    bool move(FocusMove where);
    /// Presses the focused button; false when there is none.
    bool press();

    bool isMarkShown() const { return markShown_; }
    void setMarkShown(bool on) { markShown_ = on; }
    /// The world box the mark draws round, for the mark and for tests.
    Rect focusedBox();
    /// A node's content rectangle in world coordinates (design units).
    static Rect worldBox(const Node& node);

    /// Design units of margin the focus keeps between a button and its list's edge.
    static constexpr float kScrollMargin = 12.f;

private:
    friend class FocusMark;
    struct Memory {
        std::weak_ptr<Node> layer;
        std::weak_ptr<Node> button;     // focused last
        std::weak_ptr<Node> preferred;  // the layer's default
    };
    struct SceneRule {
        std::weak_ptr<const Node> scene;
        SceneFocus rule = SceneFocus::ALWAYS;
    };
    Focus() = default;
    SceneFocus ruleOf(const Node* scene) const;
    /// Gives an ON_REQUEST scene its arrows back.
    void endRequest() { requested_.reset(); }
    /// Finds the layer and its buttons; refresh false uses the drawing order of the last visit.
    Node* resolve(bool refresh);
    /// The memory of a layer, made on first use.
    Memory& memoryFor(Node* layer);
    bool isCandidate(const Node* node) const;
    Widget* defaultButton();
    /// The focused button of the layer resolve() found.
    Widget* focusedResolved();
    /// The nearest candidate from `from` in a direction; null when none lies that way.
    Widget* nearest(Widget* from, FocusMove where) const;
    Widget* inReadingOrder(Widget* from, bool forward) const;
    /// Scrolls the list a button sits in so that the button shows.
    static void scrollToShow(Widget* button);
    /// Scrolls the focused button's list one step that way; false when it cannot.
    static bool scrollFurther(Widget* from, FocusMove where);

    std::vector<Memory> memory_;
    std::vector<SceneRule> sceneRules_;
    std::vector<EventDispatcher::TouchTarget> targets_;  // kept: the mark resolves every frame
    std::vector<Widget*> candidates_;
    Node* layer_ = nullptr;
    bool covered_ = false;
    bool markShown_ = false;
    bool armed_ = false;             // an Enter or Space press was taken; its release presses
    std::weak_ptr<Node> requested_;  // the ON_REQUEST scene whose buttons have the focus
    std::shared_ptr<EventListenerTouchOneByOne> touchWatch_;
    std::shared_ptr<FocusMark> mark_;
};

}  // namespace pf
