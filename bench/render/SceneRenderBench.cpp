// The game's own screens drawn offscreen at 450 × 800 by SDL's software
// renderer (what a machine without a GPU, and Xvfb, draws with), each frame
// drawn as the game draws it, once all as batched geometry (the way every frame
// was drawn before the rectangle paths), and once as the frame's sprites
// pre-scaled and copied by SDL alone (PrescaledFloor, the practical floor), in
// the same run. "ratio" is the game's frame over the floor; "geometry_ratio"
// over the geometry.
//
// BM_GameSceneDraw/800: level 3 in flight with 800 balls.
// BM_TutorialDraw: level 1 waiting for its launch, under the tutorial's dimmer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

#include "bench/render/PrescaledFloor.h"
#include "game/GamePlayTest.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "tests/support/Driver.h"

namespace {

using Clock = std::chrono::steady_clock;

pf::Renderer* RendererOf() {
    pf::Application* app = pf::Application::getInstance();
    return app && app->getBackend() ? app->getBackend()->renderer() : nullptr;
}

// Draws the running frame all three ways, iteration after iteration.
void DrawThreeWays(benchmark::State& state) {
    pf::Application* app = pf::Application::getInstance();
    pf::Renderer* r = RendererOf();
    if (!app || !r || !r->isSoftware()) {
        state.SkipWithError("no software renderer");
        return;
    }
    bench::PrescaledFloor floor(r->getWidth(), r->getHeight());
    for (bool rects : {false, true}) {  // first uploads stay out of the figures
        r->setRectPaths(rects);
        app->renderFrame();
    }
    pf::Scene* scene = pf::Director::getInstance().getRunningScene();
    floor.take(r->getLastQuads(), scene ? scene->getBackgroundColor() : pf::Color4B(0, 0, 0, 255));
    floor.draw();
    double withRects = 0.0, geometry = 0.0, lowest = 0.0;
    int rectCalls = 0, calls = 0;
    for (auto _ : state) {
        r->setRectPaths(true);
        const auto t0 = Clock::now();
        app->renderFrame();
        const auto t1 = Clock::now();
        rectCalls = r->getLastRectCalls();
        calls = r->getLastDrawCalls();
        r->setRectPaths(false);
        app->renderFrame();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        withRects += a;
        geometry += std::chrono::duration<double>(t2 - t1).count();
        lowest += floor.draw();
        state.SetIterationTime(a);
    }
    r->setRectPaths(true);
    state.counters["ratio"] = lowest > 0.0 ? withRects / lowest : 0.0;
    state.counters["geometry_ratio"] = geometry > 0.0 ? withRects / geometry : 0.0;
    state.counters["geometry_ms"] = benchmark::Counter(geometry * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["floor_ms"] = benchmark::Counter(lowest * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["rect_calls"] = rectCalls;
    state.counters["draw_calls"] = calls;
}

void BM_GameSceneDraw(benchmark::State& state) {
    test::DriverOptions o;
    o.level = 3;
    test::Driver driver(o);
    GamePlayTest* game = driver.game();
    if (!game) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    driver.touchDown(driver.launchPoint());
    driver.touchUp(driver.launchPoint());
    const GamePlayTest::tagData& d = game->GetData();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(40.f, 680.f), y(d.v2Launch.y + 40.f, 700.f), a(0.f, 6.2831853f);
    for (int i = 1; i < state.range(0); ++i) {
        const float angle = a(rng);
        driver.addBall(pf::Vec2(x(rng), y(rng)), pf::Vec2(std::cos(angle), std::sin(angle)) * d.fBallSpeed);
    }
    driver.step(3);  // the balls turn: they are drawn at an angle, as in play
    DrawThreeWays(state);
}

void BM_TutorialDraw(benchmark::State& state) {
    test::DriverOptions o;
    o.level = 1;
    test::Driver driver(o);
    if (!driver.game()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    driver.step(30);  // the guide's dimmer and hand are up
    DrawThreeWays(state);
}

}  // namespace

BENCHMARK(BM_GameSceneDraw)->Arg(800)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TutorialDraw)->UseManualTime()->Unit(benchmark::kMillisecond);
