// 1,500 sprites from one atlas drawn into an offscreen 720 × 1280 frame, against
// the same quads sent as one raw SDL_RenderGeometry call to SDL's software
// renderer in the same run. The "ratio" counter is our frame time over the raw
// call's: what the scene graph, the draw list and the batching cost on top of
// the pixels themselves.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/core/Director.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrame.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kSprites = 1500;
constexpr int kCells = 4;  // the sheet holds 4 × 4 frames of 32 pixels

pf::TexturePtr makeSheet() {
    const int n = 32 * kCells;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            const int cell = (y / 32) * kCells + x / 32;
            const float dx = (x % 32) - 15.5f, dy = (y % 32) - 15.5f;
            p[0] = static_cast<uint8_t>(60 + cell * 12);
            p[1] = static_cast<uint8_t>(255 - cell * 10);
            p[2] = static_cast<uint8_t>(128 + (x % 32) * 4);
            p[3] = dx * dx + dy * dy < 256.f ? 255 : 0;  // round sprites with transparent corners
        }
    return pf::Texture::createFromRGBA(n, n, px.data(), "bench sheet");
}

struct Scene {
    std::shared_ptr<pf::Scene> scene;
    std::vector<SDL_Vertex> rawVertices;
    std::vector<int> rawIndices;
};

Scene buildScene(const pf::TexturePtr& sheet, bool rotated) {
    pf::Director& director = pf::Director::getInstance();
    director.reset();
    director.setFrameSize(pf::Size(kWidth, kHeight));
    director.setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_HEIGHT);
    Scene s;
    s.scene = pf::Scene::create();
    director.runWithScene(s.scene);

    std::vector<pf::SpriteFramePtr> frames;
    for (int i = 0; i < kCells * kCells; ++i)
        frames.push_back(
            pf::SpriteFrame::create(sheet, pf::Rect((i % kCells) * 32.f, (i / kCells) * 32.f, 32.f, 32.f)));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(20.f, 700.f), uy(20.f, 1260.f), usize(24.f, 44.f),
        uang(0.f, 360.f);
    const float scale = director.getContentScale();
    for (int i = 0; i < kSprites; ++i) {
        auto sp = pf::Sprite::createWithSpriteFrame(frames[static_cast<size_t>(i) % frames.size()]);
        const float size = usize(rng);
        sp->setContentSize(pf::Size(size, size));
        sp->setPosition(ux(rng), uy(rng));
        if (rotated) sp->setRotation(uang(rng));
        sp->setColor(
            pf::Color3B(static_cast<uint8_t>(128 + i % 128), 255, static_cast<uint8_t>(255 - i % 100)));
        s.scene->addChild(sp);

        // The same quad, worked out once, for the raw reference.
        const pf::Transform t = sp->getNodeToWorldTransform();
        const pf::Rect& r = sp->getSpriteFrame()->rect;
        const float tw = static_cast<float>(sheet->getPixelsWide()),
                    th = static_cast<float>(sheet->getPixelsHigh());
        const pf::Vec2 local[4] = {{0.f, 0.f}, {size, 0.f}, {size, size}, {0.f, size}};
        const pf::Vec2 uv[4] = {{r.getMinX() / tw, r.getMaxY() / th},
                                {r.getMaxX() / tw, r.getMaxY() / th},
                                {r.getMaxX() / tw, r.getMinY() / th},
                                {r.getMinX() / tw, r.getMinY() / th}};
        const pf::Color3B& c = sp->getColor();
        const int base = static_cast<int>(s.rawVertices.size());
        for (int k = 0; k < 4; ++k) {
            const pf::Vec2 w = t.apply(local[k]);
            s.rawVertices.push_back(SDL_Vertex{SDL_FPoint{w.x * scale, kHeight - w.y * scale},
                                               SDL_Color{c.r, c.g, c.b, 255}, SDL_FPoint{uv[k].x, uv[k].y}});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) s.rawIndices.push_back(base + k);
    }
    return s;
}

void BM_AtlasSprites(benchmark::State& state) {
    const bool rotated = state.range(0) != 0;
    auto renderer = pf::Renderer::createOffscreen(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    pf::TexturePtr sheet = makeSheet();
    Scene s = buildScene(sheet, rotated);
    pf::Director& director = pf::Director::getInstance();
    const pf::Color4B clear(20, 24, 40, 255);
    // The reference: SDL's software renderer on a surface of the same size, as ours draws offscreen.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* gpu =
        sdl ? SDL_CreateTextureFromSurface(sdl, const_cast<SDL_Surface*>(sheet->getSurface())) : nullptr;
    if (!gpu) {
        state.SkipWithError("no reference renderer");
        return;
    }
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu, SDL_ScaleModeNearest);

    // Warm both paths once so first-use costs stay out of the figures.
    renderer->renderFrame(director, clear);
    SDL_RenderClear(sdl);
    SDL_RenderGeometry(sdl, gpu, s.rawVertices.data(), static_cast<int>(s.rawVertices.size()),
                       s.rawIndices.data(), static_cast<int>(s.rawIndices.size()));

    using Clock = std::chrono::steady_clock;
    double ours = 0.0, raw = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer->renderFrame(director, clear);
        const auto t1 = Clock::now();
        SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, gpu, s.rawVertices.data(), static_cast<int>(s.rawVertices.size()),
                           s.rawIndices.data(), static_cast<int>(s.rawIndices.size()));
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        ours += a;
        raw += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ratio"] = raw > 0.0 ? ours / raw : 0.0;
    state.counters["frame_ms"] = n > 0 ? ours / n * 1e3 : 0.0;
    state.counters["raw_ms"] = n > 0 ? raw / n * 1e3 : 0.0;
    state.counters["draw_calls"] = renderer->getLastDrawCalls();
    s.scene.reset();
    director.reset();
    SDL_DestroyRenderer(sdl);  // with its texture
    SDL_FreeSurface(surface);
}

}  // namespace

// 0: axis-aligned sprites (bricks); 1: every sprite turned (spinning balls).
BENCHMARK(BM_AtlasSprites)
    ->ArgName("rotated")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
