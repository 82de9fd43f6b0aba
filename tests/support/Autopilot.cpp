#include "tests/support/Autopilot.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ScreenFit.h"
#include "game/GamePlayTest.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/support/Driver.h"

namespace test {

namespace {
// Past this share of the half width the ball leaves flatter than 10°, or
// even downwards off the paddle's corner.
constexpr float kMaxOffset = 0.8f;
constexpr float kMinOffset = 0.05f;
// The paddle bounce mixes these two directions by the hit offset.
const pf::Vec2 kSide = pf::Vec2(1.f, 0.17632698f).getNormalized();
}  // namespace

Autopilot::Autopilot(Driver& driver, float launchAngle, uint32_t seed)
    : d_(driver), angle_(launchAngle), rng_(seed) {}

void Autopilot::begin() {
    // From level 6 on the round waits for the prop selection: the player taps Continue, so a
    // recording of the round holds that tap too.
    if (!d_.game() || d_.game()->GetData().pControl) return;
    // The dialog takes taps once it has popped in (0.47 s).
    d_.step(30);
    for (int tries = 0; tries < 10; ++tries) {
        if (!d_.game() || d_.game()->GetData().pControl) return;
        if (!d_.tap("BtnContinue")) break;
        d_.step(6);
    }
    if (d_.game() && !d_.game()->GetData().pControl) d_.game()->CallBackPopUI(71);
}

bool Autopilot::play(float maxSeconds, float dt) {
    begin();
    while (seconds_ < maxSeconds && !d_.won() && !d_.lost()) frame(dt);
    return d_.won();
}

void Autopilot::frame(float dt) {
    if (d_.game() && !d_.won() && !d_.lost()) {
        if (!d_.launched())
            launch();
        else
            steer();
    }
    d_.step(1, dt);
    seconds_ += dt;
}

void Autopilot::launch() {
    if (fingerDown_) {
        d_.touchUp(finger_);
        fingerDown_ = false;
    }
    const std::vector<BallView> balls = d_.balls();
    if (balls.empty()) return;
    const float a = (launches_ % 2 == 0) ? angle_ : static_cast<float>(M_PI) - angle_;
    const pf::Vec2 at = balls.front().position + pf::Vec2(std::cos(a), std::sin(a)) * 150.f;
    d_.touchDown(at);
    d_.touchUp(at);
    if (!d_.launched()) {
        // An aim too flat to be valid: drag-launch straight up instead.
        d_.touchDown(d_.launchPoint());
        d_.touchUp(d_.launchPoint());
    }
    ++launches_;
    falling_ = false;
    // Keep a finger down below the launch line: while balls fly every touch drags.
    finger_ = pf::Vec2(d_.paddle().x, d_.launchPoint().y - 60.f);
    d_.touchDown(finger_);
    fingerDown_ = true;
}

float Autopilot::landingX(const BallView& ball) const {
    const GamePlayTest::tagData& data = d_.game()->GetData();
    const float r = 0.5f * (data.szBall.width - data.v2Gap.x);
    const float yHit = d_.paddle().y + 0.5f * data.szControl.height + r;
    const float t = (ball.position.y - yHit) / -ball.velocity.y;
    const float lo = g_v2Origin.x + r, hi = g_szScreen.width - g_v2Origin.x - r;
    const float span = hi - lo;
    float u = std::fmod(ball.position.x + ball.velocity.x * std::max(t, 0.f) - lo, 2.f * span);
    if (u < 0.f) u += 2.f * span;
    if (u > span) u = 2.f * span - u;
    return lo + u;
}

namespace {

// Bounces a ball-sized ray off walls and grey bricks; true when it reaches a
// standing brick within a few bounces (counted in bounces).
bool PathReachesBrick(cpSpace* space, pf::Vec2 from, pf::Vec2 dir, float radius, int& bounces) {
    const cpShapeFilter bricksAndWalls = cpShapeFilterNew(CP_NO_GROUP, CP_ALL_CATEGORIES, 0x02 | 0x04 | 0x20);
    cpVect a = cpv(from.x, from.y), d = cpv(dir.x, dir.y);
    for (bounces = 0; bounces <= 4; ++bounces) {
        cpSegmentQueryInfo hit{};
        if (!cpSpaceSegmentQueryFirst(space, a, cpvadd(a, cpvmult(d, 3000.)), radius, bricksAndWalls, &hit))
            return false;
        const auto* item =
            static_cast<const GamePlayTest::tagItem*>(cpBodyGetUserData(cpShapeGetBody(hit.shape)));
        if (!item || item->nType == ITEM_WALL_BOTTOM) return false;
        if (item->nType == ITEM_BRICK && !item->bDead) return true;
        // Mirror on the face met, from where the ball's centre would be.
        a = cpvadd(hit.point, cpvmult(hit.normal, radius + 0.01));
        d = cpvsub(d, cpvmult(hit.normal, 2. * cpvdot(d, hit.normal)));
    }
    return false;
}

}  // namespace

float Autopilot::chooseOffset(float fromX) {
    const GamePlayTest::tagData& data = d_.game()->GetData();
    const float r = 0.5f * (data.szBall.width - data.v2Gap.x);
    const float half = 0.5f * (data.pControl ? data.pControl->getContentSize().width : data.szControl.width);
    // The paddle stops a third of its width past either wall; offsets beyond that are out of reach.
    const float paddleLo = g_v2Origin.x + half / 3.f;
    const float paddleHi = g_szScreen.width - g_v2Origin.x - half / 3.f;
    const float kLo = std::max(-kMaxOffset, (fromX - paddleHi) / half);
    const float kHi = std::min(kMaxOffset, (fromX - paddleLo) / half);
    const pf::Vec2 from(fromX, d_.paddle().y + 0.5f * data.szControl.height + r + 0.5f);
    // Try offsets across the paddle; keep those whose path reaches a brick in the fewest bounces.
    // After shots that broke nothing, any path to a brick will do: a shot that keeps coming back
    // the same way would repeat for ever.
    const bool vary = fruitlessReturns_ >= 2;
    std::vector<float> best;
    int fewest = 99;
    constexpr int kTries = 32;
    for (int i = 0; i <= kTries; ++i) {
        const float k = -kMaxOffset + 2.f * kMaxOffset * static_cast<float>(i) / kTries;
        if (std::fabs(k) < kMinOffset || k < kLo || k > kHi) continue;
        const float u = std::fabs(k);
        pf::Vec2 dir = (kSide * u + pf::Vec2(0.f, 1.f) * (1.f - u)).getNormalized();
        if (k < 0.f) dir.x = -dir.x;
        int bounces = 0;
        if (!PathReachesBrick(d_.game()->GetSpace(), from, dir, r, bounces)) continue;
        if (vary) bounces = 0;
        if (bounces < fewest) {
            fewest = bounces;
            best.clear();
        }
        if (bounces == fewest) best.push_back(k);
    }
    if (best.empty() || fruitlessReturns_ >= 4) {
        if (kLo > kHi) return 0.f;
        return std::uniform_real_distribution<float>(kLo, kHi)(rng_);
    }
    return best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(rng_)];
}

