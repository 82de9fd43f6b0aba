/*
 * Maintains the scene tree and flattens it into a draw list. A parent owns its children through
 * shared_ptr, while the link back up is a raw pointer that has to be cleared on detaching.
 * Entering and leaving the stage run overridable callbacks that may change the tree again, so
 * those loops walk a copy or a swapped-out list. Actions and timers live in the Director's
 * managers under the node's address. In visit, transform, opacity, colour and clip pass from
 * parent to child.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Action.h"
#include "platform/core/Director.h"

namespace pf {
namespace {

uint64_t g_arrival = 0;       // order in which children arrived, for equal local z
uint64_t g_visitCounter = 0;  // grows in drawing order across frames

constexpr float kDegToRad = 3.14159265358979f / 180.f;

uint8_t mulByte(uint8_t a, uint8_t b) {
    // Adding 127 rounds to the nearest value, so 255 leaves the other factor unchanged: 255 * 128
    // + 127 = 32767, and 32767 / 255 gives 128.
    return static_cast<uint8_t>((a * b + 127) / 255);
}

Color3B mulColor(const Color3B& a, const Color3B& b) {
    return {mulByte(a.r, b.r), mulByte(a.g, b.g), mulByte(a.b, b.b)};
}

Rect boundsOf(const Transform& t, const Size& s) {
    // Rotation or a negative scale can make any corner the extreme one, so all four are compared;
    // a 100 x 50 box turned by 90 degrees comes out as 50 x 100.
    const Vec2 p[4] = {t.apply({0.f, 0.f}), t.apply({s.width, 0.f}), t.apply({0.f, s.height}),
                       t.apply({s.width, s.height})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& v : p) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet get size 0 instead of a negative one: x ranges 0..10 and 20..30
    // give x0 = 20, x1 = 10 and width 0.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child held elsewhere outlives this node and must not keep a dangling parent pointer.
    for (auto& c : children_) c->parent_ = nullptr;
    // The managers hold raw pointers as keys; a later node at this address must not inherit them.
    Director& director = Director::getInstance();
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
}

// --- geometry

void Node::setPosition(const Vec2& p) {
    position_ = p;
}

Transform Node::getNodeToParentTransform() const {
    // translate(position) * rotate(-rotation) * scale * translate(-anchor in points)
    float c = 1.f, s = 0.f;
    if (rotation_ != 0.f) {
        const float rad = -rotation_ * kDegToRad;
        c = std::cos(rad);
        s = std::sin(rad);
    }
    Transform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    const float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Picks the translation that lands the anchor on position_. With width 100, anchor 0.5, scale
    // 2, no rotation and x = 200, tx is 200 - 2 * 50 = 100, so the content spans 100 to 300.
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

Transform Node::getNodeToWorldTransform() const {
    Transform t = getNodeToParentTransform();
    // Ancestors multiply from the left, nearest first. Nothing is cached, so setters need no
    // invalidation, but every call costs one product per ancestor.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    return boundsOf(getNodeToParentTransform(), contentSize_);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // Testing in node space stays exact under rotation, where the bounding box would grow.
    // Visibility and clipping are not considered.
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(worldPoint));
}

// --- look

bool Node::isVisibleInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// --- drawing order

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (parent_) {
        // A re-ordered child goes behind its new equals, as if it had just arrived.
        arrival_ = ++g_arrival;
        parent_->childrenDirty_ = true;
    }
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    // std::sort is not stable; the arrival number, unique among siblings, keeps equal z values in
    // a fixed order.
    std::sort(children_.begin(), children_.end(),
              [](const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) {
                  return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
              });
}

// --- tree

void Node::addChild(const std::shared_ptr<Node>& child) {
    if (child) addChild(child, child->localZ_);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZ) {
    if (!child || child->parent_ == this) return;
    // The walk starts at this, so adding a node to itself is refused too. A ring would keep its
    // own shared_ptrs alive and make the walks up parent_ endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child.get()) return;  // a node cannot hang below itself
    }
    // Moving a child passes false so that its actions and schedules survive; onExit still runs if
    // it was on stage.
    if (child->parent_) child->parent_->removeChild(child.get(), false);
    child->parent_ = this;
    child->localZ_ = localZ;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    if (running_) {
        child->onEnter();
        // onEnter may have taken the child off stage again, hence the second check. If this node
        // is still entering, the child gets the call later, together with it.
        if (transitionFinished_ && child->running_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZ, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(const std::shared_ptr<Node>& child, int localZ, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZ);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->parent_ != this) return;
    auto find = [&] {
        return std::find_if(children_.begin(), children_.end(),
                            [&](const std::shared_ptr<Node>& c) { return c.get() == child; });
    };
    auto it = find();
    // While removeAllChildren runs, the list is already swapped out but parent_ still points here;
    // a callback removing such a child stops here and leaves it to that loop.
    if (it == children_.end()) return;
    // Held until the bookkeeping is done; the child may die when this returns.
    std::shared_ptr<Node> hold = *it;
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    it = find();  // onExit may have changed the list
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    removeChild(getChildByName(name), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    removeChild(getChildByTag(tag), cleanupChild);
}

void Node::removeAllChildren() {
    std::vector<std::shared_ptr<Node>> old;
    // Callbacks see an empty list and may add children without disturbing the loop; those
    // newcomers stay.
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParent() {
    // The parent may hold the last reference, so this node may be gone when the call returns;
    // touch no member after it.
    if (parent_) parent_->removeChild(this, true);
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* n = this;
    bool any = false;
    size_t start = 0;
    // Empty segments are skipped, so "/Top//BtnPause" finds the same node as "Top/BtnPause". The
    // <= lets an empty path pass once without a lookup, which leaves any false and gives nullptr,
    // not this node.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            n = n->getChildByName(path.substr(start, end - start));
            if (!n) return nullptr;
            any = true;
        }
        start = end + 1;
    }
    return any ? const_cast<Node*>(n) : nullptr;
}

Node* Node::findDescendant(const std::string& name) const {
    // Tests a child, then its whole subtree, before the next sibling. It reads children_ directly,
    // so overrides of getChildByName are not consulted.
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

Node* Node::getRoot() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// --- life on stage

void Node::onEnter() {
    running_ = true;
    transitionFinished_ = false;
    // A child's onEnter may add or remove its siblings.
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        // A sibling's callback may have removed this child, entered it already through addChild,
        // or taken the parent itself off stage.
        if (c->parent_ == this && !c->running_ && running_) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared before the children's callbacks, so a child added meanwhile is not entered.
    running_ = false;
    transitionFinished_ = false;
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) {
        if (c->parent_ == this && c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Dropping actions and callbacks can destroy objects they hold and so change the tree; the
    // copy keeps the loop valid.
    std::vector<std::shared_ptr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// --- time

void Node::scheduleUpdate() {
    Director::getInstance().getScheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance().getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(fn), this, interval, -1, 0.f, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, int repeat, float delay,
                    const std::string& key) {
    Director::getInstance().getScheduler().schedule(std::move(fn), this, interval, repeat, delay, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Interval 0 with repeat 0 gives a single call; without a delay it comes on the first timer
    // pass that reaches the entry.
    Director::getInstance().getScheduler().schedule(std::move(fn), this, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance().getScheduler().unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance().getScheduler().unscheduleAllForTarget(this);
}

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this);
    return action.get();
}

void Node::stopAllActions() {
    Director::getInstance().getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance().getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance().getActionManager().getNumberOfRunningActionsInTarget(this);
}

// --- drawing

DrawState Node::childState(const DrawState& own, const Transform& world) const {
    DrawState s = own;
    // Children restart from full opacity, which drops the ancestors' share as well as this node's:
    // under a parent at 128, the children of a non-cascading node still get 255.
    if (!cascadeOpacity_) s.opacity = 255;
    if (!cascadeColor_) s.color = Color3B::white();
    if (clipping_) {
        Rect box = boundsOf(world, contentSize_);
        // The box is axis aligned, so a rotated node clips to its larger bounding box. An
        // inherited clip can only be narrowed.
        s.clip = own.clipped ? intersection(own.clip, box) : box;
        s.clipped = true;
    }
    return s;
}

void Node::visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState) {
    // Skips the whole subtree; its nodes keep the visitOrder_ of the last visit that reached them.
    if (!visible_) return;
    const Transform world = parentWorld * getNodeToParentTransform();
    DrawState own = parentState;
    own.opacity = mulByte(opacity_, parentState.opacity);
    own.color = mulColor(color_, parentState.color);
    const DrawState kids = childState(own, world);

    sortChildrenIfNeeded();
    size_t i = 0;
    const size_t n = children_.size();
    // Relies on the sort above: with z values -1, 0 and 2, the first child goes behind this node
    // and the other two in front. The loops need children_ to stay unchanged during the visit.
    for (; i < n && children_[i]->localZ_ < 0; ++i) children_[i]->visit(list, world, kids);
    visitOrder_ = ++g_visitCounter;
    lastGlobalZ_ = globalZ_;
    // Carries own, not kids, so a node is not clipped by its own rectangle. The command holds a
    // raw pointer and must be used before this node can die.
    if (hasContent()) list.push_back(DrawCommand{this, world, own, globalZ_});
    for (; i < n; ++i) children_[i]->visit(list, world, kids);
}

}  // namespace pf
