// 1,500 sprites from one atlas drawn into an offscreen 720 × 1280 frame, against
// the same sprites copied one by one with SDL_RenderCopy (SDL_RenderCopyEx when
// turned), each tinted by its colour modulation, on SDL's software renderer in
// the same run: the way SDL itself draws sprites fastest there. The "ratio"
// counter is our frame time over the raw copies': what the scene graph, the draw
// list and our drawing cost against SDL's own sprite calls.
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

// Paints a 128 × 128 RGBA sheet in memory, so the benchmark reads no image file. Each cell gets
// its own tint: red climbs from 60 to 240 and green falls from 255 to 105 over cells 0 to 15,
// which keeps every channel inside a byte.
pf::TexturePtr makeSheet() {
    const int n = 32 * kCells;
    std::vector<uint8_t> px(static_cast<size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            const int cell = (y / 32) * kCells + x / 32;
            // Offsets from the cell's centre, which lies between pixels 15 and 16. The middle of
            // an edge gives 15.5² + 0.5² = 240.5 and stays opaque; a corner gives 480.5 and turns
            // transparent.
            const float dx = (x % 32) - 15.5f, dy = (y % 32) - 15.5f;
            p[0] = static_cast<uint8_t>(60 + cell * 12);
            p[1] = static_cast<uint8_t>(255 - cell * 10);
            p[2] = static_cast<uint8_t>(128 + (x % 32) * 4);
            p[3] = dx * dx + dy * dy < 256.f ? 255 : 0;  // round sprites with transparent corners
        }
    return pf::Texture::createFromRGBA(n, n, px.data(), "bench sheet");
}

/// One sprite as SDL_RenderCopy takes it.
struct RawSprite {
    SDL_Rect src;
    SDL_FRect dst;
    double angle = 0.0;  // degrees clockwise
    SDL_Color color;
};

struct Scene {
    std::shared_ptr<pf::Scene> scene;
    std::vector<RawSprite> raw;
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

        // The same sprite, worked out once, for the raw reference: its centre in
        // pixels (y down), its size and its turn (the node's, clockwise).
        const pf::Vec2 centre = sp->getNodeToWorldTransform().apply({0.5f * size, 0.5f * size});
        const pf::Rect& r = sp->getSpriteFrame()->rect;
        const pf::Color3B& c = sp->getColor();
        const float px = size * scale;
        RawSprite raw;
        raw.src = SDL_Rect{static_cast<int>(r.getMinX()), static_cast<int>(r.getMinY()),
                           static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
        raw.dst = SDL_FRect{centre.x * scale - 0.5f * px, kHeight - centre.y * scale - 0.5f * px, px, px};
        raw.angle = rotated ? sp->getRotation() : 0.0;
        raw.color = SDL_Color{c.r, c.g, c.b, 255};
        s.raw.push_back(raw);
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

    auto drawRaw = [&] {
        SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(sdl);
        for (const RawSprite& r : s.raw) {
            SDL_SetTextureColorMod(gpu, r.color.r, r.color.g, r.color.b);
            if (r.angle != 0.0)
                SDL_RenderCopyExF(sdl, gpu, &r.src, &r.dst, r.angle, nullptr, SDL_FLIP_NONE);
            else
                SDL_RenderCopyF(sdl, gpu, &r.src, &r.dst);
        }
        SDL_RenderFlush(sdl);
    };
    // Warm both paths once so first-use costs stay out of the figures.
    renderer->renderFrame(director, clear);
    drawRaw();

    using Clock = std::chrono::steady_clock;
    double ours = 0.0, raw = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        renderer->renderFrame(director, clear);
        const auto t1 = Clock::now();
        drawRaw();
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
