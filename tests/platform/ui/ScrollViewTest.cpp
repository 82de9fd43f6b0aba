// Scroll view: percent math, the range and the bounce at its ends, and how
// drags and taps share touches with the buttons inside.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using pf::ScrollView;
using pf::Size;
using pf::Vec2;
using uitest::TouchLog;
using uitest::UiTest;

std::shared_ptr<ScrollView> makeList(float viewH, float innerH) {
    auto sv = ScrollView::create();
    sv->setContentSize(Size(400.f, viewH));
    sv->setInnerContainerSize(Size(400.f, innerH));
    return sv;
}

struct PercentCase {
    float viewH, innerH, percent;
    float expectedY;        // inner container y after the jump
    float expectedPercent;  // what the view reports afterwards
};

void PrintTo(const PercentCase& c, std::ostream* os) {
    *os << "view " << c.viewH << ", inner " << c.innerH << ", " << c.percent << " %";
}

class ScrollPercent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(ScrollPercent, JumpPlacesTheInnerContainer) {
    const PercentCase& c = GetParam();
    auto sv = makeList(c.viewH, c.innerH);
    sv->jumpToPercentVertical(c.percent);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, c.expectedY);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0.f);
    EXPECT_FLOAT_EQ(sv->getScrolledPercentVertical(), c.expectedPercent);
}

INSTANTIATE_TEST_SUITE_P(Percent, ScrollPercent,
                         ::testing::Values(PercentCase{400.f, 1000.f, 0.f, -600.f, 0.f},   // top in view
                                           PercentCase{400.f, 1000.f, 100.f, 0.f, 100.f},  // bottom in view
                                           PercentCase{400.f, 1000.f, 50.f, -300.f, 50.f},
                                           PercentCase{400.f, 1000.f, 25.f, -450.f, 25.f},
                                           PercentCase{400.f, 1000.f, -10.f, -600.f, 0.f},  // clamped
                                           PercentCase{400.f, 1000.f, 150.f, 0.f, 100.f},
                                           PercentCase{400.f, 400.f, 70.f, 0.f, 0.f},    // nothing to scroll
                                           PercentCase{400.f, 300.f, 70.f, 0.f, 0.f}));  // grown to the view

TEST(ScrollViewMath, LowerEdgeOfTheViewFollowsThePercentFormula) {
    // The level map scrolls so that the view's lower edge sits at height v of the
    // list: a jump to 100 - v / (list - view) x 100 percent.
    const float viewH = 1000.f, listH = 4010.f;
    auto sv = makeList(viewH, listH);
    for (float v : {0.f, 130.f, 1690.f, 3010.f}) {
        sv->jumpToPercentVertical(100.f - v / (listH - viewH) * 100.f);
        EXPECT_NEAR(-sv->getInnerContainerPosition().y, v, 0.01f) << "v = " << v;
        EXPECT_NEAR((100.f - sv->getScrolledPercentVertical()) * (listH - viewH) / 100.f, v, 0.01f);
    }
    // Past the end of the list it stops at the top.
    sv->jumpToPercentVertical(100.f - 5000.f / (listH - viewH) * 100.f);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, viewH - listH);
}

TEST(ScrollViewMath, ResizingTheInnerContainerKeepsTheContentInRange) {
    auto sv = makeList(400.f, 1000.f);
    sv->jumpToTop();
    // Shrinking keeps the top in view (the store trims its ball page this way).
    sv->setInnerContainerSize(Size(400.f, 650.f));
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -250.f);
    // Never smaller than the view.
    sv->setInnerContainerSize(Size(100.f, 100.f));
    EXPECT_EQ(sv->getInnerContainerSize(), Size(400.f, 400.f));
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0.f);
    // A new view size shows the top again.
    sv->setInnerContainerSize(Size(400.f, 1000.f));
    sv->jumpToBottom();
    sv->setContentSize(Size(400.f, 500.f));
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -500.f);
}

