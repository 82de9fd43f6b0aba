// The game's physics against stock Chipmunk, in one run.
//
// BM_PhysicsFrame/800 and /50: one frame of the game's physics
// (UpdatePhyWorld at 1/60 s: the removal pass and two steps on the game's
// indexes, GamePlayTest::IndexField) with 800 or 50 balls flying under a
// 10 × 10 level of grey bricks, so the field never changes. Each iteration also
// steps the same space the way the game did before, as the reference: the same
// removal pass and contact functions, cpHastySpaceStep, and Chipmunk's spatial
// hash for the moving and the static shapes, sized for the ball count (ten
// cells a ball, as Chipmunk advises: 8000 at 800 balls, 500 at 50). "ratio" is
// the game's frame over that one; "stock_cells" is the hash size it had.
//
// BM_GameFrame/800: a whole frame of the running game without drawing (the
// director's actions, timers and the game's update: physics, contact rules,
// removal, props, time bar), while bricks break every frame (they are put back
// between frames), a ball is lost every frame and one more flies, so as many
// balls fly as the argument says ("balls", the live balls of each frame on
// average) and props fall. "frame_ms" is the frame's time; "ratio" is the frame
// over its physics part (UpdatePhyWorld alone, measured in the same
// iterations), what the rest of the frame adds.
//
// BM_EffectsCost/800/draw: what the brick-break and ball-lost effects add to
// BM_GameFrame's frame, where so many bricks break and balls go that the
// effects run at their cap all the time. The same field is played in turns
// with the shipped particle files and with both files switched off
// ("enabled": false), turn about, kPhase frames a turn after a warm-up that
// lets the last turn's effects run out. "ratio" is the frame with effects over the frame
// without; draw 1 also draws every frame offscreen, as the window would.
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>
#include <random>

#include "bench/support/PlayField.h"
#include "game/GameEffects.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "platform/render/PhysicsSprite.h"
#include "tests/support/Driver.h"

namespace {

using bench::Field;
using bench::kEffectFiles;
using bench::kFrame;
using bench::ParticleFile;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

/// One frame the way the game stepped before: removal pass, then cpHastySpaceStep.
void StockFrame(GamePlayTest& game, float dt) {
    GamePlayTest::tagData& d = game.GetData();
    d.fRemoveTm += dt;
    if (d.fRemoveTm >= 0.04f) {
        d.fRemoveTm = 0.f;
        game.RemoveBodys();
    }
    const int n = static_cast<int>(std::ceil(80.f / (1.f / dt)));
    for (int i = 0; i < n; ++i) cpHastySpaceStep(game.GetSpace(), dt / static_cast<float>(n));
}

void BM_PhysicsFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    Field field(balls, false);
    GamePlayTest* game = field.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    cpSpace* space = game->GetSpace();
    const float cell = game->GetData().szCell.width;
    const int cells = 10 * balls;
    double oursSeconds = 0.0, stockSeconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game->UpdatePhyWorld(kFrame);
        const auto t1 = Clock::now();
        // The stock configuration on the same space; the swap is not timed.
        cpSpaceUseSpatialHash(space, cell, cells);
        const auto t2 = Clock::now();
        StockFrame(*game, kFrame);
        const auto t3 = Clock::now();
        game->IndexField();  // back to the game's own indexes
        const double ours = Seconds(t0, t1);
        oursSeconds += ours;
        stockSeconds += Seconds(t2, t3);
        state.SetIterationTime(ours);
    }
    if (game->GetData().vBall.size() != static_cast<size_t>(balls))
        state.SkipWithError("balls were lost: the field changed");
    state.counters["ratio"] = stockSeconds > 0.0 ? oursSeconds / stockSeconds : 0.0;
    state.counters["stock_ms"] = benchmark::Counter(stockSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["stock_cells"] = cells;
}

