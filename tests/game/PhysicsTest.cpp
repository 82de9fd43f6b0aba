// The physics field: constant speed and corrected directions after every
// contact, no tunnelling at any frame rate, the contact rules for bricks,
// grey bricks, fire balls and the paddle, the sub-stepping, and a ball's own
// motion against Chipmunk's integration.
#include <chipmunk/chipmunk.h>

#include <cmath>
#include <random>

#include "app/ScreenFit.h"
#include "game/ChipmunkPrivate.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/game/GameFixture.h"

namespace {

using test::BallView;
using test::Brick;
using test::LevelJson;

constexpr float kSpeed = 420.f;
// A nudge of 0.05 on a unit vector, normalized again: the least a corrected component can be.
const float kLeastComponent = 0.05f / std::sqrt(1.f + 0.05f * 0.05f) - 1e-5f;
const float kDeg = 3.14159265f / 180.f;

// 10 × 10: a grey floor on row 0 and grey posts on rows 3, 5 and 7, so balls
// above the floor meet faces, corners, the walls and the ceiling, and never
// the paddle or the bottom.
std::string ClosedField() {
    std::vector<std::string> items = test::GreyFloor(10);
    for (int row : {3, 5, 7})
        for (int c = row % 3; c < 10; c += 3) items.push_back(Brick(c, row, ITEM_GRAY_BRICK));
    return LevelJson(10, 10, items);
}
constexpr int kFreeRows[] = {1, 2, 4, 6, 8, 9};

}  // namespace

class FieldTest : public GameFixture {
protected:
    /// Launches the waiting ball and moves it, with count − 1 more, to free cells of
    /// the closed field. Every third ball starts along an axis or within 2° of one,
    /// for the correction to mend; the others fly in random directions.
    void FillClosedField(int count, uint32_t seed) {
        Boot(ClosedField());
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> col(0, 9), row(0, 5);
        std::uniform_real_distribution<float> angle(0.f, 2.f * 3.14159265f),
            nearAxis(-2.f * kDeg, 2.f * kDeg);
        std::uniform_int_distribution<int> axis(0, 3);
        for (int i = 0; i < count; ++i) {
            const pf::Vec2 at = Data().vCellPos[kFreeRows[row(rng)]][col(rng)];
            const float a = i % 3 == 1 ? axis(rng) * 90.f * kDeg + (i % 2 ? nearAxis(rng) : 0.f) : angle(rng);
            const pf::Vec2 dir(std::cos(a), std::sin(a));
            if (i == 0)
                driver->placeBall(0, at, dir * kSpeed);
            else
                driver->addBall(at, dir * kSpeed);
        }
        ASSERT_EQ(driver->balls().size(), static_cast<size_t>(count));
        const auto& d = Data();
        radius = 0.5f * (d.szBall.width - d.v2Gap.x);
        floorTop = d.vCellPos[0][0].y + 0.5f * (d.szCell.height + d.v2Gap.y);
        ceiling = driver->ceiling();
        greyBricks = driver->bricks().size();
    }

    /// Whether ball lies inside the closed field, allowing a shallow overlap of a wall.
    ::testing::AssertionResult InField(const BallView& b) const {
        const float slack = 0.5f * radius;
        const float left = g_v2Origin.x + radius - slack,
                    right = g_szScreen.width - g_v2Origin.x - radius + slack;
        const float bottom = floorTop + radius - slack, top = ceiling - radius + slack;
        if (b.dead) return ::testing::AssertionFailure() << "the ball was lost";
        if (b.position.x < left || b.position.x > right || b.position.y < bottom || b.position.y > top)
            return ::testing::AssertionFailure()
                   << "ball at (" << b.position.x << ", " << b.position.y << ") left the field x " << left
                   << " … " << right << ", y " << bottom << " … " << top;
        return ::testing::AssertionSuccess();
    }

    float radius = 0.f, floorTop = 0.f, ceiling = 0.f;
    size_t greyBricks = 0;
};

