// The player's hand before a launch: aiming above the launch line with the
// dotted path, dragging the paddle on or below it, and the launch on release.
#include <algorithm>
#include <cmath>

#include "app/ScreenFit.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/game/GameFixture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// An open field: bricks high up, out of the way of every aim below.
std::string OpenLevel() {
    return test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)});
}

pf::Vec2 Dir(float angle) {
    return {std::cos(angle), std::sin(angle)};
}

}  // namespace

class AimTest : public GameFixture {
protected:
    void SetUp() override { Boot(OpenLevel()); }
    pf::Vec2 BallAt() { return driver->balls().front().position; }
    pf::Vec2 BallVelocity() { return driver->balls().front().velocity; }
};

TEST_F(AimTest, DotsRunToTheWallThenOnAfterTheBounce) {
    const pf::Vec2 ball = BallAt();
    const pf::Vec2 dir = pf::Vec2(-0.6f, 0.8f);
    driver->touchDown(ball + dir * 300.f);
    const std::vector<pf::Vec2> dots = driver->aimDots();
    ASSERT_GT(dots.size(), 5u);
    // Up to the left wall: 20 units apart along the aim.
    const size_t before = dots.size() - 5;
    for (size_t j = 0; j < before; ++j) {
        const pf::Vec2 expected = ball + dir * (20.f * static_cast<float>(j + 1));
        EXPECT_NEAR(dots[j].x, expected.x, 0.05f) << "dot " << j;
        EXPECT_NEAR(dots[j].y, expected.y, 0.05f) << "dot " << j;
    }
    EXPECT_GE(dots[before - 1].x, 0.f) << "the first leg never passes the wall";
    // After it: five dots, mirrored off the wall, 100 units at most.
    EXPECT_LT(dots[before].x, 20.f);
    for (size_t j = before + 1; j < dots.size(); ++j) {
        EXPECT_NEAR(dots[j].x - dots[j - 1].x, 20.f * 0.6f, 0.05f);
        EXPECT_NEAR(dots[j].y - dots[j - 1].y, 20.f * 0.8f, 0.05f);
    }
    // Nothing moved yet.
    EXPECT_FALSE(driver->launched());
    EXPECT_EQ(BallVelocity(), pf::Vec2());
}

TEST_F(AimTest, StraightUpTheSecondLegIsFiveDots) {
    const pf::Vec2 ball = BallAt();
    driver->touchDown(ball + pf::Vec2(0.f, 300.f));
    const std::vector<pf::Vec2> dots = driver->aimDots();
    // Up to the ceiling (its face, not the ball's centre), then five dots back down.
    const float ceiling = driver->ceiling();
    const size_t up = static_cast<size_t>((ceiling - 0.01f - ball.y) / 20.f);
    ASSERT_EQ(dots.size(), up + 5);
    EXPECT_FLOAT_EQ(dots[up].y, ceiling - 0.01f - 20.f);
    EXPECT_NEAR(dots.back().y, ceiling - 0.01f - 100.f, 0.05f);
}

struct AimCase {
    const char* name;
    float angle;  // from +x, radians
    float reach;  // how far from the ball the finger is
    bool valid;
};

class AimValidity : public AimTest, public testing::WithParamInterface<AimCase> {};

