// The game's frames drawn by the OpenGL ES renderer into Mesa's surfaceless
// EGL at 450 × 800, against the same frame drawn by SDL's software renderer in
// the same run. "ratio" is the GL frame's time over the software one's (here
// llvmpipe rasterizes on the CPU, so the time says little of a phone's GPU);
// the figures that carry over are "draw_calls" and "texture_binds" per frame.
//
// BM_GlesFrame/0: the home screen; /1: level 1 waiting for its launch, under
// the tutorial's dimmer; /2: level 3 in flight with 800 balls.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include "game/GamePlayTest.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/render/Renderer.h"
#include "tests/support/Driver.h"
#include "tests/support/EglSurface.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 450;
constexpr int kHeight = 800;

bool Prepare(test::Driver& driver, int which) {
    if (which == 0) {
        driver.run(2.f);  // the entrances are over
        return driver.scene() != nullptr;
    }
    GamePlayTest* game = driver.game();
    if (!game) return false;
    if (which == 1) {
        driver.step(30);  // the guide's dimmer and hand are up
        return true;
    }
    driver.touchDown(driver.launchPoint());
    driver.touchUp(driver.launchPoint());
    const GamePlayTest::tagData& d = game->GetData();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(40.f, 680.f), y(d.v2Launch.y + 40.f, 700.f), a(0.f, 6.2831853f);
    for (int i = 1; i < 800; ++i) {
        const float angle = a(rng);
        driver.addBall(pf::Vec2(x(rng), y(rng)), pf::Vec2(std::cos(angle), std::sin(angle)) * d.fBallSpeed);
    }
    driver.step(3);  // the balls turn: they are drawn at an angle, as in play
    return true;
}

void BM_GlesFrame(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    test::EglSurface egl(kWidth, kHeight);
    if (!egl.ok()) {
        state.SkipWithError(("no OpenGL ES context: " + egl.error()).c_str());
        return;
    }
    std::unique_ptr<pf::Renderer> gl =
        pf::Renderer::createForCurrentGl(pf::GlTarget{[](int& w, int& h) { w = kWidth, h = kHeight; }});
    test::DriverOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.level = which == 0 ? -1 : which == 1 ? 1 : 3;
    test::Driver driver(o);
    pf::Application* app = pf::Application::getInstance();
    pf::Renderer* software = app && app->getBackend() ? app->getBackend()->renderer() : nullptr;
    if (!gl || !software || !Prepare(driver, which)) {
        state.SkipWithError("the frame could not be set up");
        return;
    }
    pf::Director& director = pf::Director::getInstance();
    const pf::Color4B clear = director.getRunningScene()->getBackgroundColor();
    // First uploads stay out of the figures.
    gl->renderFrame(director, clear);
    software->renderFrame(director, clear);
    double glTime = 0.0, softTime = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        gl->renderFrame(director, clear);
        glFinish();  // the frame's pixels are done, as before a swap
        const auto t1 = Clock::now();
        software->renderFrame(director, clear);
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        glTime += a;
        softTime += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    state.counters["ratio"] = softTime > 0.0 ? glTime / softTime : 0.0;
    state.counters["software_ms"] = benchmark::Counter(softTime * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = gl->getLastDrawCalls();
    state.counters["texture_binds"] = gl->getLastTextureBinds();
    state.counters["vertices"] = gl->getLastVertexCount();
    state.counters["software_calls"] = software->getLastDrawCalls();
    gl.reset();  // while its context is current
}

}  // namespace

BENCHMARK(BM_GlesFrame)->ArgName("screen")->DenseRange(0, 2)->UseManualTime()->Unit(benchmark::kMillisecond);
