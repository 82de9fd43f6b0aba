/*
 * Drives touches, keys and scrolls through the EventDispatcher and compares who heard them, and in
 * what order, with an expected log. A pad is a node in the running scene with a listener that
 * writes to log_ and claims a touch if the point is inside the node. Calls to the dispatch methods
 * stand for the window's input; a touch begins, may move, and ends or is cancelled under the same
 * id. Director and EventDispatcher are shared by the process, so the fixture clears both around
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"

using namespace pf;

namespace {

// A scene with named 100 x 100 pads, each with a touch listener that logs
// what it hears and claims touches inside itself.
class TouchTest : public testing::Test {
protected:
    void SetUp() override {
        director().reset();
        input().removeAllEventListeners();
        scene_ = Scene::create();
        // The scene has to be the running one before input arrives, since nodes off the stage are
        // not asked.
        director().runWithScene(scene_);
    }
    void TearDown() override {
        // A filter set by a test captures that test's locals, so it must not outlive the test,
        // even one that stopped early.
        input().setInputFilter(nullptr);
        input().removeAllEventListeners();
        director().reset();
    }
    static Director& director() { return Director::getInstance(); }
    static EventDispatcher& input() { return EventDispatcher::getInstance(); }

    // Builds a listener without registering it, so the caller picks scene graph or fixed priority.
    // The node is held as a plain pointer: a shared one would keep it alive, and the tests on dead
    // nodes could not work.
    std::shared_ptr<EventListenerTouchOneByOne> listenerFor(Node* node, const std::string& name, bool swallow,
                                                            bool claim = true) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, node, name, claim](Touch* t, Event*) {
            // Logged before the hit test, so the log shows who was asked and not just who claimed.
            log_.push_back(name + " began");
            return claim && node->hitTest(t->getLocation());
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log_.push_back(name + " moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + " ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log_.push_back(name + " cancelled"); };
        return l;
    }

    // The parent keeps the node alive, so a caller may ignore the result; a null parent means the
    // scene. Without a position a pad covers (0,0) to (100,100), which is why taps at (50,50)
    // reach pads that were not moved.
    std::shared_ptr<Node> pad(const std::string& name, Node* parent = nullptr, bool swallow = true,
                              int z = 0) {
        auto n = Node::create();
        n->setName(name);
        n->setContentSize(Size(100.f, 100.f));
        (parent ? parent : scene_.get())->addChild(n, z);
        input().addEventListenerWithSceneGraphPriority(listenerFor(n.get(), name, swallow), n.get());
        return n;
    }

    void tap(Vec2 at) {
        input().dispatchTouchBegan(0, at);
        input().dispatchTouchEnded(0, at);
    }

    std::shared_ptr<Scene> scene_;
    std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, TheNodeDrawnInFrontIsAskedFirst) {
    pad("back");
    pad("front");
    tap(Vec2(50.f, 50.f));
    // Both have the same z, so the later child is in front. It swallows the touch, and back is not
    // even asked.
    EXPECT_EQ(log_, (Log{"front began", "front ended"}));
}

TEST_F(TouchTest, LocalZAndGlobalZDecideWhatIsInFront) {
    auto low = pad("low", nullptr, true, 5);
    pad("high", nullptr, true, 0);
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_.front(), "low began") << "local z 5 draws over 0";
    log_.clear();
    // high has local z 0 against low's 5; the global z is compared before either.
    scene_->getChildByName("high")->setGlobalZOrder(1.f);
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_.front(), "high began") << "global z wins over tree order";
}

TEST_F(TouchTest, ChildrenBehindTheirParentAreAskedAfterIt) {
    auto parent = pad("parent");
    pad("under", parent.get(), true, -1);
    pad("over", parent.get(), true, 1);
    tap(Vec2(50.f, 50.f));
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.front(), "over began");
    // Takes away the listener and leaves the node. The parent answers next because under, at z -1,
    // is drawn before it.
    input().removeEventListenersForTarget(scene_->getChildByName("parent")->getChildByName("over"));
    log_.clear();
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_.front(), "parent began");
}

TEST_F(TouchTest, FixedPrioritiesBracketTheSceneGraph) {
    pad("pad", nullptr, false);
    auto early = listenerFor(scene_.get(), "early", false);
    auto late = listenerFor(scene_.get(), "late", false);
    auto earliest = listenerFor(scene_.get(), "earliest", false);
    input().addEventListenerWithFixedPriority(late, 1);
    input().addEventListenerWithFixedPriority(early, -1);
    input().addEventListenerWithFixedPriority(earliest, -5);
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    // Fixed priorities run from low to high: -5 and -1 before the scene graph, 1 after it. They
    // were registered as late, early, earliest, so that order plays no part. Nothing swallows, so
    // the touch gets to the end of the list.
    EXPECT_EQ(log_, (Log{"earliest began", "early began", "pad began", "late began"}));
    input().dispatchTouchCancelled(0);
}

TEST_F(TouchTest, SwallowingStopsTheTouchOnlyWhenClaimed) {
    pad("back");
    auto front = pad("front", nullptr, false);
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"front began", "back began", "front ended", "back ended"}))
        << "no swallow: both claim";

    log_.clear();
    front->setPosition(500.f, 500.f);  // the front pad no longer covers the point
    auto swallowing = pad("swallowing");
    swallowing->setPosition(500.f, 500.f);
    // swallowing and front both sit at (500,500): they are asked, miss and hear no more. The tap
    // at (550,550) below is claimed by swallowing, so front, which covers that point too, is not
    // asked.
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"swallowing began", "front began", "back began", "back ended"}))
        << "a swallowing listener that does not claim lets the touch through";

    log_.clear();
    tap(Vec2(550.f, 550.f));
    EXPECT_EQ(log_, (Log{"swallowing began", "swallowing ended"}));
}

TEST_F(TouchTest, OnlyClaimingListenersHearTheRestOfTheTouch) {
    pad("back", nullptr, false);
    auto front = pad("front", nullptr, false);
    front->setPosition(200.f, 0.f);
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    input().dispatchTouchMoved(0, Vec2(250.f, 50.f));
    input().dispatchTouchEnded(0, Vec2(250.f, 50.f));
    // The move lands on front, at 200 to 300, but the claim was settled at the start and stays
    // with back.
    EXPECT_EQ(log_, (Log{"front began", "back began", "back moved", "back ended"}))
        << "moving onto another node does not hand the touch over";
    EXPECT_EQ(input().getActiveTouchCount(), 0u);

    log_.clear();
    // Finger 0 has no open touch now, so neither call finds a claimant, though the point lies on
    // back.
    input().dispatchTouchMoved(0, Vec2(60.f, 60.f));
    input().dispatchTouchEnded(0, Vec2(60.f, 60.f));
    EXPECT_TRUE(log_.empty()) << "an ended touch is over";
}

TEST_F(TouchTest, TwoFingersAreClaimedSeparately) {
    auto left = pad("left");
    auto right = pad("right");
    right->setPosition(200.f, 0.f);
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    input().dispatchTouchBegan(1, Vec2(250.f, 50.f));
    input().dispatchTouchCancelled(1);
    input().dispatchTouchEnded(0, Vec2(50.f, 50.f));
    // Touch 0: right is asked first as the later child, misses, and left claims. Touch 1 is
    // claimed and swallowed by right, so left has no second start. The cancel and the end then go
    // by touch id, not by position.
    EXPECT_EQ(log_, (Log{"right began", "left began", "right began", "right cancelled", "left ended"}));
}

TEST_F(TouchTest, MovesReachTheClaimantsInTheOrderTheyWereAsked) {
    input().addEventListenerWithFixedPriority(listenerFor(scene_.get(), "late", false), 1);
    input().addEventListenerWithFixedPriority(listenerFor(scene_.get(), "early", false), -1);
    pad("back", nullptr, false);
    pad("miss", nullptr, false)->setPosition(500.f, 500.f);
    pad("front", nullptr, false);
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    // Drops the lines of the start; what counts here is the order of the moves. late was
    // registered before early, and miss was asked but has no claim.
    log_.clear();
    input().dispatchTouchMoved(0, Vec2(60.f, 60.f));
    EXPECT_EQ(log_, (Log{"early moved", "front moved", "back moved", "late moved"}));
    input().dispatchTouchCancelled(0);
}

TEST_F(TouchTest, AMoveMayDispatchAnotherTouchFromItsCallback) {
    // The inner dispatch has other claimants; it must leave the outer one's list alone.
    auto make = [this](const std::string& name, const std::vector<int>& claims, bool nest) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(false);
        l->onTouchBegan = [claims](Touch* t, Event*) {
            return std::find(claims.begin(), claims.end(), t->getId()) != claims.end();
        };
        l->onTouchMoved = [this, name, nest](Touch* t, Event*) {
            log_.push_back(name + " moved " + std::to_string(t->getId()));
            // The test for id 0 stops the nested move of touch 1 from nesting again without end.
            if (nest && t->getId() == 0) input().dispatchTouchMoved(1, Vec2(60.f, 60.f));
        };
        return l;
    };
    std::vector<std::shared_ptr<Node>> nodes;
    for (auto [name, claims, nest] : {std::make_tuple("back", std::vector<int>{0}, false),
                                      std::make_tuple("middle", std::vector<int>{1}, false),
                                      std::make_tuple("front", std::vector<int>{0, 1}, true)}) {
        nodes.push_back(Node::create());
        scene_->addChild(nodes.back());
        input().addEventListenerWithSceneGraphPriority(make(name, claims, nest), nodes.back().get());
    }
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    input().dispatchTouchBegan(1, Vec2(50.f, 50.f));
    input().dispatchTouchMoved(0, Vec2(70.f, 70.f));
    // Touch 0 belongs to front and back, touch 1 to front and middle. front hears 0 and moves
    // touch 1 from inside, which runs to its end; then the outer move goes on to back. With one
    // list for both, back could be lost or middle asked for touch 0.
    EXPECT_EQ(log_, (Log{"front moved 0", "front moved 1", "middle moved 1", "back moved 0"}));
    input().dispatchTouchCancelled(0);
    input().dispatchTouchCancelled(1);
}

TEST_F(TouchTest, TheInputFilterSeesWhatComesFromOutsideAndMayDropIt) {
    // A recording sees each event fed in once, in order; a replay drops the window's own.
    pad("pad", nullptr, true);
    auto nested = EventListenerKeyboard::create();
    nested->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) EventDispatcher::getInstance().dispatchKeyPressed(KeyCode::KEY_ENTER);
    };
    input().addEventListenerWithFixedPriority(nested, 1);
    std::vector<InputEvent> seen;
    bool pass = true;
    // Records first and then answers, so dropped events are seen too. It refers to seen and pass,
    // and is taken off before they go.
    input().setInputFilter([&](const InputEvent& e) {
        seen.push_back(e);
        return pass;
    });
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    // Finger 0 is still down: the old touch is cancelled and a new one begins, which gives "pad
    // cancelled" and the second "pad began" in the log.
    input().dispatchTouchBegan(0, Vec2(40.f, 40.f));  // the lost end's cancel is the dispatcher's own
    input().dispatchTouchMoved(0, Vec2(45.f, 45.f));
    input().dispatchKeyReleased(KeyCode::KEY_BACK);  // its listener's key press is not from outside
    pass = false;
    input().dispatchTouchEnded(0, Vec2(45.f, 45.f));
    input().dispatch({InputEvent::Kind::TOUCH_BEGAN, 3, Vec2(50.f, 50.f), KeyCode::KEY_NONE});
    using K = InputEvent::Kind;
    std::vector<std::tuple<K, int, float, KeyCode>> got;
    for (const InputEvent& e : seen) got.emplace_back(e.kind, e.id, e.location.x, e.key);
    // Six events in the order fed in. The dispatcher's own cancel and the nested ENTER are
    // missing, while the last two are here though the filter dropped them.
    EXPECT_EQ(got, (std::vector<std::tuple<K, int, float, KeyCode>>{
                       {K::TOUCH_BEGAN, 0, 50.f, KeyCode::KEY_NONE},
                       {K::TOUCH_BEGAN, 0, 40.f, KeyCode::KEY_NONE},
                       {K::TOUCH_MOVED, 0, 45.f, KeyCode::KEY_NONE},
                       {K::KEY_RELEASED, 0, 0.f, KeyCode::KEY_BACK},
                       {K::TOUCH_ENDED, 0, 45.f, KeyCode::KEY_NONE},
                       {K::TOUCH_BEGAN, 3, 50.f, KeyCode::KEY_NONE},
                   }));
    // The dropped end and the dropped touch never reached the pad.
    EXPECT_EQ(log_, (Log{"pad began", "pad cancelled", "pad began", "pad moved"}));
    // The end of touch 0 was dropped, so it is still open; touch 3 never opened.
    EXPECT_EQ(input().getActiveTouchCount(), 1u);
    input().setInputFilter(nullptr);
    // Has to follow the filter's removal, or the filter would drop it as well.
    input().dispatchTouchCancelled(0);
}

TEST_F(TouchTest, TouchReportsItsPath) {
    auto l = EventListenerTouchOneByOne::create();
    Vec2 start, previous, now;
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        now = t->getLocation();
    };
    input().addEventListenerWithSceneGraphPriority(l, scene_.get());
    input().dispatchTouchBegan(0, Vec2(1.f, 1.f));
    input().dispatchTouchMoved(0, Vec2(2.f, 2.f));
    input().dispatchTouchMoved(0, Vec2(4.f, 5.f));
    // After moves to (2,2) and (4,5) the previous place is that of the move before, and the start
    // stays (1,1).
    EXPECT_EQ(start, Vec2(1.f, 1.f));
    EXPECT_EQ(previous, Vec2(2.f, 2.f));
    EXPECT_EQ(now, Vec2(4.f, 5.f));
    input().dispatchTouchEnded(0, Vec2(4.f, 5.f));
}

TEST_F(TouchTest, ListenersOfRemovedOrDeadNodesAreNotAsked) {
    auto gone = pad("gone");
    auto offStage = pad("offstage");
    pad("back", nullptr, false);
    std::weak_ptr<Node> weakGone = gone;
    gone->removeFromParent();
    gone.reset();
    ASSERT_TRUE(weakGone.expired());
    offStage->removeFromParent();
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"back began", "back ended"}));

    log_.clear();
    // The dispatcher kept the listener while its node was off stage, so nothing is registered
    // again. As the latest child the node is in front and swallows.
    scene_->addChild(offStage);
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_.front(), "offstage began") << "back on stage, asked again";
}

// Screens built and left again with no touch in between (a level map opened
// and closed from the keyboard, the fuzz targets) must not pile up the
// listeners of their dead buttons: the dispatcher would walk them all at every
// add, and hold their callbacks for ever.
TEST_F(TouchTest, ListenersOfDeadNodesGoEvenWithoutATouch) {
    auto live = pad("live");
    for (int screen = 0; screen < 100; ++screen) {
        auto layer = Node::create();
        scene_->addChild(layer);
        for (int button = 0; button < 50; ++button) pad("button", layer.get());
        layer->removeFromParent();  // the screen and its 50 buttons die here
    }
    // 100 screens of 50 buttons make 5000. The bound of 200 leaves the dispatcher free to clear
    // out now and then instead of at every removal.
    EXPECT_LT(input().getListenerCount(), 200u) << "5000 listeners of dead nodes are still held";
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"live began", "live ended"})) << "the live listener is kept";
}

TEST_F(TouchTest, AClaimedTouchIsNotDeliveredToANodeRemovedMeanwhile) {
    auto n = pad("n");
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    // n is still alive through the local pointer; being off the stage is what ends its claim.
    n->removeFromParent();
    input().dispatchTouchEnded(0, Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"n began"}));
}

TEST_F(TouchTest, ListenersAddedOrRemovedDuringADispatchAreSafe) {
    auto back = pad("back", nullptr, false);
    auto l = EventListenerTouchOneByOne::create();
    std::shared_ptr<EventListenerTouchOneByOne> added;
    EventListenerTouchOneByOne* self = l.get();
    l->onTouchBegan = [&](Touch*, Event*) {
        log_.push_back("front began");
        // Remove the listener behind, add a new one, and remove ourselves.
        input().removeEventListenersForTarget(back.get());
        added = listenerFor(scene_.get(), "added", false);
        input().addEventListenerWithFixedPriority(added, 1);
        input().removeEventListener(self);
        return true;
    };
    auto front = Node::create();
    scene_->addChild(front);
    input().addEventListenerWithSceneGraphPriority(l, front.get());
    input().dispatchTouchBegan(0, Vec2(50.f, 50.f));
    input().dispatchTouchEnded(0, Vec2(50.f, 50.f));
    // back was removed before its turn, added came too late for this touch, and front's claim went
    // with its listener, even though the callback returned true. The next tap finds added alone.
    EXPECT_EQ(log_, (Log{"front began"})) << "a listener that removed itself keeps no claim";
    log_.clear();
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_, (Log{"added began", "added ended"}));
}

TEST_F(TouchTest, AListenerMayDestroyItsOwnNodeInItsCallback) {
    pad("back", nullptr, false);
    auto n = Node::create();
    n->setContentSize(Size(100.f, 100.f));
    scene_->addChild(n);
    std::weak_ptr<Node> weak = n;
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch*, Event*) {
        // lock() holds the node for the length of this statement; the scene has the last other
        // reference, so the node dies right after, still inside its own callback.
        weak.lock()->removeFromParent();
        return true;
    };
    input().addEventListenerWithSceneGraphPriority(l, n.get());
    n.reset();
    tap(Vec2(50.f, 50.f));
    EXPECT_TRUE(weak.expired());
    tap(Vec2(50.f, 50.f));
    // The first tap was claimed and swallowed, so back did not hear it, and the dead node hears no
    // end. Both lines come from the second tap.
    EXPECT_EQ(log_, (Log{"back began", "back ended"})) << "the swallowed first tap reached nobody else";
}

TEST_F(TouchTest, DisabledListenersAreSkipped) {
    pad("back", nullptr, false);
    auto front = pad("front");
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    l->setEnabled(false);
    // Ahead of the scene graph, claiming and swallowing: if it were asked, front would get
    // nothing.
    input().addEventListenerWithFixedPriority(l, -1);
    tap(Vec2(50.f, 50.f));
    EXPECT_EQ(log_.front(), "front began");
}

TEST_F(TouchTest, KeysReachEveryEnabledListenerInOrder) {
    std::vector<std::string> keys;
    auto make = [&](const std::string& name) {
        auto k = EventListenerKeyboard::create();
        k->onKeyReleased = [&keys, name](KeyCode code, Event*) {
            keys.push_back(name + (code == KeyCode::KEY_BACK ? " back" : " other"));
        };
        return k;
    };
    auto front = Node::create();
    auto back = Node::create();
    scene_->addChild(back);
    scene_->addChild(front);
    auto disabled = make("disabled");
    disabled->setEnabled(false);
    input().addEventListenerWithSceneGraphPriority(make("back"), back.get());
    input().addEventListenerWithSceneGraphPriority(make("front"), front.get());
    input().addEventListenerWithSceneGraphPriority(disabled, front.get());
    input().addEventListenerWithFixedPriority(make("fixed"), 1);
    input().dispatchKeyPressed(KeyCode::KEY_BACK);
    EXPECT_TRUE(keys.empty()) << "no pressed handlers here";
    input().dispatchKeyReleased(KeyCode::KEY_BACK);
    // Keys have no claim: each enabled listener hears them, front node first and fixed priority 1
    // last.
    EXPECT_EQ(keys, (Log{"front back", "back back", "fixed back"}));

    keys.clear();
    auto stopper = EventListenerKeyboard::create();
    stopper->onKeyReleased = [](KeyCode, Event* e) { e->stopPropagation(); };
    input().addEventListenerWithFixedPriority(stopper, -1);
    input().dispatchKeyReleased(KeyCode::KEY_OTHER);
    EXPECT_TRUE(keys.empty());
}

// --- the wheel: offered in a touch's order until someone takes it or a cover stops it

struct ScrollCase {
    const char* name;
    Vec2 at;
    bool frontTakes;    // the front list takes scrolls over it (else it lets them pass)
    bool cover;         // a swallowing cover without a scroll handler lies over everything
    bool backDisabled;  // the back list's listener is switched off
    std::vector<std::string> heard;
};

// TouchTest is already a testing::Test, so just the parameter half is added; TestWithParam would
// bring in a second one.
class ScrollOrder : public TouchTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollOrder, GoesToWhoTakesItInFrontFirst) {
    const ScrollCase& c = GetParam();
    // Back list (0,0)-(100,100) and front list over its right half and beyond.
    auto scrollPad = [&](const std::string& name, Vec2 at, bool takes) {
        // The pad's own touch listener has no scroll handler and does not swallow, so it lets
        // scrolls by; the scroll handler is a second listener on the same node.
        auto n = pad(name, nullptr, false);
        n->setPosition(at);
        auto l = EventListenerTouchOneByOne::create();
        Node* node = n.get();
        l->onScroll = [this, node, name, takes](Vec2 world, Vec2 drag, Event*) {
            // Unlike a touch's start, a scroll is logged after the hit test, so the log names just
            // the lists under the point.
            if (!node->hitTest(world)) return false;
            log_.push_back(name + " " + std::to_string(static_cast<int>(drag.y)));
            return takes;
        };
        input().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    };
    auto back = scrollPad("back", Vec2(0.f, 0.f), true);
    scrollPad("front", Vec2(50.f, 0.f), c.frontTakes);
    // A pad with no scroll handler that does not swallow lets scrolls by.
    pad("label", nullptr, false);
    if (c.cover) {
        auto cover = EventListenerTouchOneByOne::create();
        cover->setSwallowTouches(true);
        cover->onTouchBegan = [](Touch*, Event*) { return true; };
        // Priority -1 puts it before both lists. Swallowing is what stops the scroll: the cover
        // has no onScroll to take it.
        input().addEventListenerWithFixedPriority(cover, -1);
    }
    back->setEnabled(!c.backDisabled);
    input().dispatchScroll(c.at, Vec2(0.f, -96.f));
    EXPECT_EQ(log_, c.heard);
}

// back spans x 0 to 100 and front 50 to 150: 75 is over both, 25 over back, 300 over neither. With
// back switched off, front still hears the scroll and lets it pass, and nobody follows.
INSTANTIATE_TEST_SUITE_P(
    Points, ScrollOrder,
    testing::Values(ScrollCase{"OverBothTheFrontTakesIt", {75.f, 50.f}, true, false, false, {"front -96"}},
                    ScrollCase{
                        "FrontLetsItPass", {75.f, 50.f}, false, false, false, {"front -96", "back -96"}},
                    ScrollCase{"OnlyTheBackUnderIt", {25.f, 50.f}, true, false, false, {"back -96"}},
                    ScrollCase{"OffBothNobody", {300.f, 300.f}, true, false, false, {}},
                    ScrollCase{"ADialogsCoverStopsIt", {75.f, 50.f}, true, true, false, {}},
                    ScrollCase{"ADisabledListIsSkipped", {75.f, 50.f}, false, false, true, {"front -96"}}),
    [](const testing::TestParamInfo<ScrollCase>& i) { return std::string(i.param.name); });

TEST_F(TouchTest, AScrollPassesTheInputFilterAndIsRecordedWithItsDrag) {
    std::vector<InputEvent> seen;
    input().setInputFilter([&](const InputEvent& e) {
        seen.push_back(e);
        return false;  // a replay drops what the window sends
    });
    auto l = EventListenerTouchOneByOne::create();
    bool heard = false;
    l->onScroll = [&](Vec2, Vec2, Event*) { return heard = true; };
    input().addEventListenerWithFixedPriority(l, 1);
    input().dispatchScroll(Vec2(10.f, 20.f), Vec2(0.f, 192.f));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, InputEvent::Kind::SCROLL);
    EXPECT_EQ(seen[0].location, Vec2(10.f, 20.f));
    EXPECT_EQ(seen[0].drag, Vec2(0.f, 192.f));
    EXPECT_FALSE(heard) << "the filter dropped it";
    input().setInputFilter(nullptr);
    // dispatch() asks the filter too, so the filter had to go first. The recorded event is enough
    // to repeat the scroll.
    input().dispatch(seen[0]);  // as a replay delivers it
    EXPECT_TRUE(heard);
}

}  // namespace