TEST_P(AimValidity, OnlyAnAimWellAboveHorizontalShowsAndLaunches) {
    const AimCase& c = GetParam();
    const pf::Vec2 ball = BallAt();
    const pf::Vec2 finger = ball + Dir(c.angle) * c.reach;
    ASSERT_GT(finger.y, driver->launchPoint().y) << "the finger must be above the launch line to aim";
    driver->touchDown(finger);
    EXPECT_EQ(!driver->aimDots().empty(), c.valid);
    driver->touchUp(finger);
    EXPECT_EQ(driver->launched(), c.valid);
    if (c.valid) {
        const pf::Vec2 v = BallVelocity();
        EXPECT_NEAR(v.length(), 420.f, 1e-2f);
        EXPECT_NEAR(v.x / 420.f, std::cos(c.angle), 1e-4f);
        EXPECT_NEAR(v.y / 420.f, std::sin(c.angle), 1e-4f);
    } else {
        EXPECT_EQ(BallVelocity(), pf::Vec2()) << "an invalid aim keeps the ball waiting";
        driver->run(1.f);
        EXPECT_EQ(BallAt(), ball);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, AimValidity,
    testing::Values(AimCase{"Right009", 0.09f, 300.f, false}, AimCase{"Right011", 0.11f, 300.f, true},
                    AimCase{"Left009", kPi - 0.09f, 300.f, false},
                    AimCase{"Left011", kPi - 0.11f, 300.f, true}, AimCase{"Horizontal", 0.f, 300.f, false},
                    AimCase{"Downwards", -0.3f, 100.f, false}, AimCase{"Steep", 1.2f, 300.f, true}),
    [](const testing::TestParamInfo<AimCase>& i) { return std::string(i.param.name); });

TEST_F(AimTest, StraightAboveLaunchesWith0And420) {
    const pf::Vec2 ball = BallAt();
    driver->touchDown(ball + pf::Vec2(0.f, 300.f));
    driver->touchUp(ball + pf::Vec2(0.f, 300.f));
    ASSERT_TRUE(driver->launched());
    EXPECT_EQ(BallVelocity(), pf::Vec2(0.f, 420.f));
    EXPECT_TRUE(driver->aimDots().empty()) << "the aim line goes with the launch";
}

TEST_F(AimTest, AimFollowsTheFingerAndReusesItsDots) {
    const pf::Vec2 ball = BallAt();
    driver->touchDown(ball + Dir(1.0f) * 300.f);
    const size_t first = driver->aimDots().size();
    driver->touchMove(ball + Dir(1.4f) * 300.f);
    const size_t steep = driver->aimDots().size();
    const size_t pool = Game().GetAimDots().size();
    EXPECT_EQ(pool, std::max(first, steep));
    driver->touchMove(ball + Dir(1.0f) * 300.f);
    EXPECT_EQ(driver->aimDots().size(), first);
    driver->touchMove(ball + Dir(1.4f) * 300.f);
    EXPECT_EQ(driver->aimDots().size(), steep);
    EXPECT_EQ(Game().GetAimDots().size(), pool) << "aims seen before must not grow the dot pool";
    // Turning the aim flat hides the line; turning back shows it again.
    driver->touchMove(ball + Dir(0.05f) * 300.f);
    EXPECT_TRUE(driver->aimDots().empty());
    driver->touchMove(ball + Dir(1.0f) * 300.f);
    EXPECT_EQ(driver->aimDots().size(), first);
}

TEST_F(AimTest, TouchOnTheLaunchLineDragsAndItsReleaseLaunchesUp) {
    const pf::Vec2 line = driver->launchPoint();
    driver->touchDown(line);
    EXPECT_TRUE(driver->aimDots().empty());
    driver->touchMove(line + pf::Vec2(100.f, 0.f));
    EXPECT_FLOAT_EQ(driver->paddle().x, line.x + 130.f);
    EXPECT_FLOAT_EQ(driver->paddle().y, line.y);
    // The waiting ball rides along.
    EXPECT_FLOAT_EQ(BallAt().x, line.x + 130.f);
    EXPECT_FLOAT_EQ(BallAt().y, Data().v2BallRest.y);
    driver->touchUp(line + pf::Vec2(100.f, 0.f));
    ASSERT_TRUE(driver->launched());
    EXPECT_EQ(BallVelocity(), pf::Vec2(0.f, 420.f));
}

TEST_F(AimTest, FlyingBallDoesNotRideThePaddle) {
    const pf::Vec2 line = driver->launchPoint();
    driver->touchDown(line);
    driver->touchUp(line);
    driver->step(2);
    const float ballX = BallAt().x;
    driver->touchDown(line - pf::Vec2(0.f, 40.f));
    driver->touchMove(line - pf::Vec2(50.f, 40.f));
    EXPECT_FLOAT_EQ(driver->paddle().x, line.x - 65.f);
    EXPECT_FLOAT_EQ(BallAt().x, ballX);
}

TEST_F(AimTest, ATouchKeepsItsMeaningAcrossTheLine) {
    const pf::Vec2 ball = BallAt();
    const pf::Vec2 line = driver->launchPoint();
    // An aiming touch dragged below the line still aims: the paddle stays, the
    // aim turns downwards and invalid, and its release launches nothing.
    driver->touchDown(ball + pf::Vec2(0.f, 300.f));
    driver->touchMove(pf::Vec2(ball.x + 80.f, line.y - 60.f));
    EXPECT_FLOAT_EQ(driver->paddle().x, line.x);
    EXPECT_TRUE(driver->aimDots().empty());
    driver->touchUp(pf::Vec2(ball.x + 80.f, line.y - 60.f));
    EXPECT_FALSE(driver->launched());
    // A dragging touch dragged above the line still drags, and launches straight up.
    driver->touchDown(pf::Vec2(line.x, line.y - 60.f));
    driver->touchMove(pf::Vec2(line.x + 60.f, line.y + 400.f));
    EXPECT_FLOAT_EQ(driver->paddle().x, line.x + 78.f);
    EXPECT_TRUE(driver->aimDots().empty());
    driver->touchUp(pf::Vec2(line.x + 60.f, line.y + 400.f));
    ASSERT_TRUE(driver->launched());
    EXPECT_EQ(BallVelocity(), pf::Vec2(0.f, 420.f));
}

struct ClampCase {
    int frameW, frameH;
    float drag;
    float paddleX;  // where the paddle ends up
    bool atLimit;
};

class PaddleClamp : public GameFixture, public testing::WithParamInterface<ClampCase> {};

TEST_P(PaddleClamp, OverhangsTheDesignAreaByAThirdOfItsWidthAtMost) {
    const ClampCase& c = GetParam();
    test::DriverOptions o;
    o.width = c.frameW;
    o.height = c.frameH;
    Boot(OpenLevel(), 1, o);
    const pf::Vec2 line = driver->launchPoint();
    driver->touchDown(line);
    driver->touchMove(line + pf::Vec2(c.drag, 0.f));
    EXPECT_NEAR(driver->paddle().x, c.paddleX, 1e-3f);
    EXPECT_NEAR(driver->balls().front().position.x, c.paddleX, 1e-3f);
    if (!c.atLimit) return;
    // Dragging on against the limit leaves it there.
    driver->touchMove(line + pf::Vec2(2.f * c.drag, 0.f));
    EXPECT_NEAR(driver->paddle().x, c.paddleX, 1e-3f);
}

// Paddle 122 wide: centre at most 122 / 3 − 61 outside the design area's edge.
INSTANTIATE_TEST_SUITE_P(Drags, PaddleClamp,
                         testing::Values(ClampCase{450, 800, 200.f, 620.f, false},  // not yet at the edge
                                         ClampCase{450, 800, 1000.f, 720.f + 122.f / 3 - 61.f, true},
                                         ClampCase{450, 800, -1000.f, -122.f / 3 + 61.f, true},
                                         ClampCase{1536, 2048, 1000.f, 840.f + 122.f / 3 - 61.f, true},
                                         ClampCase{1536, 2048, -1000.f, 120.f - 122.f / 3 + 61.f, true}));

// A player's drag at each screen shape: the finger runs past the edge a little
// each frame, before the launch and again with the ball in flight. The paddle
// as drawn may hang over the design area's edge by a third of its width; on a
// tall screen that edge is the screen's, on a wide one it lies inside.
struct ShapeCase {
    const char* name;
    int frameW, frameH;
    float designLeft;  // where the design area starts on screen (0 unless wider than 9:16)
};

class PaddleDrag : public GameFixture, public testing::WithParamInterface<ShapeCase> {
protected:
    // Drags from the launch line's height by dx units per frame for frames frames.
    void Drag(float dx, int frames) {
        pf::Vec2 at = driver->launchPoint() - pf::Vec2(0.f, 60.f);
        driver->touchDown(at);
        for (int i = 0; i < frames; ++i) {
            at.x += dx;
            driver->touchMove(at);
            driver->step(1);
        }
    }
    pf::Rect PaddleBox() { return Data().pControl->getBoundingBox(); }
};

TEST_P(PaddleDrag, HangsOverTheDesignAreaByAThirdAtMostOnEitherSide) {
    const ShapeCase& c = GetParam();
    test::DriverOptions o;
    o.width = c.frameW;
    o.height = c.frameH;
    Boot(OpenLevel(), 1, o);
    const float left = c.designLeft, right = c.designLeft + 720.f;
    EXPECT_FLOAT_EQ(g_v2Origin.x, left);
    const float w = PaddleBox().size.width;
    ASSERT_FLOAT_EQ(w, 122.f) << "the paddle is drawn as wide as its body";

    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying ? "ball in flight" : "ball waiting");
        Drag(25.f, 36);  // 900 units to the right: far past the edge
        EXPECT_NEAR(PaddleBox().getMaxX(), right + w / 3.f, 1e-3f);
        EXPECT_GE(std::min(PaddleBox().getMaxX(), g_szScreen.width) - PaddleBox().getMinX(),
                  w * 2.f / 3.f - 1e-3f)
            << "two thirds of the paddle stay on screen";
        if (!flying) {
            EXPECT_NEAR(driver->balls().front().position.x, driver->paddle().x, 1e-3f)
                << "the waiting ball rides along";
        }
        driver->touchUp(driver->launchPoint() - pf::Vec2(0.f, 60.f));
        Drag(-25.f, 72);
        EXPECT_NEAR(PaddleBox().getMinX(), left - w / 3.f, 1e-3f);
        driver->touchUp(driver->launchPoint() - pf::Vec2(0.f, 60.f));
        if (!flying) {
            // The release of a drag launches straight up from where the paddle is.
            ASSERT_TRUE(driver->launched());
            driver->step(1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PaddleDrag,
                         testing::Values(ShapeCase{"Upright9x16", 450, 800, 0.f},
                                         ShapeCase{"Tall9x19_5", 450, 975, 0.f},
                                         ShapeCase{"TallPhone", 1080, 2340, 0.f},
                                         ShapeCase{"Wide3x4", 600, 800, 120.f},
                                         ShapeCase{"Tablet", 1536, 2048, 120.f}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });
