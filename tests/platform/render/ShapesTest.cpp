// Colour layers, the drawing node and the progress timer on an offscreen frame.
#include <cmath>

#include "RenderFixture.h"
#include "platform/render/DrawNode.h"
#include "platform/render/LayerColor.h"
#include "platform/render/ProgressTimer.h"
#include "platform/render/Sprite.h"

namespace bftest {
namespace {

using pf::Color4B;

// Tests that place shapes on a frame of 100 by 200 units and read single pixels back through at(),
// with y growing upwards. Each test changes nodes under scene_, draws with frame(), then probes
// points a little inside and outside the expected edges.
class ShapesTest : public RenderTest {};

TEST_F(ShapesTest, ColourLayerAlphaDimsWhatIsBehind) {
    // Black at alpha 200 over white leaves 255 - 200 = 55 in each channel. The second probe, near
    // the top left corner, shows that the default size fills the view.
    auto dim = pf::LayerColor::create(Color4B(0, 0, 0, 200));
    EXPECT_EQ(dim->getContentSize(), director().getVisibleSize());
    EXPECT_EQ(dim->getOpacity(), 200);
    scene_->addChild(dim);
    pf::PixelImage img = frame(kWhite);
    EXPECT_RGB_NEAR(at(img, 50.f, 100.f), Color4B(55, 55, 55, 255), 2);
    EXPECT_RGB_NEAR(at(img, 1.f, 199.f), Color4B(55, 55, 55, 255), 2);

    dim->setOpacity(130);
    EXPECT_RGB_NEAR(at(frame(kWhite), 50.f, 100.f), Color4B(125, 125, 125, 255), 2);
    // The alpha in the colour replaces the opacity of 130 set above. If 130 stayed, white would
    // still show through and red would be about 141, not 31.
    dim->setColor4B(Color4B(31, 38, 68, 255));
    EXPECT_RGB_NEAR(at(frame(kWhite), 50.f, 100.f), Color4B(31, 38, 68, 255), 1);
}

TEST_F(ShapesTest, ATransparentLayerDoesNotHideWhatHangsOnIt) {
    auto holder = pf::LayerColor::create();  // transparent black
    scene_->addChild(holder);
    auto child = pf::LayerColor::create(kRed, 20.f, 20.f);
    // With the position as its lower left corner, the child covers 40..60 by 90..110, so the probe
    // hits its centre.
    child->setPosition(40.f, 90.f);
    holder->addChild(child);
    EXPECT_EQ(at(frame(), 50.f, 100.f), kRed);
}

TEST_F(ShapesTest, DrawNodeShapesLandWhereDrawn) {
    auto dn = pf::DrawNode::create(4.f);
    scene_->addChild(dn);
    dn->drawSolidRect(pf::Vec2(10.f, 10.f), pf::Vec2(30.f, 20.f), pf::Color4F(1.f, 0.f, 0.f, 1.f));
    dn->drawSolidRect(pf::Vec2(90.f, 40.f), pf::Vec2(70.f, 30.f),
                      Color4B(0, 0, 255, 255));  // corners in any order
    // A radius of 8 reaches x 58, so 55 is inside the dot and 60 is outside.
    dn->drawDot(pf::Vec2(50.f, 100.f), 8.f, pf::Color4F(0.f, 1.f, 0.f, 1.f));
    // Here 3 is a radius: the band spans y 147..153 and its round ends reach x 7 and 93. The probe
    // at x 8 is lit only because of the round end.
    dn->drawSegment(pf::Vec2(10.f, 150.f), pf::Vec2(90.f, 150.f), 3.f, pf::Color4F(1.f, 1.f, 1.f, 1.f));
    dn->drawLine(pf::Vec2(10.f, 180.f), pf::Vec2(90.f, 180.f), pf::Color4F(1.f, 0.f, 0.f, 1.f));
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 20.f, 15.f), kRed);
    EXPECT_EQ(at(img, 31.f, 15.f), kBlack);
    EXPECT_EQ(at(img, 80.f, 35.f), kBlue);
    EXPECT_EQ(at(img, 50.f, 100.f), kGreen);
    EXPECT_EQ(at(img, 55.f, 100.f), kGreen);
    EXPECT_EQ(at(img, 60.f, 100.f), kBlack);
    EXPECT_EQ(at(img, 50.f, 151.f), kWhite);
    EXPECT_EQ(at(img, 8.f, 150.f), kWhite) << "round end past the start point";
    EXPECT_EQ(at(img, 50.f, 155.f), kBlack);
    EXPECT_EQ(at(img, 50.f, 181.f), kRed) << "line width 4 reaches 2 units each side";
    EXPECT_EQ(at(img, 50.f, 183.f), kBlack);

    // clear() drops the shapes but leaves the node in the scene, ready for new drawing.
    dn->clear();
    img = frame();
    EXPECT_EQ(at(img, 20.f, 15.f), kBlack);
    EXPECT_EQ(at(img, 50.f, 100.f), kBlack);
    dn->drawSolidRect(pf::Vec2(10.f, 10.f), pf::Vec2(30.f, 20.f), pf::Color4F(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(at(frame(), 20.f, 15.f), kRed);
}

TEST_F(ShapesTest, DrawNodeFollowsItsTransformAndOpacity) {
    // The level preview: 720-unit drawing scaled down and centred on its anchor.
    auto dn = pf::DrawNode::create(2.f);
    dn->setContentSize(pf::Size(720.f, 720.f));
    dn->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    dn->setPosition(50.f, 100.f);
    dn->setScale(0.1f);
    // The scaled node is 72 units wide, with its lower left corner at (50 - 36, 100 - 36) = (14,
    // 64). This upper right quarter therefore lands on 50..86 by 100..136, and the two black
    // probes lie just left of it and below it.
    dn->drawSolidRect(pf::Vec2(360.f, 360.f), pf::Vec2(720.f, 720.f), Color4B(255, 255, 255, 255));
    scene_->addChild(dn);
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 60.f, 110.f), kWhite);
    EXPECT_EQ(at(img, 40.f, 110.f), kBlack);
    EXPECT_EQ(at(img, 60.f, 90.f), kBlack);
    // Node opacity applies to shapes drawn earlier: white at 128 over black gives 128.
    dn->setOpacity(128);
    EXPECT_RGB_NEAR(at(frame(), 60.f, 110.f), Color4B(128, 128, 128, 255), 2);
}

