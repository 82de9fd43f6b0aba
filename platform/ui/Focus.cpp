#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/ui/FocusMark.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Widget.h"

namespace pf {
namespace {

// Asked before every other touch listener, never claiming: it only sees the pointer.
constexpr int kTouchWatchPriority = -1000000;
// A layer that covers the screen within this many design units shuts it out.
constexpr float kCoverSlack = 1.f;
// Two boxes whose tops are this close (of the smaller one's height) read as one row.
constexpr float kRowShare = 0.5f;
// Steps a list is scrolled further to find the next button beyond its edge.
constexpr int kScrollTries = 3;

Rect WorldBox(const Node& node) {
    return Focus::worldBox(node);
}

Vec2 Centre(const Node& node) {
    const Rect r = WorldBox(node);
    return Vec2(r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f);
}

bool Covers(const Node& node, const Size& screen) {
    const Rect r = WorldBox(node);
    return r.origin.x <= kCoverSlack && r.origin.y <= kCoverSlack &&
           r.origin.x + r.size.width >= screen.width - kCoverSlack &&
           r.origin.y + r.size.height >= screen.height - kCoverSlack;
}

ScrollView* ListOf(const Node& node) {
    for (Node* p = node.getParent(); p; p = p->getParent())
        if (auto* list = dynamic_cast<ScrollView*>(p)) return list;
    return nullptr;
}

/// A button a tap could press: a widget someone listens to, touchable, enabled with
/// its widget ancestors, on screen or in a list that can scroll it into view.
bool IsButton(const Widget& w, const Size& screen) {
    if (dynamic_cast<const ScrollView*>(&w) || !w.isTouchEnabled() || !w.isEnabled() ||
        !w.hasTouchEventListener())
        return false;
    const Size& s = w.getContentSize();
    if (s.width <= 0.f || s.height <= 0.f) return false;
    for (const Node* p = w.getParent(); p; p = p->getParent())
        if (auto* up = dynamic_cast<const Widget*>(p); up && !up->isEnabled()) return false;
    if (ListOf(w)) return true;
    const Vec2 c = Centre(w);
    return c.x >= 0.f && c.y >= 0.f && c.x <= screen.width && c.y <= screen.height;
}

/// How far a point lies in a direction (primary) and off its axis (secondary).
void Along(FocusMove where, Vec2 d, float& primary, float& secondary) {
    switch (where) {
        case FocusMove::LEFT:
            primary = -d.x;
            secondary = std::fabs(d.y);
            break;
        case FocusMove::RIGHT:
            primary = d.x;
            secondary = std::fabs(d.y);
            break;
        case FocusMove::UP:
            primary = d.y;
            secondary = std::fabs(d.x);
            break;
        default:
            primary = -d.y;
            secondary = std::fabs(d.x);
            break;
    }
}

}  // namespace

Rect Focus::worldBox(const Node& node) {
    const Size& s = node.getContentSize();
    const Vec2 a = node.convertToWorldSpace(Vec2(0.f, 0.f));
    const Vec2 b = node.convertToWorldSpace(Vec2(s.width, s.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Focus& Focus::getInstance() {
    static Focus focus;
    return focus;
}

void Focus::attach() {
    if (!touchWatch_) {
        touchWatch_ = EventListenerTouchOneByOne::create();
        touchWatch_->onTouchBegan = [this](Touch*, Event*) {
            markShown_ = false;  // the player went back to the pointer
            endRequest();
            return false;
        };
    }
    EventDispatcher::getInstance().addEventListenerWithFixedPriority(touchWatch_, kTouchWatchPriority);
    if (!mark_) mark_ = FocusMark::create();
    if (Director::getInstance().getOverlay() != mark_.get()) Director::getInstance().setOverlay(mark_);
}

void Focus::setSceneFocus(const Node* scene, SceneFocus rule) {
    sceneRules_.erase(std::remove_if(sceneRules_.begin(), sceneRules_.end(),
                                     [scene](const SceneRule& r) {
                                         std::shared_ptr<const Node> s = r.scene.lock();
                                         return !s || s.get() == scene;
                                     }),
                      sceneRules_.end());
    if (scene) sceneRules_.push_back({scene->weak_from_this(), rule});
}

SceneFocus Focus::ruleOf(const Node* scene) const {
    for (const SceneRule& r : sceneRules_)
        if (r.scene.lock().get() == scene) return r.rule;
    return SceneFocus::ALWAYS;
}

bool Focus::isRequested() const {
    std::shared_ptr<Node> s = requested_.lock();
    return s && s.get() == Director::getInstance().getRunningScene();
}

Focus::Memory& Focus::memoryFor(Node* layer) {
    memory_.erase(
        std::remove_if(memory_.begin(), memory_.end(), [](const Memory& m) { return m.layer.expired(); }),
        memory_.end());
    for (Memory& m : memory_)
        if (m.layer.lock().get() == layer) return m;
    Memory m;
    m.layer = layer->weak_from_this();
    memory_.push_back(m);
    return memory_.back();
}

void Focus::setDefault(Node* layer, Widget* button) {
    if (!layer) return;
    memoryFor(layer).preferred = button ? button->weak_from_this() : std::weak_ptr<Node>();
}

Node* Focus::resolve(bool refresh) {
    layer_ = nullptr;
    covered_ = false;
    candidates_.clear();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    EventDispatcher::getInstance().touchTargets(targets_, refresh);
    const Size screen = Director::getInstance().getVisibleSize();
    for (const EventDispatcher::TouchTarget& t : targets_) {
        Node* node = t.node;
        if (!node->isVisibleInHierarchy()) continue;
        auto* w = dynamic_cast<Widget*>(node);
        const bool button = w && IsButton(*w, screen);
        if (t.swallows && Covers(*node, screen)) {
            // A full-screen layer that is itself a button (tap anywhere) is its one button.
            if (candidates_.empty() && button) candidates_.push_back(w);
            layer_ = node;
            covered_ = true;
            return layer_;
        }
        if (button && std::find(candidates_.begin(), candidates_.end(), w) == candidates_.end())
            candidates_.push_back(w);
    }
    if (ruleOf(scene) == SceneFocus::ON_REQUEST && !isRequested()) {
        candidates_.clear();
        return nullptr;
    }
    layer_ = scene;
    return layer_;
}

Node* Focus::currentLayer() {
    return resolve(true);
}

bool Focus::isSceneCovered() {
    resolve(true);
    return covered_;
}

const std::vector<Widget*>& Focus::candidates() {
    resolve(true);
    return candidates_;
}

bool Focus::isCandidate(const Node* node) const {
    return node && std::find(candidates_.begin(), candidates_.end(), node) != candidates_.end();
}

Widget* Focus::defaultButton() {
    Memory& m = memoryFor(layer_);
    if (std::shared_ptr<Node> p = m.preferred.lock(); p && isCandidate(p.get()))
        return static_cast<Widget*>(p.get());
    const Size screen = Director::getInstance().getVisibleSize();
    const Vec2 middle(screen.width * 0.5f, screen.height * 0.5f);
    Widget* best = nullptr;
    float bestArea = 0.f, bestDistance = 0.f;
    for (Widget* w : candidates_) {
        const Rect r = WorldBox(*w);
        const float area = r.size.width * r.size.height;
        const float distance = Centre(*w).distance(middle);
        // Equal sizes (within a tenth) go by the distance to the middle.
        const bool larger = area > bestArea * 1.1f;
        const bool equal = !larger && area >= bestArea / 1.1f;
        if (!best || larger || (equal && distance < bestDistance)) {
            best = w;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

Widget* Focus::focused() {
    resolve(true);
    return focusedResolved();
}

Widget* Focus::focusedResolved() {
    if (!layer_ || candidates_.empty()) return nullptr;
    Memory& m = memoryFor(layer_);
    if (std::shared_ptr<Node> b = m.button.lock(); b && isCandidate(b.get()))
        return static_cast<Widget*>(b.get());
    Widget* w = defaultButton();
    m.button = w ? w->weak_from_this() : std::weak_ptr<Node>();
    return w;
}

Widget* Focus::nearest(Widget* from, FocusMove where) const {
    const Vec2 c = Centre(*from);
    Widget* best = nullptr;
    float bestScore = 0.f;
    bool bestInCone = false;
    for (Widget* w : candidates_) {
        if (w == from) continue;
        float primary = 0.f, secondary = 0.f;
        Along(where, Centre(*w) - c, primary, secondary);
        if (primary <= 0.5f) continue;
        // Within 45 degrees of the direction beats anything further round.
        const bool inCone = secondary <= primary;
        const float score = primary + 2.f * secondary;
        if (!best || (inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            best = w;
            bestScore = score;
            bestInCone = inCone;
        }
    }
    return best;
}

namespace {

/// A thing read in order: a button on its own, or a list with its buttons, whose
/// rows move as it scrolls while the list itself stays where it is.
struct ReadingUnit {
    Rect box;
    std::vector<Widget*> buttons;
};

/// Rows top to bottom, each left to right; two boxes share a row when their tops
/// lie within half the smaller one's height.
template <class T, class BoxOf>
void SortReading(std::vector<T>& items, BoxOf boxOf) {
    auto top = [&](const T& t) { return boxOf(t).origin.y + boxOf(t).size.height; };
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return top(a) > top(b); });
    for (size_t start = 0; start < items.size();) {
        size_t end = start + 1;
        while (end < items.size()) {
            const float h = std::min(boxOf(items[start]).size.height, boxOf(items[end]).size.height);
            if (top(items[start]) - top(items[end]) > h * kRowShare) break;
            ++end;
        }
        std::stable_sort(items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end),
                         [&](const T& a, const T& b) { return boxOf(a).origin.x < boxOf(b).origin.x; });
        start = end;
    }
}

}  // namespace

Widget* Focus::inReadingOrder(Widget* from, bool forward) const {
    std::vector<ReadingUnit> units;
    std::vector<ScrollView*> lists;
    for (Widget* w : candidates_) {
        ScrollView* list = ListOf(*w);
        if (!list) {
            units.push_back({WorldBox(*w), {w}});
            continue;
        }
        const auto at = std::find(lists.begin(), lists.end(), list);
        if (at != lists.end()) {
            units[static_cast<size_t>(at - lists.begin())].buttons.push_back(w);
            continue;
        }
        // Lists first in the units, in the order of `lists`, so the index finds them.
        lists.push_back(list);
        units.insert(units.begin() + static_cast<long>(lists.size() - 1), ReadingUnit{WorldBox(*list), {w}});
    }
    // Inside a list the rows go by their place in the list, wherever it is scrolled to.
    for (size_t i = 0; i < lists.size(); ++i) {
        Node* inner = lists[i]->getInnerContainer();
        SortReading(units[i].buttons, [inner](const Widget* w) {
            const Size& s = w->getContentSize();
            const Vec2 a = inner->convertToNodeSpace(w->convertToWorldSpace(Vec2(0.f, 0.f)));
            const Vec2 b = inner->convertToNodeSpace(w->convertToWorldSpace(Vec2(s.width, s.height)));
            return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        });
    }
    SortReading(units, [](const ReadingUnit& u) { return u.box; });
    std::vector<Widget*> order;
    for (const ReadingUnit& u : units) order.insert(order.end(), u.buttons.begin(), u.buttons.end());
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end() || order.size() < 2) return nullptr;
    const size_t i = static_cast<size_t>(at - order.begin());
    const size_t n = order.size();
    return order[forward ? (i + 1) % n : (i + n - 1) % n];
}

void Focus::scrollToShow(Widget* button) {
    ScrollView* list = button ? ListOf(*button) : nullptr;
    if (!list) return;
    const Rect box = WorldBox(*button);
    const Rect view = WorldBox(*list);
    const float scale = view.size.height / std::max(list->getContentSize().height, 1.f);
    float shift = 0.f;  // world units the content moves up
    if (box.origin.y + box.size.height > view.origin.y + view.size.height - kScrollMargin * scale)
        shift = (view.origin.y + view.size.height - kScrollMargin * scale) - (box.origin.y + box.size.height);
    else if (box.origin.y < view.origin.y + kScrollMargin * scale)
        shift = view.origin.y + kScrollMargin * scale - box.origin.y;
    if (shift == 0.f) return;
    const float minY = list->getContentSize().height - list->getInnerContainerSize().height;
    if (minY >= 0.f) return;
    const float y = std::clamp(list->getInnerContainerPosition().y + shift / scale, minY, 0.f);
    list->jumpToPercentVertical((y - minY) / -minY * 100.f);
}

bool Focus::scrollFurther(Widget* from, FocusMove where) {
    ScrollView* list = from ? ListOf(*from) : nullptr;
    if (!list || (where != FocusMove::UP && where != FocusMove::DOWN)) return false;
    const float minY = list->getContentSize().height - list->getInnerContainerSize().height;
    const float y = list->getInnerContainerPosition().y;
    // Showing what lies above moves the content down, and the other way round.
    const float step =
        (from->getContentSize().height + kScrollMargin) * (where == FocusMove::UP ? -1.f : 1.f);
    const float next = std::clamp(y + step, std::min(minY, 0.f), 0.f);
    if (std::fabs(next - y) < 0.5f) return false;
    list->jumpToPercentVertical(minY < 0.f ? (next - minY) / -minY * 100.f : 0.f);
    return true;
}

bool Focus::move(FocusMove where) {
    Widget* from = focused();
    if (!from) return false;
    Widget* to = nullptr;
    if (where == FocusMove::NEXT || where == FocusMove::PREVIOUS) {
        to = inReadingOrder(from, where == FocusMove::NEXT);
    } else {
        to = nearest(from, where);
        // A list dresses its buttons as they come into view: look beyond its edge.
        for (int i = 0; !to && i < kScrollTries && scrollFurther(from, where); ++i) {
            resolve(true);
            if (!isCandidate(from)) break;
            to = nearest(from, where);
        }
    }
    if (!to) return false;
    memoryFor(layer_).button = to->weak_from_this();
    scrollToShow(to);
    return true;
}

bool Focus::press() {
    Widget* w = focused();
    if (!w) return false;
    scrollToShow(w);
    w->activate();
    return true;
}

Rect Focus::focusedBox() {
    Widget* w = focused();
    return w ? WorldBox(*w) : Rect();
}

bool Focus::handleKey(KeyCode key, bool pressed) {
    const bool navigation = key == KeyCode::KEY_LEFT || key == KeyCode::KEY_RIGHT || key == KeyCode::KEY_UP ||
                            key == KeyCode::KEY_DOWN || key == KeyCode::KEY_TAB ||
                            key == KeyCode::KEY_BACKTAB;
    Node* layer = currentLayer();
    Scene* scene = Director::getInstance().getRunningScene();
    // A bare ON_REQUEST scene: Up, Down and Tab bring the focus to its buttons.
    if (!layer && scene && pressed &&
        (key == KeyCode::KEY_UP || key == KeyCode::KEY_DOWN || key == KeyCode::KEY_TAB ||
         key == KeyCode::KEY_BACKTAB)) {
        requested_ = scene->weak_from_this();
        layer = currentLayer();
        if (candidates_.empty()) {
            endRequest();
            return false;
        }
        markShown_ = true;
        return true;
    }
    const bool onRequest = layer == scene && isRequested();
    if (key == KeyCode::KEY_BACK) {
        if (!onRequest) return false;
        if (!pressed) endRequest();  // Back gives the arrows back instead of pausing
        return true;
    }
    if (navigation) {
        if (!pressed || !layer) return false;
        if (candidates_.empty()) return covered_;  // nothing to focus, but the scene is shut out
        if (!markShown_) {
            markShown_ = true;
            return true;
        }
        const FocusMove where = key == KeyCode::KEY_LEFT    ? FocusMove::LEFT
                                : key == KeyCode::KEY_RIGHT ? FocusMove::RIGHT
                                : key == KeyCode::KEY_UP    ? FocusMove::UP
                                : key == KeyCode::KEY_DOWN  ? FocusMove::DOWN
                                : key == KeyCode::KEY_TAB   ? FocusMove::NEXT
                                                            : FocusMove::PREVIOUS;
        move(where);
        return true;
    }
    if (key != KeyCode::KEY_ENTER && key != KeyCode::KEY_SPACE) return false;
    if (pressed) {
        armed_ = layer != nullptr;
        return armed_;
    }
    // A press someone else took (the round launched on it) keeps its release.
    if (!armed_) return false;
    armed_ = false;
    if (!layer) return true;
    if (!markShown_) {
        markShown_ = true;
        return true;
    }
    press();
    // A round's buttons give the arrows back once one is pressed.
    if (onRequest) endRequest();
    return true;
}

}  // namespace pf