class ScrollTouch : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A 400 x 400 view at (100, 100)-(500, 500), content 1000 high, top in view.
        sv = makeList(400.f, 1000.f);
        sv->setPosition(Vec2(100.f, 100.f));
        scene->addChild(sv);
        sv->jumpToTop();
        sv->addEventListener([this](ScrollView*, ScrollView::EventType t) { events.push_back(t); });
    }
    float innerY() const { return sv->getInnerContainerPosition().y; }
    bool saw(ScrollView::EventType t) const {
        return std::find(events.begin(), events.end(), t) != events.end();
    }
    /// A drag in steps of one frame each.
    void drag(Vec2 from, Vec2 to, int steps) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        up(to);
    }
    /// A button inside the content, centred at (x, y) of the inner container.
    std::shared_ptr<pf::Button> addButton(const std::string& name, float x, float y) {
        auto b = pf::Button::create();
        b->setName(name);
        b->setContentSize(Size(120.f, 80.f));
        b->setPosition(Vec2(x, y));
        sv->getInnerContainer()->addChild(b);
        return b;
    }

    std::shared_ptr<ScrollView> sv;
    std::vector<ScrollView::EventType> events;
};

TEST_F(ScrollTouch, PullingPastTheTopIsLimitedAndSpringsBack) {
    ASSERT_FLOAT_EQ(innerY(), -600.f);
    // Pull the top down by far more than the view.
    down(Vec2(300.f, 480.f));
    for (int i = 1; i <= 20; ++i) {
        move(Vec2(300.f, 480.f - 100.f * i));
        frames(1);
    }
    const float pulled = innerY();
    EXPECT_LT(pulled, -600.f);
    EXPECT_GE(pulled, -600.f - 400.f * ScrollView::kMaxOvershootFraction) << "pulled past the limit";
    up(Vec2(300.f, -1520.f));
    frames(60);
    EXPECT_FLOAT_EQ(innerY(), -600.f) << "did not come back to the top";
    EXPECT_TRUE(saw(ScrollView::EventType::BOUNCE_TOP));
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING_ENDED));
}

TEST_F(ScrollTouch, PullingPastTheBottomSpringsBackToTheBottom) {
    sv->jumpToBottom();
    drag(Vec2(300.f, 150.f), Vec2(300.f, 480.f), 10);
    frames(60);
    EXPECT_FLOAT_EQ(innerY(), 0.f);
    EXPECT_TRUE(saw(ScrollView::EventType::BOUNCE_BOTTOM));
}

TEST_F(ScrollTouch, WithoutBounceTheContentStopsAtTheEnds) {
    sv->setBounceEnabled(false);
    down(Vec2(300.f, 480.f));
    for (int i = 1; i <= 10; ++i) {
        move(Vec2(300.f, 480.f - 50.f * i));
        EXPECT_GE(innerY(), -600.f);
        frames(1);
    }
    up(Vec2(300.f, -20.f));
    frames(30);
    EXPECT_FLOAT_EQ(innerY(), -600.f);
}

TEST_F(ScrollTouch, SlowDragFollowsTheFingerAndFlingCoasts) {
    // Slow: each frame moves the content exactly as far as the finger, and it stays.
    down(Vec2(300.f, 200.f));
    for (int i = 1; i <= 10; ++i) {
        move(Vec2(300.f, 200.f + 10.f * i));
        frames(1);
    }
    EXPECT_FLOAT_EQ(innerY(), -500.f);
    for (int i = 0; i < 10; ++i) frames(1);  // held still before release
    up(Vec2(300.f, 300.f));
    frames(60);
    EXPECT_FLOAT_EQ(innerY(), -500.f) << "a release after holding still should not coast";

    // Fast: 60 units per frame, then released at once; it keeps going, inside the range.
    drag(Vec2(300.f, 150.f), Vec2(300.f, 330.f), 3);
    const float released = innerY();
    frames(120);
    EXPECT_GT(innerY(), released + 20.f) << "no inertia after a fling";
    EXPECT_LE(innerY(), 0.f);
    EXPECT_FALSE(sv->isScrolling());
}

