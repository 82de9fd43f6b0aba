/*
 * Checks nodes from three sides: mapping points between node and world space, linking and
 * searching the tree, and what a running scene makes of that tree. The transform and tree tests
 * work on free-standing nodes. The stage tests build on StageTest, whose SetUp resets the director
 * and runs an empty scene_, so a test first attaches nodes to scene_ and then steps frames or
 * collects a draw list. Draw order is read back as node names through drawOrder, which is why
 * those tests use named boxes: a plain node leaves no entry in the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "StageFixture.h"

using namespace pf;
using bftest::Box;

namespace {

// --- transforms

struct TransformCase {
    // Goes into failure messages and, once cleaned up, into the test's own name, so it must be
    // unique within the table.
    const char* name;
    // The position is where the anchor point lands in the parent; the anchor is a fraction of the
    // size, 0.5 being the middle.
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    // One point in both spaces. It is mapped each way, so a row needs scales that can be inverted,
    // which rules out zero.
    Vec2 local, world;
};

class NodeTransform : public testing::TestWithParam<TransformCase> {};

// The rows follow world = position + rotate(scale * (local - anchor * size)), and the way back
// undoes those steps in reverse.
TEST_P(NodeTransform, MapsNodePointsToWorldAndBack) {
    const TransformCase& c = GetParam();
    auto n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    Vec2 w = n->convertToWorldSpace(c.local);
    EXPECT_NEAR(w.x, c.world.x, 1e-3f) << c.name;
    EXPECT_NEAR(w.y, c.world.y, 1e-3f) << c.name;
    // Starts from the table's world point and not from w, so an error in the forward mapping
    // cannot cancel itself out here.
    Vec2 back = n->convertToNodeSpace(c.world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3f) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-3f) << c.name;
}

// In the third row the anchor sits at (20, 10) inside the node, so local (0, 0) is (-20, -10) away
// from it; scaling by (2, 3) gives (-40, -30), and adding (100, 50) gives (60, 20). In the fifth,
// (20, 10) lies (10, 0) from the anchor at (10, 10), and a quarter turn clockwise with y pointing
// up makes that (0, -10).
const TransformCase kTransformCases[] = {
    {"plain", {100, 50}, {0, 0}, {40, 20}, 1, 1, 0, {5, 5}, {105, 55}},
    {"centred anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 0}, {80, 40}},
    {"scale around the anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {0, 0}, {60, 20}},
    {"rotation is clockwise", {100, 50}, {0, 0}, {40, 20}, 1, 1, 90, {10, 0}, {100, 40}},
    {"rotation about the anchor", {0, 0}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, {20, 10}, {0, -10}},
    {"mirror", {0, 0}, {0, 0}, {10, 10}, -1, 1, 0, {3, 4}, {-3, 4}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodeTransform, testing::ValuesIn(kTransformCases),
                         [](const testing::TestParamInfo<TransformCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "scale around the anchor" becomes
                             // "scale_around_the_anchor". A case name with other punctuation would
                             // need it replaced here too.
                             std::string n = info.param.name;
                             for (char& ch : n) {
                                 if (ch == ' ' || ch == '-') ch = '_';
                             }
                             return n;
                         });

TEST(NodeSpace, NestedNodesComposeTheirTransforms) {
    auto parent = Node::create();
    parent->setPosition(100.f, 100.f);
    parent->setScale(2.f);
    auto child = Node::create();
    child->setPosition(10.f, 10.f);
    child->setContentSize(Size(4.f, 4.f));
    parent->addChild(child);
    // The child's transform applies first: (1, 0) + (10, 10) = (11, 10). The parent then doubles
    // it and adds 100, giving (122, 120).
    Vec2 w = child->convertToWorldSpace(Vec2(1.f, 0.f));
    EXPECT_NEAR(w.x, 122.f, 1e-4f);
    EXPECT_NEAR(w.y, 120.f, 1e-4f);
    // The 4 unit child covers 120..128 on both axes in world space, so 127 is inside and 129 is
    // outside.
    EXPECT_TRUE(child->hitTest(Vec2(127.f, 127.f)));
    EXPECT_FALSE(child->hitTest(Vec2(129.f, 121.f)));
    EXPECT_NEAR(child->convertToNodeSpace(Vec2(122.f, 120.f)).x, 1.f, 1e-4f);
}

TEST(NodeSpace, BoundingBoxOfARotatedNodeIsAxisAligned) {
    auto n = Node::create();
    n->setContentSize(Size(20.f, 10.f));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(50.f, 50.f);
    n->setRotation(90.f);
    // A quarter turn swaps the 20 by 10 extents, so the box around the centre (50, 50) reaches 5
    // to each side and 10 up and down.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 45.f, 1e-3f);
    EXPECT_NEAR(box.getMaxX(), 55.f, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 40.f, 1e-3f);
    EXPECT_NEAR(box.getMaxY(), 60.f, 1e-3f);
}

// --- tree

TEST(NodeTree, FindsChildrenByNameTagAndPath) {
    auto root = Node::create();
    auto top = Node::create();
    auto pause = Node::create();
    root->addChild(top, 0, "Top");
    top->addChild(pause, 0, "BtnPause");
    top->addChild(Node::create(), 0, 42);
    EXPECT_EQ(root->getChildByPath("Top/BtnPause"), pause.get());
    EXPECT_EQ(root->getChildByPath("Top"), top.get());
    EXPECT_EQ(root->getChildByPath("Top/Missing"), nullptr);
    // Only findDescendant searches below the direct children, so the bare name that fails here
    // succeeds there.
    EXPECT_EQ(root->getChildByPath("BtnPause"), nullptr) << "a path starts at direct children";
    EXPECT_EQ(root->getChildByPath(""), nullptr);
    EXPECT_EQ(root->findDescendant("BtnPause"), pause.get());
    EXPECT_NE(top->getChildByTag(42), nullptr);
    EXPECT_EQ(pause->getRoot(), root.get());
}

TEST(NodeTree, RefusesCyclesAndMovesAChildBetweenParents) {
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
    // a is already b's parent, so this would make a its own ancestor. The call must leave both
    // nodes as they were.
    b->addChild(a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    auto c = Node::create();
    // b still belongs to a at this point. Adding it elsewhere has to detach it from the old parent
    // first, or it would be listed twice.
    c->addChild(b);
    EXPECT_EQ(b->getParent(), c.get());
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

// Records enter and exit calls so the order can be checked.
class Probe : public Node {
public:
    // The log is borrowed, so it must outlive the probe's time on stage: the callbacks write
    // through the pointer without a null check.
    static std::shared_ptr<Probe> create(std::string name, std::vector<std::string>& log) {
        auto p = make<Probe>();
        p->setName(std::move(name));
        p->log_ = &log;
        return p;
    }
    void onEnter() override {
        // Logged before the base call, because Node::onEnter passes the event on to the children;
        // the other way round, the children would be listed ahead of their parent.
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back("finish " + getName());
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        log_->push_back("exit " + getName());
        Node::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeStage : public bftest::StageTest {};

TEST_F(NodeStage, AddingToARunningParentEntersTheWholeSubtree) {
    std::vector<std::string> log;
    auto a = Probe::create("a", log);
    auto b = Probe::create("b", log);
    a->addChild(b);
    EXPECT_TRUE(log.empty()) << "nothing enters off stage";
    scene_->addChild(a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    // Entering completes for the whole subtree before the first finish call, so a finish handler
    // can count on its descendants having entered.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "finish a", "finish b"}));
    log.clear();
    a->removeFromParent();
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "exit b"}));
}

TEST_F(NodeStage, RemovalWithCleanupStopsActionsAndSchedules) {
    auto keep = Box::create();
    auto drop = Box::create();
    scene_->addChild(keep);
    scene_->addChild(drop);
    int keepTicks = 0, dropTicks = 0;
    keep->schedule([&](float) { ++keepTicks; }, 0.f, "t");
    drop->schedule([&](float) { ++dropTicks; }, 0.f, "t");
    // Without cleanup the timer stays registered and only waits; with cleanup it is gone for good.
    scene_->removeChild(keep.get(), false);
    scene_->removeChild(drop.get(), true);
    EXPECT_TRUE(keep->isScheduled("t"));
    EXPECT_FALSE(drop->isScheduled("t"));
    frames(2, 0.1f);
    EXPECT_EQ(keepTicks, 0) << "off stage waits";
    // The old timer resumes without a new schedule call. An interval of 0 fires once a frame, so
    // two frames give two ticks.
    scene_->addChild(keep);
    frames(2, 0.1f);
    EXPECT_EQ(keepTicks, 2);
    EXPECT_EQ(dropTicks, 0);
}

// --- drawing order

std::vector<std::string> drawOrder(Director& d) {
    DrawList list;
    d.collectDrawList(list);
    std::vector<std::string> names;
    for (const auto& cmd : list) names.push_back(cmd.node->getName());
    return names;
}

TEST_F(NodeStage, ChildrenDrawByLocalZThenArrival) {
    auto parent = Box::create("p");
    scene_->addChild(parent);
    parent->addChild(Box::create("z2"), 2);
    parent->addChild(Box::create("m1a"), -1);
    parent->addChild(Box::create("z0a"), 0);
    parent->addChild(Box::create("z0b"), 0);
    parent->addChild(Box::create("m1b"), -1);
    // Children with a negative local z come before the parent itself, the rest after it, and equal
    // values keep the order of arrival.
    EXPECT_EQ(drawOrder(director()), (std::vector<std::string>{"m1a", "m1b", "p", "z0a", "z0b", "z2"}));
    parent->getChildByName("z0a")->setLocalZOrder(0);  // re-set: goes behind its equals
    parent->getChildByName("m1a")->setLocalZOrder(3);
    EXPECT_EQ(drawOrder(director()), (std::vector<std::string>{"m1b", "p", "z0b", "z0a", "z2", "m1a"}));
}

TEST_F(NodeStage, GlobalZLiftsANodeOverEverythingAndKeepsTreeOrderAmongEquals) {
    auto a = Box::create("a");
    auto b = Box::create("b");
    auto c = Box::create("c");
    scene_->addChild(a);
    scene_->addChild(b);
    scene_->addChild(c);
    auto inner = Box::create("a.inner");
    a->addChild(inner);
    inner->setGlobalZOrder(10.f);
    b->setGlobalZOrder(10.f);
    c->setGlobalZOrder(-1.f);
    // The tree walk gives a, a.inner, b, c. Sorting by global z moves c (-1) to the front and
    // leaves a.inner ahead of b, since both have 10.
    EXPECT_EQ(drawOrder(director()), (std::vector<std::string>{"c", "a", "a.inner", "b"}));
    EXPECT_LT(a->getVisitOrder(), inner->getVisitOrder());
    EXPECT_EQ(b->getLastGlobalZ(), 10.f);
}

TEST_F(NodeStage, GlobalZSortKeepsTreeOrderOverLongUnevenRuns) {
    // Enough nodes for several merge passes with an odd tail; the z values repeat
    // so that ties span the run boundaries.
    const float zs[] = {3, 0, -2, 3, 1, 0, 0, -2, 5, 1, 3, 0, -2, 1, 1, 5, 0, 3, -2, 0, 1, 0, 3};
    std::vector<std::pair<float, std::string>> expected;
    int i = 0;
    for (float z : zs) {
        auto box = Box::create(("n" + std::to_string(i++)).c_str());
        box->setGlobalZOrder(z);
        scene_->addChild(box);
        expected.emplace_back(z, box->getName());
    }
    // The reference must be a stable sort that compares z alone: comparing whole pairs would order
    // ties by name, putting "n12" before "n2". The four nodes at -2 come first, as n2, n7, n12,
    // n18.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& e : expected) names.push_back(e.second);
    EXPECT_EQ(drawOrder(director()), names);
    EXPECT_EQ(drawOrder(director()), names) << "a second frame through the kept buffer";
}

TEST_F(NodeStage, InvisibleNodesAndPlainNodesDrawNothing) {
    auto hidden = Box::create("hidden");
    hidden->addChild(Box::create("under hidden"));
    hidden->setVisible(false);
    auto plain = Node::create();
    plain->setName("plain");
    plain->addChild(Box::create("under plain"));
    scene_->addChild(hidden);
    scene_->addChild(plain);
    // Hiding a node takes its whole subtree out of the list, while a visible node without content
    // is merely skipped and its children still draw.
    EXPECT_EQ(drawOrder(director()), (std::vector<std::string>{"under plain"}));
    EXPECT_FALSE(hidden->getChildByName("under hidden")->isVisibleInHierarchy());
}

TEST_F(NodeStage, OpacityAndColourCascadeMultiplicatively) {
    auto parent = Box::create("p");
    auto child = Box::create("c");
    auto grandchild = Box::create("g");
    scene_->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 128, 0));
    child->setOpacity(128);
    DrawList list;
    director().collectDrawList(list);
    ASSERT_EQ(list.size(), 3u);
    // 128 * 128 / 255 is 64.25, stored as 64. The grandchild is fully opaque itself and so
    // inherits that value unchanged.
    EXPECT_EQ(list[1].state.opacity, 64);
    EXPECT_EQ(list[2].state.opacity, 64);
    EXPECT_EQ(list[2].state.color, Color3B(255, 128, 0));

    child->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    // The same list is passed again: collecting replaces the old entries, so the indexes below
    // still mean parent, child and grandchild.
    director().collectDrawList(list);
    EXPECT_EQ(list[1].state.opacity, 64) << "the child itself still follows its parent";
    EXPECT_EQ(list[2].state.opacity, 255) << "but passes nothing on";
    EXPECT_EQ(list[1].state.color, Color3B::white());
}

TEST_F(NodeStage, ClippingIntersectsWorldBoxes) {
    auto outer = Node::create();
    outer->setContentSize(Size(100.f, 100.f));
    outer->setPosition(10.f, 10.f);
    outer->setClippingEnabled(true);
    auto inner = Node::create();
    inner->setContentSize(Size(100.f, 100.f));
    inner->setPosition(50.f, 50.f);
    inner->setScale(0.5f);
    inner->setClippingEnabled(true);
    auto leaf = Box::create("leaf");
    scene_->addChild(outer);
    outer->addChild(inner);
    inner->addChild(leaf);
    DrawList list;
    director().collectDrawList(list);
    // Neither clipping node has content, so only the leaf is listed. The assertion also guards the
    // list[0] access below.
    ASSERT_EQ(list.size(), 1u);
    const DrawState& s = list[0].state;
    ASSERT_TRUE(s.clipped);
    // outer covers 10..110; inner covers 60..110 after its half scale.
    EXPECT_NEAR(s.clip.getMinX(), 60.f, 1e-4f);
    // The leaf covers just 60..65, yet the clip reaches 110: it is built from the clipping
    // ancestors and not narrowed to the node being drawn.
    EXPECT_NEAR(s.clip.getMaxX(), 110.f, 1e-4f);
    EXPECT_NEAR(s.clip.getMinY(), 60.f, 1e-4f);
    EXPECT_NEAR(s.clip.getMaxY(), 110.f, 1e-4f);
}

}  // namespace
