// Touch phases, priority by drawing order, swallowing, blocking layers and
// widgets that must not take touches.
#include <gtest/gtest.h>

#include "platform/render/SpriteFrameCache.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using pf::Size;
using pf::Vec2;
using uitest::TouchLog;
using uitest::UiTest;

// One touch: a list of points, the first a touch-down, the last a release
// (or, with cancel set, a cancel by the system); the ones between are moves.
struct PhaseCase {
    const char* name;
    // Must hold at least one point, since the test reads front() and back(). With two points there
    // are no moves; with four, the second and third are moves.
    std::vector<Vec2> points;
    // When set, the last point is not used: the move loop stops before it and no release is sent.
    bool cancel;
    std::vector<std::string> expected;
};
// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// PhaseCase. Without it a parameter would be printed as raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetPhases : public UiTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(WidgetPhases, ReportsPhasesAndEndsOnlyInside) {
    const PhaseCase& c = GetParam();
    // 200 x 100 around (360, 640): x 260-460, y 590-690.
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    TouchLog log;
    log.attach(*w);

    down(c.points.front());
    // The bound leaves the last point for the release. For {kIn, kOut, kIn2, kIn2} it sends
    // indexes 1 and 2 as moves, and index 3 goes to up().
    for (size_t i = 1; i + 1 < c.points.size(); ++i) move(c.points[i]);
    // The system's cancel carries a touch id and no position, so the press must end as canceled
    // although the finger was still inside.
    if (c.cancel)
        pf::EventDispatcher::getInstance().dispatchTouchCancelled(0);
    else
        up(c.points.back());

    EXPECT_EQ(log.lines, c.expected) << c.name;
    EXPECT_FALSE(w->isHighlighted()) << c.name << ": the pressed look outlived the touch";
}

// Against x 260-460 and y 590-690, kIn is the centre, kIn2 is inside near the lower right corner,
// kOut lies 140 units past the right side, and kEdge is exactly the upper right corner.
const Vec2 kIn(360.f, 640.f), kIn2(440.f, 600.f), kOut(600.f, 640.f), kEdge(460.f, 690.f);

// Leaving the widget does not end the press: "out and back in" still gives ended, because the
// place of the release decides. "jump out on release" has no move before it, so the release's own
// position must be tested, not the last known one. "down outside" shows that a touch must begin on
// the widget to belong to it.
INSTANTIATE_TEST_SUITE_P(
    Phases, WidgetPhases,
    ::testing::Values(
        PhaseCase{"tap inside", {kIn, kIn}, false, {"w:began", "w:ended"}},
        PhaseCase{"move inside", {kIn, kIn2, kIn2}, false, {"w:began", "w:moved", "w:ended"}},
        PhaseCase{"released outside", {kIn, kOut, kOut}, false, {"w:began", "w:moved", "w:canceled"}},
        PhaseCase{
            "out and back in", {kIn, kOut, kIn2, kIn2}, false, {"w:began", "w:moved", "w:moved", "w:ended"}},
        PhaseCase{"jump out on release", {kIn, kOut}, false, {"w:began", "w:canceled"}},
        PhaseCase{"the edge is inside", {kEdge, kEdge}, false, {"w:began", "w:ended"}},
        PhaseCase{"down outside", {kOut, kIn}, false, {}},
        PhaseCase{"cancelled by the system", {kIn, kIn}, true, {"w:began", "w:canceled"}}));

TEST_F(UiTest, PressedLookFollowsTheFinger) {
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    down(Vec2(360.f, 640.f));
    EXPECT_TRUE(w->isHighlighted());
    move(Vec2(600.f, 640.f));
    EXPECT_FALSE(w->isHighlighted());
    // The look is worked out anew on a move, so coming back to x 400 lights the widget again
    // without a new touch-down.
    move(Vec2(400.f, 640.f));
    EXPECT_TRUE(w->isHighlighted());
    up(Vec2(400.f, 640.f));
    EXPECT_FALSE(w->isHighlighted());
}