void Autopilot::steer() {
    const std::vector<BallView> balls = d_.balls();
    const BallView* lowest = nullptr;
    for (const BallView& b : balls)
        if (!b.dead && b.velocity.y < 0.f && (!lowest || b.position.y < lowest->position.y)) lowest = &b;
    if (!lowest) {
        falling_ = false;
        return;
    }
    const float x = landingX(*lowest);
    if (!falling_) {
        const int left = d_.bricksLeft();
        fruitlessReturns_ = left == bricksAtLastReturn_ ? fruitlessReturns_ + 1 : 0;
        bricksAtLastReturn_ = left;
    }
    // Choose again when the landing point moved: the offset was meant for that point.
    if (!falling_ || std::fabs(x - chosenAt_) > 4.f) {
        offset_ = chooseOffset(x);
        chosenAt_ = x;
        falling_ = true;
    }
    const GamePlayTest::tagData& data = d_.game()->GetData();
    const float half = 0.5f * (data.pControl ? data.pControl->getContentSize().width : data.szControl.width);
    const float want = x - offset_ * half;
    const float dx = (want - d_.paddle().x) / 1.3f;  // the paddle moves 1.3 times the finger
    if (std::fabs(dx) < 1e-3f) return;
    finger_.x += dx;
    d_.touchMove(finger_);
    // Re-plant a finger that wandered far off while the paddle stood at its limit.
    if (std::fabs(finger_.x) > 5000.f) {
        d_.touchUp(finger_);
        finger_.x = d_.paddle().x;
        d_.touchDown(finger_);
    }
}

}  // namespace test
