/*
 * Plays one level once with the autopilot, in steps of a sixtieth of a second, and works out how
 * the run ended. playVariant wraps play, which turns the variant number into a launch angle and a
 * seed, builds the driver and the pilot, then loops: look for a win, a loss or the time limit,
 * advance one frame, and ask RoundWatch whether the round still moves on. RoundWatch carries its
 * timers from frame to frame, so a watch belongs to a single run and is asked once per frame. The
 * closing figures are read while the driver still exists.
 */
#include "tools/levelsweep/VariantRun.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cstdio>

#include "game/GamePlayTest.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"

namespace levelsweep {
namespace {

constexpr float kFrame = 1.f / 60.f;
// A ball this close above the paddle's rest height has come back to be hit (or lost).
constexpr float kPaddleZone = 100.f;
// A ball in flight that stays within this distance of one point stands still.
constexpr float kStillDistance = 1.f;

// Indexed by the value of Ending, so the order must match the enum. The names also travel in
// space-separated result lines, so none may contain a space.
const char* const kNames[] = {"cleared", "loop", "wedged", "timeout", "lost", "no-round", "crashed"};

pf::Vec2 ToVec(cpVect v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace

const char* endingName(Ending e) {
    return kNames[static_cast<int>(e)];
}

bool endingFromName(const std::string& name, Ending& out) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (name == kNames[i]) {
            out = static_cast<Ending>(i);
            return true;
        }
    }
    return false;
}

// Index 7, for example, gives 7 % 5 = 2 and so 0.9 + 0.30 = 1.2 rad, with seed 1 + 7 / 5 = 2.
Variant variantOf(int index) {
    Variant v;
    v.index = index;
    v.angle = 0.9f + 0.15f * static_cast<float>(index % 5);
    v.seed = 1u + static_cast<uint32_t>(index / 5);
    return v;
}

bool RoundWatch::stalled(const test::Driver& driver, float dt) {
    const GamePlayTest* game = driver.game();
    if (!game || !game->GetData().bLaunched) {
        // A ball waiting on the paddle is the player's turn, not a stall.
        sinceProgress_ = 0.f;
        still_.clear();
        return false;
    }
    const GamePlayTest::tagData& data = game->GetData();
    const int left = driver.bricksLeft();
    // bricksLeft_ starts at -1, so the first frame in flight counts as progress.
    bool progress = left != bricksLeft_;
    bricksLeft_ = left;

    // Built anew each frame and swapped in below, so balls that have left the round drop out of
    // still_.
    std::map<const void*, Still> seen;
    for (const GamePlayTest::ItemPtr& item : data.vBall) {
        if (item->bDead || !item->pBody) continue;
        const pf::Vec2 at = ToVec(cpBodyGetPosition(item->pBody));
        if (at.y < data.v2Launch.y + kPaddleZone) progress = true;
        auto old = still_.find(item->pNode);
        Still s = old != still_.end() ? old->second : Still{at, 0.f, true};
        // Distance is measured from the anchor, not from the last frame: a slow drift resets the
        // clock once it adds up to more than a unit, while jitter around one spot keeps it
        // running.
        if (at.distance(s.anchor) > kStillDistance) {
            s.anchor = at;
            s.seconds = 0.f;
        } else {
            s.seconds += dt;
        }
        seen[item->pNode] = s;
        if (s.seconds >= limits_.wedgeSeconds) {
            ending_ = Ending::Wedged;
            ball_ = at;
            velocity_ = ToVec(cpBodyGetVelocity(item->pBody));
            return true;
        }
    }
    still_.swap(seen);

    sinceProgress_ = progress ? 0.f : sinceProgress_ + dt;
    longestStall_ = std::max(longestStall_, sinceProgress_);
    if (sinceProgress_ < limits_.loopSeconds) return false;
    ending_ = Ending::Loop;
    // With several balls in flight, the first live one stands for the loop.
    for (const GamePlayTest::ItemPtr& item : data.vBall) {
        if (item->bDead || !item->pBody) continue;
        ball_ = ToVec(cpBodyGetPosition(item->pBody));
        velocity_ = ToVec(cpBodyGetVelocity(item->pBody));
        break;
    }
    return true;
}

namespace {

RunResult play(const RunSetup& setup) {
    const Variant v = variantOf(setup.variant);
    test::DriverOptions o;
    o.level = setup.level;
    o.mode = setup.mode;
    o.seed = v.seed;
    o.width = setup.width;
    o.height = setup.height;
    o.record = setup.record;
    if (!setup.assetRoot.empty()) o.extraAssetRoots.push_back(setup.assetRoot);
    test::Driver driver(o);

    RunResult r;
    if (!driver.started() || !driver.game() || driver.bricksLeft() == 0) return r;
    test::Autopilot pilot(driver, v.angle, v.seed);
    pilot.begin();
    RoundWatch watch(setup.limits);
    for (;;) {
        // A win is looked for before the time limit, so a level cleared on the last allowed frame
        // still counts as cleared.
        if (driver.won()) {
            r.ending = Ending::Cleared;
            break;
        }
        if (driver.lost()) {
            r.ending = Ending::Lost;
            break;
        }
        if (pilot.seconds() >= setup.limits.timeLimit) {
            r.ending = Ending::Timeout;
            break;
        }
        pilot.frame(kFrame);
        if (watch.stalled(driver, kFrame)) {
            r.ending = watch.ending();
            r.ball = watch.ball();
            r.velocity = watch.velocity();
            break;
        }
    }
    r.seconds = pilot.seconds();
    r.stars = driver.litStars();
    r.bricksLeft = driver.bricksLeft();
    r.stallSeconds = watch.longestStall();
    // Every launch after the first followed a lost last ball; a lost round lost one more.
    r.livesLost = pilot.launches() - 1 + (r.ending == Ending::Lost ? 1 : 0);
    // A loop or a wedge has already filled in its ball from the watch.
    if (r.ending == Ending::Timeout || r.ending == Ending::Lost) {
        const std::vector<test::BallView> balls = driver.balls();
        if (!balls.empty()) {
            r.ball = balls.front().position;
            r.velocity = balls.front().velocity;
        }
    }
    if (!setup.screenshot.empty()) driver.screenshot(setup.screenshot);
    return r;
}

}  // namespace

RunResult playVariant(const RunSetup& setup) {
    // The driver ends the recording when it goes; only then may the file go too.
    const RunResult r = play(setup);
    if (!setup.record.empty() && r.ending == Ending::Cleared) std::remove(setup.record.c_str());
    return r;
}

}  // namespace levelsweep