TEST_F(FieldTest, SpeedAndDirectionHoldOverTenMinutesOfFlight) {
    constexpr int kBalls = 16;
    FillClosedField(kBalls, 11);
    std::vector<pf::Vec2> last(kBalls);
    for (size_t i = 0; i < last.size(); ++i) last[i] = driver->balls()[i].velocity;
    std::vector<bool> corrected(kBalls, false);
    int bounces = 0;
    const int frames = 10 * 60 * 60;
    for (int f = 0; f < frames; ++f) {
        driver->step(1);
        const std::vector<BallView> balls = driver->balls();
        ASSERT_EQ(balls.size(), static_cast<size_t>(kBalls));
        for (size_t i = 0; i < balls.size(); ++i) {
            const BallView& b = balls[i];
            ASSERT_TRUE(InField(b)) << "frame " << f << ", ball " << i;
            if (b.touching) continue;  // mid-contact the solver owns the velocity
            const float speed = b.velocity.length();
            ASSERT_NEAR(speed, kSpeed, 1e-3f * kSpeed) << "frame " << f << ", ball " << i;
            if ((b.velocity - last[i]).length() > 1e-3f) {
                ++bounces;
                corrected[i] = true;
            }
            last[i] = b.velocity;
            if (!corrected[i]) continue;  // still on its first straight line
            ASSERT_GE(std::fabs(b.velocity.x) / speed, kLeastComponent)
                << "frame " << f << ", ball " << i << " flies vertically";
            ASSERT_GE(std::fabs(b.velocity.y) / speed, kLeastComponent)
                << "frame " << f << ", ball " << i << " flies horizontally";
        }
    }
    EXPECT_GT(bounces, 10000) << "the balls hardly met anything; the check proves little";
    for (size_t i = 0; i < corrected.size(); ++i)
        EXPECT_TRUE(corrected[i]) << "ball " << i << " never bounced";
    // Grey bricks take every hit and stay.
    EXPECT_EQ(driver->bricks().size(), greyBricks);
    for (const auto& b : driver->bricks()) {
        EXPECT_FALSE(b.dead);
        EXPECT_TRUE(b.visible);
        EXPECT_TRUE(b.inSpace);
    }
}

struct RateCase {
    int fps;
    int balls;
    float seconds;
};

class NoTunnelling : public FieldTest, public testing::WithParamInterface<RateCase> {};