TEST_F(ScrollTouch, TapOnAButtonInsideReachesIt) {
    auto b = addButton("b", 200.f, 800.f);  // shown at world y = 100 + 800 - 600 = 300
    TouchLog log;
    log.attach(*b);
    tap(Vec2(300.f, 300.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b:began", "b:ended"}));
    EXPECT_FLOAT_EQ(innerY(), -600.f);
}

struct DragOnButtonCase {
    const char* name;
    bool swallow;
    float distance;  // finger travel, upwards
    const char* last;
};
void PrintTo(const DragOnButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class DragOnButton : public ScrollTouch, public ::testing::WithParamInterface<DragOnButtonCase> {};

TEST_P(DragOnButton, ScrollsTheListAndCancelsTheButtonOnlyWhenItMovedFar) {
    const DragOnButtonCase& c = GetParam();
    auto b = addButton("b", 200.f, 800.f);
    b->setSwallowTouches(c.swallow);
    std::vector<std::string> phases;
    b->addTouchEventListener([&](pf::Widget*, uitest::Phase p) { phases.push_back(uitest::phaseName(p)); });

    // Slowly, with the finger staying on the button as it moves along.
    const int steps = 10;
    down(Vec2(300.f, 300.f));
    for (int i = 1; i <= steps; ++i) {
        move(Vec2(300.f, 300.f + c.distance * i / steps));
        frames(1);
    }
    for (int i = 0; i < 5; ++i) frames(1);
    up(Vec2(300.f, 300.f + c.distance));

    EXPECT_FLOAT_EQ(innerY(), -600.f + c.distance) << c.name << ": the list must move once with the finger";
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), "began") << c.name;
    EXPECT_EQ(phases.back(), c.last) << c.name;
}

INSTANTIATE_TEST_SUITE_P(DragOnButton, DragOnButton,
                         ::testing::Values(DragOnButtonCase{"swallowing, short", true, 5.f, "ended"},
                                           DragOnButtonCase{"swallowing, long", true, 150.f, "canceled"},
                                           DragOnButtonCase{"passing, short", false, 5.f, "ended"},
                                           DragOnButtonCase{"passing, long", false, 150.f, "canceled"}));

TEST_F(ScrollTouch, ButtonsScrolledOutOfTheViewTakeNoTouches) {
    // At inner y 520 the button shows at world y 100 + 520 - 600 = 20: below the view (100-500).
    auto b = addButton("b", 200.f, 520.f);
    TouchLog log;
    log.attach(*b);
    tap(Vec2(300.f, 20.f));
    EXPECT_TRUE(log.lines.empty()) << "a clipped-away button took a touch";
    sv->jumpToPercentVertical(30.f);  // inner y -420: the button at world y 200
    tap(Vec2(300.f, 200.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b:began", "b:ended"}));
}

TEST_F(ScrollTouch, EventsTellWhatTheContentDid) {
    sv->jumpToPercentVertical(50.f);
    EXPECT_EQ(events, (std::vector<ScrollView::EventType>{ScrollView::EventType::CONTAINER_MOVED}));
    events.clear();
    drag(Vec2(300.f, 300.f), Vec2(300.f, 330.f), 3);
    frames(120);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ScrollView::EventType::SCROLLING_BEGAN);
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLLING));
    EXPECT_TRUE(saw(ScrollView::EventType::CONTAINER_MOVED));
    EXPECT_EQ(events.back(), ScrollView::EventType::SCROLLING_ENDED);

    events.clear();
    sv->scrollToTop(0.5f);
    frames(40);
    EXPECT_FLOAT_EQ(innerY(), -600.f);
    EXPECT_TRUE(saw(ScrollView::EventType::SCROLL_TO_TOP));
    EXPECT_TRUE(saw(ScrollView::EventType::AUTOSCROLL_ENDED));
}

// --- the wheel (drags in design units, y up: +96 pushes the content up a notch)

struct WheelCase {
    const char* name;
    float startPercent;
    std::vector<float> notches;  // drags given one frame apart
    float endY;                  // inner y once the motion is over
    bool moved;
};