void BM_GameFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    Field field(balls, true);
    GamePlayTest* game = field.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    GamePlayTest::tagData& d = game->GetData();
    bench::StandPaddleAside(*game);
    double frameSeconds = 0.0, physicsSeconds = 0.0;
    int64_t broken = 0, props = 0, live = 0;
    int fewest = balls, most = balls;
    for (auto _ : state) {
        broken += bench::Churn(field);
        props += static_cast<int64_t>(d.vProp.size());
        const int n = bench::LiveBalls(*game);
        live += n;
        fewest = std::min(fewest, n);
        most = std::max(most, n);
        const auto t0 = Clock::now();
        field.driver().step(1, kFrame);
        const auto t1 = Clock::now();
        game->UpdatePhyWorld(kFrame);
        const auto t2 = Clock::now();
        const double frame = Seconds(t0, t1);
        frameSeconds += frame;
        physicsSeconds += Seconds(t1, t2);
        state.SetIterationTime(frame);
    }
    if (d.bWin || d.bLose) state.SkipWithError("the round ended: the field changed");
    if (fewest != balls || most != balls) state.SkipWithError("the ball count drifted off the argument");
    state.counters["balls"] =
        benchmark::Counter(static_cast<double>(live), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = physicsSeconds > 0.0 ? frameSeconds / physicsSeconds : 0.0;
    state.counters["frame_ms"] = benchmark::Counter(frameSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["bricks_broken"] =
        benchmark::Counter(static_cast<double>(broken), benchmark::Counter::kAvgIterations);
    state.counters["props_falling"] =
        benchmark::Counter(static_cast<double>(props), benchmark::Counter::kAvgIterations);
}

// Short turns, many of them, so that a load that comes and goes on the machine
// falls on both sides alike.
constexpr int kPhase = 50;  // timed frames per turn
constexpr int kWarm = 45;   // untimed frames first: longer than an effect lives (0.7 s)
constexpr int kTurnsNoDraw = 40;
constexpr int kTurnsDraw = 10;  // a drawn frame takes a hundred times longer

void BM_EffectsCost(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    for (const char* name : kEffectFiles) {
        if (ParticleFile(name, true).empty()) {
            state.SkipWithError("a shipped particle file is missing or has no \"enabled\": true");
            return;
        }
    }
    std::unique_ptr<Field> field;
    double seconds[2] = {0.0, 0.0};
    int64_t frames[2] = {0, 0}, running[2] = {0, 0}, broken = 0;
    int64_t done = 0;
    bool ended = false;
    for (auto _ : state) {
        const bool effects = (done / kPhase) % 2 == 0;
        if (done % kPhase == 0) {
            // A new turn on a fresh field: the same balls from the same seed, only the files differ.
            field.reset();
            field = std::make_unique<Field>(balls, true, effects);
            if (!field->game()) {
                state.SkipWithError("the game scene did not start");
                return;
            }
            bench::StandPaddleAside(*field->game());
            for (int i = 0; i < kWarm; ++i) {
                bench::Churn(*field);
                field->driver().step(1, kFrame);
                if (draw) field->driver().render();
            }
        }
        broken += bench::Churn(*field);
        const auto t0 = Clock::now();
        field->driver().step(1, kFrame);
        if (draw) field->driver().render();
        const auto t1 = Clock::now();
        const double frame = Seconds(t0, t1);
        seconds[effects] += frame;
        ++frames[effects];
        running[effects] += static_cast<int64_t>(field->game()->GetEffects()->GetLayer()->getChildrenCount());
        ended = ended || field->game()->GetData().bWin || field->game()->GetData().bLose;
        state.SetIterationTime(frame);
        ++done;
    }
    if (ended) state.SkipWithError("the round ended: the field changed");
    if (frames[0] == 0 || frames[1] == 0) {
        state.SkipWithError("run kPhase * 2 frames at least");
        return;
    }
    const double on = seconds[1] / static_cast<double>(frames[1]),
                 off = seconds[0] / static_cast<double>(frames[0]);
    state.counters["ratio"] = off > 0.0 ? on / off : 0.0;
    state.counters["with_ms"] = on * 1e3;
    state.counters["without_ms"] = off * 1e3;
    state.counters["effects_running"] = static_cast<double>(running[1]) / static_cast<double>(frames[1]);
    state.counters["effects_without"] = static_cast<double>(running[0]) / static_cast<double>(frames[0]);
    state.counters["bricks_broken"] =
        benchmark::Counter(static_cast<double>(broken), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PhysicsFrame)->Arg(800)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrame)->Arg(800)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectsCost)
    ->Args({800, 0})
    ->ArgNames({"balls", "draw"})
    ->Iterations(kPhase* kTurnsNoDraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EffectsCost)
    ->Args({800, 1})
    ->ArgNames({"balls", "draw"})
    ->Iterations(kPhase* kTurnsDraw)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