// Adds a white ring sprite under a progress timer, centred on (50, 100) and covering 10..90 by
// 60..140. The tests only change the timer's settings and draw again.
class TimerTest : public ShapesTest {
protected:
    void SetUp() override {
        ShapesTest::SetUp();
        writeSolidPng("ring.png", 16, 16, kWhite);
        auto ring = pf::Sprite::create("ring.png");
        // A failed ASSERT in SetUp keeps the test body from running, so no test meets a null
        // timer_.
        ASSERT_NE(ring, nullptr);
        // Sized before the timer is made, because the timer takes its content size from the
        // sprite.
        ring->setContentSize(pf::Size(80.f, 80.f));
        timer_ = pf::ProgressTimer::create(ring);
        ASSERT_NE(timer_, nullptr);
        EXPECT_EQ(timer_->getContentSize(), pf::Size(80.f, 80.f));
        timer_->setPosition(50.f, 100.f);
        scene_->addChild(timer_);
    }
    /// Whether the pie covers the point 30 units from the centre at a clock
    /// angle (degrees clockwise from 12 o'clock).
    bool litAt(const pf::PixelImage& img, float clockDegrees) {
        // Sine gives x and cosine gives y because the angle starts at the top and runs clockwise:
        // 90 degrees probes (80, 100), 180 probes (50, 70).
        const float r = clockDegrees * 3.14159265f / 180.f;
        return at(img, 50.f + 30.f * std::sin(r), 100.f + 30.f * std::cos(r)) == kWhite;
    }
    std::shared_ptr<pf::ProgressTimer> timer_;
};

TEST_F(TimerTest, RadialSweepsClockwiseFromTwelve) {
    timer_->setType(pf::ProgressTimer::Type::RADIAL);
    timer_->setPercentage(60.f);  // 216 degrees
    pf::PixelImage img = frame();
    // The edge is at 216 degrees; the nearest probes, 205 and 227, stay 11 degrees away on either
    // side.
    for (float deg : {10.f, 45.f, 90.f, 135.f, 180.f, 205.f}) EXPECT_TRUE(litAt(img, deg)) << deg;
    for (float deg : {227.f, 270.f, 315.f, 350.f}) EXPECT_FALSE(litAt(img, deg)) << deg;
}

TEST_F(TimerTest, ReverseSweepsCounterClockwise) {
    // The type is left at its default, which must be radial for this test. Going backwards, 216
    // degrees run from 360 down to 144, between the probes at 155 and 133.
    timer_->setReverseDirection(true);
    timer_->setPercentage(60.f);
    pf::PixelImage img = frame();
    for (float deg : {350.f, 315.f, 270.f, 225.f, 180.f, 155.f}) EXPECT_TRUE(litAt(img, deg)) << deg;
    for (float deg : {133.f, 90.f, 45.f, 10.f}) EXPECT_FALSE(litAt(img, deg)) << deg;
}

TEST_F(TimerTest, PercentIsClampedAndEndsShowAllOrNothing) {
    timer_->setPercentage(150.f);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 100.f);
    pf::PixelImage img = frame();
    for (float deg : {1.f, 90.f, 180.f, 270.f, 359.f}) EXPECT_TRUE(litAt(img, deg)) << deg;
    // This point is about 54 units from the centre, far outside the probe circle, so a full pie
    // must show the whole square and not a disc.
    EXPECT_EQ(at(img, 88.f, 138.f), kWhite) << "corners too";
    timer_->setPercentage(-5.f);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 0.f);
    img = frame();
    for (float deg : {1.f, 90.f, 180.f, 270.f}) EXPECT_FALSE(litAt(img, deg)) << deg;
}

TEST_F(TimerTest, BarGrowsFromItsMidpoint) {
    timer_->setType(pf::ProgressTimer::Type::BAR);
    // A midpoint x of 0 pins the bar to the left edge. The change rate below lets only the width
    // follow the percentage: 25% of 80 units is 20.
    timer_->setMidpoint(pf::Vec2(0.f, 0.5f));
    timer_->setBarChangeRate(pf::Vec2(1.f, 0.f));
    timer_->setPercentage(25.f);  // x 10..30 of 10..90
    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 15.f, 100.f), kWhite);
    EXPECT_EQ(at(img, 28.f, 135.f), kWhite) << "full height";
    EXPECT_EQ(at(img, 33.f, 100.f), kBlack);
    // Pinned to the right edge, the same 25% covers x 70..90, so 85 is lit and 67 is not.
    timer_->setMidpoint(pf::Vec2(1.f, 0.5f));
    img = frame();
    EXPECT_EQ(at(img, 85.f, 100.f), kWhite);
    EXPECT_EQ(at(img, 67.f, 100.f), kBlack);
}

}  // namespace
}  // namespace bftest