TEST_F(UiTest, PressedLookSetByCodeSurvivesEnteringTheStage) {
    auto b = pf::Button::create();
    b->setTouchEnabled(false);
    b->setHighlighted(true);
    scene->addChild(b);
    EXPECT_TRUE(b->isHighlighted());
    // Touch is already off here, so it is switched on first to make the next call a real change,
    // which has to clear the look.
    b->setTouchEnabled(true);
    b->setTouchEnabled(false);
    EXPECT_FALSE(b->isHighlighted()) << "turning touch off keeps a pressed look";
}

TEST_F(UiTest, WidgetDrawnInFrontGetsTheTouchFirst) {
    // The boxes cover x 260-460 and 300-500, so x 380 lies in both and drawing order alone decides
    // who gets the tap.
    auto back = box("back", Vec2(360.f, 640.f), Size(200.f, 200.f));
    auto front = box("front", Vec2(400.f, 640.f), Size(200.f, 200.f));
    scene->addChild(back);
    scene->addChild(front);  // added later: drawn above
    TouchLog log;
    log.attach(*back);
    log.attach(*front);

    tap(Vec2(380.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"front:began", "front:ended"}));

    // A higher local z puts the other one in front.
    log.lines.clear();
    back->setLocalZOrder(5);
    tap(Vec2(380.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"back:began", "back:ended"}));

    // Global z beats the tree order.
    log.lines.clear();
    back->setLocalZOrder(0);
    // Local z is level again and back is now the last one added, so front can win only through its
    // global z of 9.
    scene->addChild(back->getSharedPtr());
    front->setGlobalZOrder(9);
    tap(Vec2(380.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(UiTest, PassingWidgetLetsTheTouchReachWhatIsBehind) {
    auto back = box("back", Vec2(360.f, 640.f), Size(200.f, 200.f));
    auto front = box("front", Vec2(360.f, 640.f), Size(100.f, 100.f));
    scene->addChild(back);
    scene->addChild(front);
    front->setSwallowTouches(false);
    TouchLog log;
    log.attach(*back);
    log.attach(*front);

    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));

    // Outside the front widget only the back one is touched.
    log.lines.clear();
    // The front box covers x 310-410 and y 590-690, so (300, 700) misses it on both axes but lies
    // within back's 260-460 and 540-740.
    tap(Vec2(300.f, 700.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST_F(UiTest, FullScreenSwallowingLayerBlocksEverythingBeneath) {
    auto button = pf::Button::create();
    button->setName("beneath");
    button->setContentSize(Size(200.f, 100.f));
    button->setPosition(Vec2(360.f, 640.f));
    scene->addChild(button);

    auto layer = pf::Layout::create();
    layer->setContentSize(Size(720.f, 1280.f));
    layer->setBackgroundColor(pf::Color3B::black());
    layer->setBackgroundColorOpacity(200);
    scene->addChild(layer);
    auto onLayer = box("onLayer", Vec2(360.f, 300.f), Size(200.f, 100.f));
    layer->addChild(onLayer);

    TouchLog log;
    // The layer itself is not logged, so a tap that it swallows shows as an empty log.
    log.attach(*button);
    log.attach(*onLayer);

    // A panel that takes no touches lets them through.
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"beneath:began", "beneath:ended"}));

    log.lines.clear();
    layer->setTouchEnabled(true);
    tap(Vec2(360.f, 640.f));
    tap(Vec2(10.f, 10.f));
    EXPECT_TRUE(log.lines.empty()) << "a touch went through the modal layer";

    // Widgets on the layer itself still work.
    tap(Vec2(360.f, 300.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"onLayer:began", "onLayer:ended"}));

    // Gone again, the layer stops blocking.
    log.lines.clear();
    layer->removeFromParent();
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"beneath:began", "beneath:ended"}));
}