class WheelScroll : public ScrollTouch, public testing::WithParamInterface<WheelCase> {};

TEST_P(WheelScroll, MovesTheContentWithinItsRangeAndNotchesAddUp) {
    const WheelCase& c = GetParam();
    sv->jumpToPercentVertical(c.startPercent);
    events.clear();
    for (float dy : c.notches) {
        EXPECT_TRUE(sv->scrollContent(Vec2(0.f, dy))) << "a list takes the wheel, at its ends too";
        frames(1);
    }
    frames(30);
    EXPECT_FLOAT_EQ(innerY(), c.endY);
    EXPECT_FALSE(sv->isScrolling());
    EXPECT_EQ(saw(ScrollView::EventType::SCROLLING_BEGAN), c.moved);
    EXPECT_EQ(saw(ScrollView::EventType::SCROLLING_ENDED), c.moved);
    EXPECT_FALSE(saw(ScrollView::EventType::AUTOSCROLL_ENDED)) << "the player moved it, not a timed scroll";
}

INSTANTIATE_TEST_SUITE_P(Notches, WheelScroll,
                         testing::Values(WheelCase{"OneDown", 0.f, {96.f}, -504.f, true},
                                         WheelCase{"TwoQuickOnesAddUp", 0.f, {96.f, 96.f}, -408.f, true},
                                         WheelCase{"BackUp", 50.f, {-96.f}, -396.f, true},
                                         WheelCase{"PastTheBottomStopsThere", 90.f, {96.f, 96.f}, 0.f, true},
                                         WheelCase{"AtTheTopUpMovesNothing", 0.f, {-96.f}, -600.f, false},
                                         WheelCase{"ThereAndBack", 50.f, {96.f, -96.f}, -300.f, true}),
                         [](const testing::TestParamInfo<WheelCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(ScrollTouch, TheWheelGlidesAndAFingerHoldsTheContent) {
    sv->scrollContent(Vec2(0.f, 96.f));
    frames(2);
    EXPECT_GT(innerY(), -600.f);
    EXPECT_LT(innerY(), -504.f) << "a notch takes a few frames, not one jump";
    frames(30);
    down(Vec2(300.f, 300.f));
    EXPECT_TRUE(sv->scrollContent(Vec2(0.f, 96.f)));
    frames(30);
    EXPECT_FLOAT_EQ(innerY(), -504.f) << "the finger on the content wins over the wheel";
    up(Vec2(300.f, 300.f));
}

TEST_F(ScrollTouch, AWheelOverAButtonInTheListScrollsTheList) {
    // Through the dispatcher, as the window sends it: the button is asked first and hands it up.
    addButton("b", 200.f, 900.f);  // at world y 100 + 900 - 600 = 400: in the view
    pf::EventDispatcher::getInstance().dispatchScroll(Vec2(200.f, 400.f), Vec2(0.f, 96.f));
    frames(30);
    EXPECT_FLOAT_EQ(innerY(), -504.f);
    // A swallowing button beside the list keeps the wheel over it for itself.
    auto beside = pf::Button::create();
    beside->setContentSize(Size(80.f, 80.f));
    beside->setPosition(Vec2(600.f, 300.f));
    scene->addChild(beside);
    pf::EventDispatcher::getInstance().dispatchScroll(Vec2(600.f, 300.f), Vec2(0.f, 96.f));
    frames(30);
    EXPECT_FLOAT_EQ(innerY(), -504.f);
}

TEST_F(ScrollTouch, ChildrenOfTheContentAreFoundByName) {
    auto item = pf::Node::create();
    item->setName("7");
    auto buy = pf::Button::create();
    buy->setName("BtnBuy");
    item->addChild(buy);
    sv->getInnerContainer()->addChild(item);
    sv->setName("PageBall");
    EXPECT_EQ(sv->getChildByName("7"), item.get());
    EXPECT_EQ(scene->getChildByPath("PageBall/7/BtnBuy"), buy.get());
    EXPECT_EQ(scene->getChildByPath("PageBall/8/BtnBuy"), nullptr);
}

}  // namespace