TEST_P(NoTunnelling, NoBallLeavesTheField) {
    const RateCase& c = GetParam();
    FillClosedField(c.balls, 5);
    const float dt = 1.f / static_cast<float>(c.fps);
    const int frames = static_cast<int>(c.seconds * static_cast<float>(c.fps));
    for (int f = 0; f < frames; ++f) {
        driver->step(1, dt);
        const std::vector<BallView> balls = driver->balls();
        ASSERT_EQ(balls.size(), static_cast<size_t>(c.balls)) << "frame " << f;
        for (size_t i = 0; i < balls.size(); ++i)
            ASSERT_TRUE(InField(balls[i])) << "frame " << f << ", ball " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, NoTunnelling,
                         testing::Values(RateCase{30, 12, 120.f}, RateCase{60, 12, 120.f},
                                         RateCase{144, 12, 120.f}, RateCase{30, 800, 8.f},
                                         RateCase{60, 800, 8.f}, RateCase{144, 800, 8.f}),
                         [](const testing::TestParamInfo<RateCase>& i) {
                             return std::to_string(i.param.fps) + "fps_" + std::to_string(i.param.balls) +
                                    "balls";
                         });

struct StepCase {
    float dt;
    int steps;
};

class SubSteps : public GameFixture, public testing::WithParamInterface<StepCase> {};

TEST_P(SubSteps, AtLeastEightyStepsPerSecond) {
    Boot(LevelJson(5, 5, {}));
    cpSpace* space = Game().GetSpace();
    Game().UpdatePhyWorld(0.1f);  // a known step size to compare with
    const double before = cpSpaceGetCurrentTimeStep(space);
    Game().UpdatePhyWorld(GetParam().dt);
    const double after = cpSpaceGetCurrentTimeStep(space);
    if (GetParam().steps == 0) {
        EXPECT_EQ(after, before) << "dt 0 must not step";
    } else {
        EXPECT_NEAR(after, GetParam().dt / GetParam().steps, 1e-7);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SubSteps,
                         testing::Values(StepCase{1.f / 30.f, 3}, StepCase{1.f / 60.f, 2},
                                         StepCase{1.f / 144.f, 1}, StepCase{0.25f, 20}, StepCase{0.f, 0}));

// --- A ball's own motion ---------------------------------------------------

struct MotionCase {
    const char* name;
    cpVect v, bias;                 // velocity and the solver's push out of an overlap, units a second
    cpFloat angle, spin, biasSpin;  // radians, radians a second
    cpFloat dt;                     // seconds
};
void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class BallMotion : public FieldTest, public testing::WithParamInterface<MotionCase> {};

// A ball's step leaves out the rotation Chipmunk computes for a body's transform. What the
// contacts, the sprite and the field's digest read must still come out exactly as Chipmunk's
// own integration gives it, step after step.
TEST_P(BallMotion, StepsExactlyAsChipmunkIntegrates) {
    const MotionCase& c = GetParam();
    FillClosedField(1, 3);
    const GamePlayTest::ItemPtr& item = Data().vBall.front();
    cpBody* ball = item->pBody;
    auto* sprite = static_cast<pf::PhysicsSprite*>(item->pNode);
    cpShape* shape = GamePlayTest::FirstShape(ball);
    ASSERT_NE(ball->position_func, cpBodyUpdatePosition) << "the ball moves by Chipmunk's own function";

    cpBody* ref = cpBodyNew(1, cpBodyGetMoment(ball));
    cpShape* refShape = cpCircleShapeNew(ref, cpCircleShapeGetRadius(shape), cpvzero);
    for (cpBody* b : {ball, ref}) {
        cpBodySetPosition(b, cpv(300.0, 500.0));
        cpBodySetAngle(b, c.angle);
        cpBodySetVelocity(b, c.v);
        cpBodySetAngularVelocity(b, c.spin);
    }
    for (int step = 0; step < 5; ++step) {
        for (cpBody* b : {ball, ref}) {
            b->v_bias = c.bias;
            b->w_bias = c.biasSpin;
        }
        ball->position_func(ball, c.dt);
        cpBodyUpdatePosition(ref, c.dt);
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(ball->p.x, ref->p.x);
        EXPECT_EQ(ball->p.y, ref->p.y);
        EXPECT_EQ(cpBodyGetAngle(ball), cpBodyGetAngle(ref));
        EXPECT_EQ(cpBodyGetPosition(ball).x, cpBodyGetPosition(ref).x);
        EXPECT_EQ(cpBodyGetPosition(ball).y, cpBodyGetPosition(ref).y);
        EXPECT_TRUE(cpveql(ball->v_bias, cpvzero) && ball->w_bias == 0.0) << "the push outlived its step";
        const cpBB bb = cpShapeCacheBB(shape), want = cpShapeCacheBB(refShape);
        EXPECT_TRUE(bb.l == want.l && bb.b == want.b && bb.r == want.r && bb.t == want.t)
            << "the ball's circle is not where Chipmunk puts it";
        // The sprite follows at once, turned as the body is.
        EXPECT_EQ(sprite->getPosition().x, static_cast<float>(ref->p.x));
        EXPECT_EQ(sprite->getPosition().y, static_cast<float>(ref->p.y));
        EXPECT_EQ(sprite->getRotation(), -static_cast<float>(ref->a) * 57.29577951308232f);
    }
    cpShapeFree(refShape);
    cpBodyFree(ref);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallMotion,
    testing::Values(MotionCase{"Flight", {300.0, 280.0}, {0.0, 0.0}, 0.4, 3.0, 0.0, 1.0 / 120.0},
                    MotionCase{
                        "PushedOutOfAnOverlap", {-250.0, 330.0}, {12.5, -3.25}, 1.1, 3.0, 0.01, 1.0 / 120.0},
                    MotionCase{"AfterTenMinutes", {-410.0, -90.0}, {0.0, 0.0}, 1800.7, 3.0, 0.0, 1.0 / 120.0},
                    MotionCase{"ThirtyFramesASecond", {120.0, -400.0}, {0.0, 0.0}, 2.0, 3.0, 0.0, 1.0 / 90.0},
                    MotionCase{"TurningBack", {5.0, 419.0}, {-1.0, 0.5}, -2.5, -3.0, -0.2, 1.0 / 80.0},
                    MotionCase{"Resting", {0.0, 0.0}, {0.0, 0.0}, 0.0, 3.0, 0.0, 1.0 / 120.0}),
    [](const testing::TestParamInfo<MotionCase>& i) { return std::string(i.param.name); });

// The player sees the ball turn at 3 rad/s while it flies and bounces.
TEST_F(FieldTest, TheDrawnBallTurnsThreeRadiansASecond) {
    FillClosedField(4, 7);
    std::vector<cpFloat> start;
    for (const GamePlayTest::ItemPtr& b : Data().vBall) start.push_back(cpBodyGetAngle(b->pBody));
    driver->step(120);
    for (size_t i = 0; i < start.size(); ++i) {
        const GamePlayTest::ItemPtr& b = Data().vBall[i];
        const cpFloat angle = cpBodyGetAngle(b->pBody);
        EXPECT_NEAR(angle - start[i], 6.0, 1e-3) << "ball " << i;
        EXPECT_FLOAT_EQ(b->pNode->getRotation(), -static_cast<float>(angle) * 57.29577951308232f)
            << "ball " << i;
    }
}

class ContactTest : public GameFixture {
protected:
    // Nine columns: the middle one stands over the paddle's centre.
    void BootColumn(std::vector<std::string> items) { Boot(LevelJson(9, 9, std::move(items))); }
    void LaunchUp() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
    }
    cpBody* Ball(size_t i = 0) { return Data().vBall[i]->pBody; }
};

TEST_F(ContactTest, FirstHitHidesTheBrickAtOnceAndRemovesItWithinAPass) {
    BootColumn({Brick(4, 0), Brick(0, 8)});
    LaunchUp();
    int frames = 0;
    while (!driver->bricks()[0].dead && frames < 120) {
        driver->step(1);
        ++frames;
    }
    std::vector<test::BrickView> bricks = driver->bricks();
    ASSERT_TRUE(bricks[0].dead) << "the ball never reached the brick";
    EXPECT_FALSE(bricks[0].visible) << "a hit brick is hidden in the same step";
    EXPECT_TRUE(bricks[0].inSpace) << "its body waits for the next removal pass";
    EXPECT_LT(cpBodyGetVelocity(Ball()).y, 0.) << "the ball bounced";
    // The removal pass comes at most 0.04 s later.
    driver->step(3);
    bricks = driver->bricks();
    ASSERT_EQ(bricks.size(), 1u);
    EXPECT_EQ(bricks[0].col, 0);
    EXPECT_FALSE(driver->won());
}

TEST_F(ContactTest, BouncesTickUntilTheRoundIsWon) {
    BootColumn({Brick(4, 0)});
    driver->clearAudioLog();
    LaunchUp();
    int frames = 0;
    while (!driver->bricks()[0].dead && frames++ < 120) driver->step(1);
    EXPECT_GE(driver->timesPlayed("audio/Collision.mp3"), 1) << "leaving the brick plays the collision tick";
    driver->step(3);  // the removal pass wins the round
    ASSERT_TRUE(driver->won());
    driver->clearAudioLog();
    driver->run(10.f);
    EXPECT_EQ(driver->timesPlayed("audio/Collision.mp3"), 0) << "a won round bounces in silence";
}

TEST_F(ContactTest, GreyBrickOnlyReflects) {
    BootColumn({Brick(4, 0, ITEM_GRAY_BRICK), Brick(0, 8)});
    LaunchUp();
    int frames = 0;
    while (cpBodyGetVelocity(Ball()).y > 0. && frames++ < 120) driver->step(1);
    ASSERT_LT(cpBodyGetVelocity(Ball()).y, 0.) << "the ball never came back off the grey brick";
    // Between the paddle and the grey brick for a while: it is hit again and again.
    driver->run(20.f);
    ASSERT_EQ(driver->bricks().size(), 2u);
    EXPECT_FALSE(driver->bricks()[0].dead);
    EXPECT_TRUE(driver->bricks()[0].visible);
    EXPECT_TRUE(driver->bricks()[0].inSpace);
}

TEST_F(ContactTest, FireBallPassesThroughAColumnKeepingItsDirection) {
    BootColumn({Brick(4, 0), Brick(4, 1), Brick(4, 2), Brick(0, 8)});
    LaunchUp();
    // Turn the ball into a fire ball, as the fire-ball prop does.
    auto& item = *Data().vBall[0];
    item.nType = ITEM_FIRE_BALL;
    cpShape* shape = GamePlayTest::FirstShape(item.pBody);
    cpShapeSetCollisionType(shape, ITEM_FIRE_BALL);
    cpShapeSetFilter(shape, cpShapeFilterNew(0, 0x40, 0xAE));
    const cpVect v0 = cpv(30., 419.);
    cpBodySetVelocity(item.pBody, cpvmult(cpvnormalize(v0), kSpeed));
    const cpVect before = cpBodyGetVelocity(item.pBody);
    driver->run(1.2f);
    const auto bricks = driver->bricks();
    ASSERT_EQ(bricks.size(), 1u) << "each brick of the column was destroyed";
    const cpVect after = cpBodyGetVelocity(item.pBody);
    EXPECT_NEAR(after.x, before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

struct WallHitCase {
    const char* name;
    pf::Vec2 from;    // offset from the wall-side corner of the field
    float angle;      // incoming direction, radians from +x
    pf::Vec2 outDir;  // expected outgoing direction before normalizing
};

class WallCorrection : public GameFixture, public testing::WithParamInterface<WallHitCase> {};

TEST_P(WallCorrection, LeavesMirroredAndNudgedOffTheAxes) {
    const WallHitCase& c = GetParam();
    Boot(LevelJson(9, 9, {Brick(0, 0)}));
    driver->touchDown(driver->launchPoint());
    driver->touchUp(driver->launchPoint());
    const pf::Vec2 in(std::cos(c.angle), std::sin(c.angle));
    driver->placeBall(0, c.from + pf::Vec2(0.f, driver->ceiling()), in * kSpeed);
    test::BallView b;
    for (int f = 0; f < 60; ++f) {
        driver->step(1);
        b = driver->balls().front();
        if (!b.touching && b.velocity.dot(in) < 0.99f * kSpeed) break;
    }
    const pf::Vec2 out = c.outDir.getNormalized();
    EXPECT_NEAR(b.velocity.x / kSpeed, out.x, 1e-4f);
    EXPECT_NEAR(b.velocity.y / kSpeed, out.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, WallCorrection,
    testing::Values(
        // The ceiling 1° from vertical: x raised by 0.05 before normalizing.
        WallHitCase{"Ceiling1Deg",
                    {360.f, -60.f},
                    89.f * kDeg,
                    {std::cos(89.f * kDeg) + 0.05f, -std::sin(89.f * kDeg)}},
        WallHitCase{
            "Ceiling45Deg", {360.f, -60.f}, 45.f * kDeg, {std::cos(45.f * kDeg), -std::sin(45.f * kDeg)}},
        // The right wall 1° from horizontal: y raised instead.
        WallHitCase{"RightWall1Deg",
                    {660.f, -150.f},
                    1.f * kDeg,
                    {-std::cos(1.f * kDeg), std::sin(1.f * kDeg) + 0.05f}},
        // Leftwards and down: the nudge keeps the component's sign.
        WallHitCase{"LeftWallDown",
                    {60.f, -150.f},
                    181.f * kDeg,
                    {std::cos(1.f * kDeg), -std::sin(1.f * kDeg) - 0.05f}}),
    [](const testing::TestParamInfo<WallHitCase>& i) { return std::string(i.param.name); });

class PaddleBounce : public ContactTest {
protected:
    /// Drops the launched ball vertically onto the paddle at offset k of its half width;
    /// returns the velocity it leaves with.
    pf::Vec2 DropAt(float k, pf::Vec2 in = {0.f, -1.f}) {
        LaunchUp();
        const auto& d = Data();
        const float r = 0.5f * (d.szBall.width - d.v2Gap.x);
        const pf::Vec2 paddle = driver->paddle();
        const float half = 0.5f * d.szControl.width;
        const pf::Vec2 at(paddle.x + k * half - in.x * 40.f, paddle.y + 0.5f * d.szControl.height + r + 40.f);
        driver->placeBall(0, at, in.getNormalized() * kSpeed);
        for (int f = 0; f < 60; ++f) {
            driver->step(1);
            const test::BallView b = driver->balls().front();
            if (!b.touching && b.velocity.y > 0.f) return b.velocity;
        }
        ADD_FAILURE() << "the ball never left the paddle";
        return {};
    }
};

TEST_F(PaddleBounce, FartherFromTheCentreLeavesFlatterTowardsThatSide) {
    BootColumn({Brick(0, 8)});
    float previous = -1.f;
    for (float k : {0.f, 0.25f, 0.5f, 0.75f, 1.f}) {
        const pf::Vec2 v = DropAt(k);
        ASSERT_NEAR(v.length(), kSpeed, 1e-2f);
        const float offVertical = std::atan2(v.x, v.y);
        EXPECT_GT(offVertical, previous) << "k " << k;
        previous = offVertical;
        if (k == 0.f) continue;
        const pf::Vec2 w = DropAt(-k);
        EXPECT_LT(std::atan2(w.x, w.y), 0.f) << "k " << -k << " leaves towards the left";
    }
}

// At the very edge (on the flat top, a hair inside the corner) the ball leaves
// 10° above the horizontal; the random part of the straight-up share is 0.1 %.
TEST_F(PaddleBounce, EdgeLeavesTenDegreesAboveHorizontal) {
    BootColumn({Brick(0, 8)});
    for (float k : {0.999f, -0.999f}) {
        const pf::Vec2 v = DropAt(k) * (1.f / kSpeed);
        EXPECT_NEAR(v.x, std::copysign(std::cos(10.f * kDeg), k), 1e-3f);
        EXPECT_NEAR(v.y, std::sin(10.f * kDeg), 1e-3f);
    }
}

// The paddle formula puts the centre within ±0.05 of vertical; the general
// correction then pushes the x component out to at least 0.05, so a centre hit
// leaves between about 2.9° and 5.7° off vertical.
TEST_F(PaddleBounce, CentreLeavesNearlyStraightUp) {
    BootColumn({Brick(0, 8)});
    for (int i = 0; i < 20; ++i) {
        const pf::Vec2 v = DropAt(0.f) * (1.f / kSpeed);
        EXPECT_GE(std::fabs(v.x), kLeastComponent);
        EXPECT_LE(std::fabs(v.x), 0.1f);
    }
}

TEST_F(PaddleBounce, BallMovingDownOffThePaddleGetsOnlyTheGeneralCorrection) {
    BootColumn({Brick(0, 8)});
    LaunchUp();
    const auto& d = Data();
    const float r = 0.5f * (d.szBall.width - d.v2Gap.x);
    const pf::Vec2 paddle = driver->paddle();
    // Flat and downwards into the paddle's right side face.
    const pf::Vec2 in = pf::Vec2(-0.95f, -0.31f).getNormalized();
    driver->placeBall(0, pf::Vec2(paddle.x + 0.5f * d.szControl.width + r + 20.f, paddle.y + 6.5f),
                      in * kSpeed);
    test::BallView b;
    for (int f = 0; f < 30; ++f) {
        driver->step(1);
        b = driver->balls().front();
        if (!b.touching && b.velocity.x > 0.f) break;
    }
    ASSERT_GT(b.velocity.x, 0.f) << "the ball never met the paddle's side";
    EXPECT_NEAR(b.velocity.x / kSpeed, -in.x, 1e-3f);
    EXPECT_NEAR(b.velocity.y / kSpeed, in.y, 1e-3f) << "still downwards: no paddle bounce";
}

// A ball landing in the corner meets the wall and the paddle at once. The paddle still decides
// where it goes: the wall must not mirror the ball's old direction back over the paddle's.
TEST_F(PaddleBounce, InTheCornerThePaddleStillDecides) {
    BootColumn({Brick(0, 8)});
    LaunchUp();
    const auto& d = Data();
    const float r = 0.5f * (d.szBall.width - d.v2Gap.x);
    const float half = 0.5f * d.szControl.width;
    const float wallX = g_szScreen.width - g_v2Origin.x;
    for (float k : {0.2f, 0.5f, 0.7f}) {
        // The paddle sits so that a ball touching the wall lands at offset k of its half width.
        d.pControl->setPosition(wallX - r - k * half, driver->launchPoint().y);
        const pf::Vec2 in = pf::Vec2(0.3f, -1.f).getNormalized();
        const float t = 0.05f;  // both contacts begin in the same step
        const pf::Vec2 corner(wallX - r, driver->paddle().y + 0.5f * d.szControl.height + r);
        driver->placeBall(0, corner - in * (kSpeed * t), in * kSpeed);
        test::BallView b;
        for (int f = 0; f < 30; ++f) {
            driver->step(1);
            b = driver->balls().front();
            if (!b.touching && b.velocity.y > 0.f && b.velocity.x < 0.f) break;
        }
        ASSERT_GT(b.velocity.y, 0.f) << "k " << k << ": the ball never left the corner";
        // The paddle's direction for offset k, sent back off the wall.
        const pf::Vec2 side = pf::Vec2(1.f, 0.17632698f).getNormalized();
        const pf::Vec2 want = (side * k + pf::Vec2(0.f, 1.f) * (1.f - k)).getNormalized();
        EXPECT_NEAR(std::fabs(b.velocity.x) / kSpeed, want.x, 0.06f) << "k " << k;
        EXPECT_NEAR(b.velocity.y / kSpeed, want.y, 0.06f) << "k " << k;
    }
}