struct IgnoreCase {
    const char* name;
    // A plain function pointer, so the case lambdas must not capture; what they change comes in
    // through the two arguments.
    void (*spoil)(pf::Widget& target, pf::Node& parent);
};
void PrintTo(const IgnoreCase& c, std::ostream* os) {
    *os << c.name;
}

class WidgetThatMustIgnore : public UiTest, public ::testing::WithParamInterface<IgnoreCase> {};

// The target lies in front of the box behind it, under a parent that takes no touches. Once
// c.spoil has made the target unfit, the exact log proves two things: the target reported nothing,
// and it did not swallow the touch on its way to behind.
TEST_P(WidgetThatMustIgnore, LetsTheTouchPassToWhatIsBehind) {
    const IgnoreCase& c = GetParam();
    auto behind = box("behind", Vec2(360.f, 640.f), Size(400.f, 400.f));
    scene->addChild(behind);
    auto parent = pf::Layout::create();
    parent->setContentSize(Size(720.f, 1280.f));
    scene->addChild(parent);
    auto target = box("target", Vec2(360.f, 640.f), Size(200.f, 200.f));
    parent->addChild(target);
    TouchLog log;
    log.attach(*behind);
    log.attach(*target);

    c.spoil(*target, *parent);
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"behind:began", "behind:ended"})) << c.name;
}

// The cast to pf::Widget is valid because the test passes a pf::Layout as the parent; a case that
// needs Widget calls relies on that.
INSTANTIATE_TEST_SUITE_P(
    Ignore, WidgetThatMustIgnore,
    ::testing::Values(IgnoreCase{"disabled", [](pf::Widget& w, pf::Node&) { w.setEnabled(false); }},
                      IgnoreCase{"touch off", [](pf::Widget& w, pf::Node&) { w.setTouchEnabled(false); }},
                      IgnoreCase{"invisible", [](pf::Widget& w, pf::Node&) { w.setVisible(false); }},
                      IgnoreCase{"parent invisible", [](pf::Widget&, pf::Node& p) { p.setVisible(false); }},
                      IgnoreCase{
                          "parent widget disabled",
                          [](pf::Widget&, pf::Node& p) { static_cast<pf::Widget&>(p).setEnabled(false); }},
                      IgnoreCase{"moved out of a clipping parent", [](pf::Widget&, pf::Node& p) {
                                     // The parent shrinks to y 0-300 while the target stays at y
                                     // 540-740, wholly outside the clipped area.
                                     p.setContentSize(Size(720.f, 300.f));
                                     p.setClippingEnabled(true);
                                 }}));

TEST_F(UiTest, AWidgetUnderAHiddenParentWithNothingBehindGetsNoPhase) {
    // Nothing behind may take the touch first, so only the target's own checks keep it out.
    auto parent = pf::Layout::create();
    parent->setContentSize(Size(720.f, 1280.f));
    scene->addChild(parent);
    auto target = box("target", Vec2(360.f, 640.f), Size(200.f, 200.f));
    parent->addChild(target);
    TouchLog log;
    log.attach(*target);
    parent->setVisible(false);
    tap(Vec2(360.f, 640.f));
    EXPECT_TRUE(log.lines.empty()) << "a widget nobody can see took the touch";

    parent->setVisible(true);
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"target:began", "target:ended"}))
        << "shown again, it works";
}

TEST_F(UiTest, DisabledDuringThePressEndsCancelled) {
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    TouchLog log;
    log.attach(*w);
    down(Vec2(360.f, 640.f));
    // The press is still open here. The log is read after the release, so the test accepts the
    // cancel at either moment but requires exactly one, and no ended.
    w->setEnabled(false);
    EXPECT_FALSE(w->isBright());
    up(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"w:began", "w:canceled"}));
}

TEST_F(UiTest, SecondFingerOnAPressedWidgetIsNotTaken) {
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    TouchLog log;
    log.attach(*w);
    down(Vec2(360.f, 640.f), 0);
    down(Vec2(380.f, 640.f), 1);
    // Touch 1 was not taken, so its release inside the widget must neither add a line nor disturb
    // the press of touch 0.
    up(Vec2(380.f, 640.f), 1);
    up(Vec2(360.f, 640.f), 0);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"w:began", "w:ended"}));
}

