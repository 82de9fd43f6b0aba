// A whole frame of play on SDL's software renderer at 450 × 800: the game's
// step (physics, contact rules, actions, the time bar) and the frame drawn
// offscreen, with 50 to 3,200 balls flying under a 10 × 10 level of grey
// bricks (nothing breaks and no ball is lost, so every frame has as many balls
// as the argument). Each iteration also draws the same frame's sprites the
// cheapest way SDL can (PrescaledFloor: pre-scaled, pre-tinted, unturned
// copies), the practical floor. "ratio" is the whole frame (step and draw) over
// the floor; "balls" is the count of balls flying.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/render/PrescaledFloor.h"
#include "bench/support/PlayField.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_WholeFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    bench::Field field(balls, false);
    GamePlayTest* game = field.game();
    pf::Application* app = pf::Application::getInstance();
    pf::Renderer* r = app && app->getBackend() ? app->getBackend()->renderer() : nullptr;
    if (!game || !r || !r->isSoftware()) {
        state.SkipWithError("the game scene did not start on the software renderer");
        return;
    }
    bench::PrescaledFloor floor(r->getWidth(), r->getHeight());
    if (!floor.ok()) {
        state.SkipWithError("no reference renderer");
        return;
    }
    pf::Scene* scene = pf::Director::getInstance().getRunningScene();
    const pf::Color4B clear = scene ? scene->getBackgroundColor() : pf::Color4B(0, 0, 0, 255);
    for (int i = 0; i < 3; ++i) {  // first uploads and copies stay out of the figures
        field.driver().step(1, bench::kFrame);
        field.driver().render();
        floor.take(r->getLastQuads(), clear);
        floor.draw();
    }
    double ours = 0.0, stepped = 0.0, lowest = 0.0;
    int64_t flying = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        field.driver().step(1, bench::kFrame);
        const auto t1 = Clock::now();
        field.driver().render();
        const auto t2 = Clock::now();
        floor.take(r->getLastQuads(), clear);
        lowest += floor.draw();
        const double frame = std::chrono::duration<double>(t2 - t0).count();
        ours += frame;
        stepped += std::chrono::duration<double>(t1 - t0).count();
        flying += bench::LiveBalls(*game);
        state.SetIterationTime(frame);
    }
    if (game->GetData().bWin || game->GetData().bLose)
        state.SkipWithError("the round ended: the field changed");
    state.counters["ratio"] = lowest > 0.0 ? ours / lowest : 0.0;
    state.counters["balls"] =
        benchmark::Counter(static_cast<double>(flying), benchmark::Counter::kAvgIterations);
    state.counters["step_ms"] = benchmark::Counter(stepped * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(lowest * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["sprites"] = floor.sprites();
}

}  // namespace

BENCHMARK(BM_WholeFrame)
    ->ArgName("balls")
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
