#pragma once
// The scene-graph node: a transform, a drawing order and children it owns.
// Nodes live in std::shared_ptr held by their parent; factories return them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace pf {

class Action;
class Renderer;
class Node;

/// Opacity (0-255) and colour after cascading from the parents.
struct DrawState {
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool clipped = false;
    Rect clip;  // world rectangle, used when clipped
};

/// One node to draw, collected by Node::visit in tree order and sorted by
/// global z-order (stable) before drawing.
struct DrawCommand {
    Node* node = nullptr;
    Transform world;
    DrawState state;
    float globalZ = 0.f;
};
using DrawList = std::vector<DrawCommand>;

/// Builds a node of type T and runs its init(); nullptr when init() fails.
template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    if (!p->init()) return nullptr;
    return p;
}

class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int INVALID_TAG = -1;

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::shared_ptr<Node> create() { return make<Node>(); }
    /// Runs once from the factory; false means the node is unusable.
    virtual bool init() { return true; }

    // --- identity
    const std::string& getName() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // --- geometry (design units; position is where the anchor sits in the parent)
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// Anchor in fractions of the content size, (0,0) bottom-left.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Uniform scale; getScale() returns scaleX.
    float getScale() const { return scaleX_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    /// Degrees, clockwise.
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }

    /// Bounding box of the content in the parent's space.
    Rect getBoundingBox() const;
    Transform getNodeToParentTransform() const;
    Transform getNodeToWorldTransform() const;
    Transform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// Whether a world point falls inside this node's content rectangle.
    bool hitTest(const Vec2& worldPoint) const;

    // --- look
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    /// Visible and every ancestor visible.
    bool isVisibleInHierarchy() const;
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    /// When on (the default), children multiply their opacity / colour by ours.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Children are clipped to this node's content rectangle (axis aligned).
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    // --- drawing order
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    /// Nodes with a higher global z draw above every node with a lower one.
    float getGlobalZOrder() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }

    // --- tree
    void addChild(const std::shared_ptr<Node>& child);
    void addChild(const std::shared_ptr<Node>& child, int localZ);
    void addChild(const std::shared_ptr<Node>& child, int localZ, int tag);
    void addChild(const std::shared_ptr<Node>& child, int localZ, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren();
    /// Detaches from the parent; the node dies unless someone else holds it.
    void removeFromParent();
    Node* getParent() const { return parent_; }
    /// First direct child with this name, or nullptr. Virtual so a container widget
    /// (the scroll view) can answer for the children of its inner node.
    virtual Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    /// Child lookup by a slash-separated path of names ("Top/BtnPause").
    Node* getChildByPath(const std::string& path) const;
    /// First node with this name anywhere below, depth first.
    Node* findDescendant(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    const std::vector<std::shared_ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// The root of the tree this node hangs in (the scene when running).
    Node* getRoot();
    std::shared_ptr<Node> getSharedPtr() { return shared_from_this(); }

    // --- life on stage
    bool isRunning() const { return running_; }
    virtual void onEnter();
    /// After onEnter, once the node is fully on stage; passed on to the children.
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    /// Stops every action and schedule of this node and its children.
    void cleanup();

    // --- time
    /// Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Calls fn every interval seconds (0 = every frame), repeat extra times
    /// after the first (-1 = forever), the first after delay seconds.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    /// Starts an action on this node; returns it.
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing
    /// Collects draw commands for this subtree into list.
    virtual void visit(DrawList& list, const Transform& parentWorld, const DrawState& parentState);
    /// Draws this node only; world maps content space to world (design units).
    virtual void draw(Renderer& /*renderer*/, const DrawCommand& /*cmd*/) {}
    /// Nodes that draw something override this so plain nodes stay out of the list.
    virtual bool hasContent() const { return false; }

    /// Tree order in which the last visit met this node; input uses it to give
    /// nodes drawn in front the first touch. Higher is in front.
    uint64_t getVisitOrder() const { return visitOrder_; }
    float getLastGlobalZ() const { return lastGlobalZ_; }

protected:
    void sortChildrenIfNeeded();
    DrawState childState(const DrawState& parentState, const Transform& world) const;

    std::string name_;
    int tag_ = INVALID_TAG;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    bool clipping_ = false;
    int localZ_ = 0;
    float globalZ_ = 0.f;
    uint64_t arrival_ = 0;
    bool childrenDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;  // onEnterTransitionDidFinish ran since the last onEnter
    uint64_t visitOrder_ = 0;
    float lastGlobalZ_ = 0.f;
    Node* parent_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
};

}  // namespace pf