TEST_F(UiTest, WidgetTakenOffStageMidPressTakesTheNextTouch) {
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    TouchLog log;
    log.attach(*w);
    down(Vec2(360.f, 640.f));
    w->removeFromParent();  // a pool moving its button mid-press
    up(Vec2(360.f, 640.f));
    scene->addChild(w);
    // Whatever the interrupted press logged is dropped. What counts is that no stale touch id is
    // left, which would make the widget refuse the next down as it refuses a second finger.
    log.lines.clear();
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"w:began", "w:ended"}));
}

TEST_F(UiTest, CallbackMayRemoveItsOwnWidget) {
    auto w = box("w", Vec2(360.f, 640.f), Size(200.f, 100.f));
    scene->addChild(w);
    std::weak_ptr<pf::Node> weak = w;
    int ended = 0;
    w->addTouchEventListener([&](pf::Widget* sender, uitest::Phase p) {
        // The listener runs for the other phases too; acting on began would remove the widget
        // before the release.
        if (p != uitest::Phase::ENDED) return;
        ++ended;
        sender->removeFromParent();  // a dialog closing itself from its button
    });
    // The test gives up its own reference, leaving the widget to the scene. The callback's
    // removeFromParent() then drops that one while the widget is still handling the touch, so the
    // dispatch has to survive this and let go of the widget afterwards.
    w.reset();
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(weak.expired()) << "the removed widget was kept alive";
    tap(Vec2(360.f, 640.f));
    EXPECT_EQ(ended, 1);
}

TEST_F(UiTest, ButtonShowsThePressedAndDisabledStates) {
    auto frame = [](uint8_t r) {
        const uint8_t px[4] = {r, 0, 0, 255};
        return pf::SpriteFrame::createWithTexture(pf::Texture::createFromRGBA(1, 1, px));
    };
    auto b = pf::Button::create();
    b->setPosition(Vec2(360.f, 640.f));
    scene->addChild(b);
    // No images set: nothing to show, but the button still takes touches.
    EXPECT_EQ(b->currentFrame(), nullptr);
    EXPECT_TRUE(b->isTouchEnabled());

    pf::SpriteFramePtr normal = frame(10), pressed = frame(20), disabled = frame(30);
    // loadTextures() is given names, not frames, so the frames have to be in the cache under those
    // names first.
    pf::SpriteFrameCache::getInstance().addSpriteFrame(normal, "ui_test_normal.png");
    pf::SpriteFrameCache::getInstance().addSpriteFrame(pressed, "ui_test_pressed.png");
    pf::SpriteFrameCache::getInstance().addSpriteFrame(disabled, "ui_test_disabled.png");
    ASSERT_TRUE(b->loadTextures("ui_test_normal.png", "ui_test_pressed.png", "ui_test_disabled.png"));
    b->setContentSize(Size(100.f, 60.f));

    EXPECT_EQ(b->currentFrame(), normal.get());
    down(Vec2(360.f, 640.f));
    EXPECT_EQ(b->currentFrame(), pressed.get());
    move(Vec2(600.f, 640.f));
    EXPECT_EQ(b->currentFrame(), normal.get()) << "the finger left the button";
    up(Vec2(600.f, 640.f));
    b->setEnabled(false);
    EXPECT_EQ(b->currentFrame(), disabled.get());
    // Setting the bright look is enough to bring back the normal image; setEnabled(true) is not
    // called.
    b->setBright(true);
    EXPECT_EQ(b->currentFrame(), normal.get());
    EXPECT_FALSE(b->loadTextureNormal("no_such_image.png"));
    EXPECT_EQ(b->getNormalFrame(), normal) << "a bad reference replaced a good image";
}

}  // namespace
