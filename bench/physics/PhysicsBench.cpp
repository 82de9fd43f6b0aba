// One frame of the game's physics (UpdatePhyWorld at 1/60 s) with 800 and with
// 50 balls flying under a 10 × 10 level of grey bricks, so the field never
// changes. In the same run the same space is stepped by cpHastySpaceStep alone,
// the same number of sub-steps, with the library's do-nothing contact
// functions in place of the game's. The "ratio" counter is the frame's time
// over that raw step's: what the contact rules, the direction correction, the
// collision sound and the removal pass cost on top of the physics itself.
// The space runs on one thread, as on one core of a phone.
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <chrono>
#include <cmath>
#include <random>

#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

cpBool RawBegin(cpArbiter*, cpSpace*, cpDataPointer) {
    return cpTrue;
}
void RawSeparate(cpArbiter*, cpSpace*, cpDataPointer) {}

std::string GreyLevel() {
    std::vector<std::string> items;
    for (int r = 0; r < 10; ++r)
        for (const std::string& b : test::GreyFloor(10, r)) items.push_back(b);
    return test::LevelJson(10, 10, items);
}

void BM_PhysicsFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    test::LevelFiles files;
    files.writeLevel(1, GreyLevel());
    test::DriverOptions options;
    options.level = 1;
    options.extraAssetRoots.push_back(files.root());
    test::Driver driver(options);
    GamePlayTest* game = driver.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    GamePlayTest::tagData& d = game->GetData();
    cpSpace* space = game->GetSpace();
    cpHastySpaceSetThreads(space, 1);

    // The protect border just above the bottom keeps every ball in play.
    d.pProtect->setVisible(true);
    d.pProtect->setPosition(d.v2Launch.x, d.v2Launch.y - 40.f);
    const float r = 0.5f * (d.szBall.width - d.v2Gap.x);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(r + 5.f, 720.f - r - 5.f),
        y(d.v2Launch.y + 10.f + r + 2.f, 340.f - r);
    std::uniform_real_distribution<float> angle(0.f, 6.2831853f);
    d.vBall.front()->pNode->setPosition(x(rng), y(rng));
    cpBodySetVelocity(d.vBall.front()->pBody, cpv(300., 294.));
    for (int i = 1; i < balls; ++i) {
        pf::Vec2 dir;
        do dir = pf::Vec2(std::cos(angle(rng)), std::sin(angle(rng))).getNormalized();
        while (std::fabs(dir.x) < 0.1f || std::fabs(dir.y) < 0.1f);
        driver.addBall(pf::Vec2(x(rng), y(rng)), dir * d.fBallSpeed);
    }
    for (int i = 0; i < 60; ++i) game->UpdatePhyWorld(kFrame);  // settle into the steady state

    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(space);
    const auto gameBegin = handler->beginFunc;
    const auto gameSeparate = handler->separateFunc;
    const int steps = static_cast<int>(std::ceil(80.f / (1.f / kFrame)));
    double frameSeconds = 0.0, rawSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game->UpdatePhyWorld(kFrame);
        const auto t1 = Clock::now();
        handler->beginFunc = RawBegin;
        handler->separateFunc = RawSeparate;
        for (int i = 0; i < steps; ++i) cpHastySpaceStep(space, kFrame / static_cast<float>(steps));
        handler->beginFunc = gameBegin;
        handler->separateFunc = gameSeparate;
        const auto t2 = Clock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += frame;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(frame);
    }
    if (d.vBall.size() != static_cast<size_t>(balls))
        state.SkipWithError("balls were lost: the field changed");
    state.counters["ratio"] = rawSeconds > 0.0 ? frameSeconds / rawSeconds : 0.0;
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PhysicsFrame)->Arg(800)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
