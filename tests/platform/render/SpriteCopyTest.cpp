// The software renderer's sprite copies: filtered scaling and turning
// (Resample) and the bounded cache of copies (SpriteCache), and what a player
// sees of them through the renderer: a shrunken or turned sprite drawn smooth,
// where sampling the nearest texel would speckle it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Sprite.h"
#include "platform/render/detail/Resample.h"
#include "platform/render/detail/SpriteCache.h"

namespace bftest {
namespace {

using pf::detail::PremulImage;
using pf::detail::SpriteCache;
using pf::detail::SpriteRequest;
using pf::detail::TexelRect;

/// Straight-alpha RGBA32 pixels made by colour(x, y).
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    template <class F>
    Pixels(int width, int height, F colour)
        : w(width), h(height), rgba(static_cast<size_t>(width) * height * 4) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const pf::Color4B c = colour(x, y);
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
    }
    TexelRect rect(int x, int y, int rw, int rh) const { return TexelRect{rgba.data(), w * 4, x, y, rw, rh}; }
};

pf::Color4B Checker(int x, int y) {
    return (x + y) % 2 ? kWhite : kBlack;
}

TEST(ResampleTest, ShrinkingAveragesTheTexelsAPixelCovers) {
    // Nearest sampling gives black or white (or stripes) here; a filter gives grey.
    const Pixels checker(64, 64, Checker);
    PremulImage out;
    pf::detail::scaleTexels(checker.rect(0, 0, 64, 64), 16, 16, out);
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x) EXPECT_RGB_NEAR(out.at(x, y), pf::Color4B(128, 128, 128, 255), 12);
}

TEST(ResampleTest, EnlargingBlendsNeighboursAndKeepsTexelCentres) {
    const Pixels two(2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    PremulImage out;
    pf::detail::scaleTexels(two.rect(0, 0, 2, 1), 8, 1, out);
    EXPECT_EQ(out.at(0, 0), kRed) << "the outer pixels are the edge texels themselves";
    EXPECT_EQ(out.at(7, 0), kBlue);
    EXPECT_RGB_NEAR(out.at(3, 0), pf::Color4B(159, 0, 96, 255), 2);  // 5/8 of the way from blue to red
    EXPECT_RGB_NEAR(out.at(4, 0), pf::Color4B(96, 0, 159, 255), 2);
}

TEST(ResampleTest, ANeighbourInTheAtlasNeverBleedsIn) {
    // A green frame between red neighbours, shrunk and enlarged: only green shows.
    const Pixels sheet(12, 4, [](int x, int) { return x >= 4 && x < 8 ? kGreen : kRed; });
    for (int size : {2, 3, 9}) {
        PremulImage out;
        pf::detail::scaleTexels(sheet.rect(4, 0, 4, 4), size, size, out);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                EXPECT_EQ(out.at(x, y), kGreen) << size << " at " << x << ", " << y;
    }
}

TEST(ResampleTest, TransparentTexelsDoNotDarkenTheirNeighbours) {
    // Straight alpha: the clear texel's colour is black, which must not leak into white.
    const Pixels edge(2, 1, [](int x, int) { return x == 0 ? kWhite : pf::Color4B(0, 0, 0, 0); });
    PremulImage scaled;
    pf::detail::scaleTexels(edge.rect(0, 0, 2, 1), 8, 1, scaled);
    uint32_t argb[8];
    pf::detail::toArgb(scaled, 0, 0, 8, 1, pf::Color4B(255, 255, 255, 255), argb, 8);
    for (uint32_t p : argb) {
        if ((p >> 24) == 0) continue;
        EXPECT_EQ(p & 0xffffff, 0xffffffu) << std::hex << p;
    }
}

TEST(ResampleTest, TurnsClockwiseAndAQuarterTurnLandsTexelForPixel) {
    // A 4 × 2 bar, red on its left half: a quarter turn clockwise puts red on top.
    const Pixels bar(4, 2, [](int x, int) { return x < 2 ? kRed : kBlue; });
    PremulImage flat, turned;
    pf::detail::scaleTexels(bar.rect(0, 0, 4, 2), 4, 2, flat);
    pf::detail::turnImage(flat, M_PI / 2, turned);
    ASSERT_EQ(turned.width, 2 + 2);  // its height, with a clear pixel each side
    ASSERT_EQ(turned.height, 4 + 2);
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 2; ++x) EXPECT_EQ(turned.at(x, y), y <= 2 ? kRed : kBlue) << x << ", " << y;
    EXPECT_EQ(turned.at(0, 2).a, 0);
    EXPECT_EQ(turned.at(3, 2).a, 0);
}

TEST(ResampleTest, TintMultipliesEveryChannel) {
    const Pixels grey(1, 1, [](int, int) { return pf::Color4B(200, 100, 50, 255); });
    PremulImage one;
    pf::detail::scaleTexels(grey.rect(0, 0, 1, 1), 1, 1, one);
    uint32_t argb = 0;
    pf::detail::toArgb(one, 0, 0, 1, 1, pf::Color4B(255, 128, 0, 102), &argb, 1);
    EXPECT_EQ(argb, (102u << 24) | (200u << 16) | (50u << 8) | 0u);
}

/// A cache on SDL's software renderer over a surface, and a sheet to copy from.
class SpriteCacheTest : public testing::Test {
protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        sheet_ = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(sheet_, nullptr, SDL_MapRGBA(sheet_->format, 255, 255, 255, 255));
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_FreeSurface(sheet_);
    }
    /// Paints the sheet with colour(x, y).
    void paint(const std::function<pf::Color4B(int, int)>& colour) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const pf::Color4B c = colour(x, y);
                uint8_t* p = static_cast<uint8_t*>(sheet_->pixels) + y * sheet_->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
    }
    SpriteRequest ask(int w, int h, double degrees = 0.0, uintptr_t source = 1) const {
        SpriteRequest r;
        r.source = source;
        r.pixels = sheet_;
        r.srcW = 32;
        r.srcH = 32;
        r.w = w;
        r.h = h;
        r.degrees = degrees;
        return r;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Surface* sheet_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteCache> cache_;
};

TEST_F(SpriteCacheTest, KeepsToItsBudgetDroppingTheLeastRecentlyDrawn) {
    cache_ = std::make_unique<SpriteCache>(renderer_, 3 * (22 * 22 * 4 + 512));  // room for three
    const pf::detail::SpriteCopy* first = cache_->find(ask(20, 20), true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(cache_->find(ask(20, 21), true), nullptr);
    ASSERT_NE(cache_->find(ask(21, 20), true), nullptr);
    EXPECT_NE(cache_->find(ask(20, 20), false), nullptr) << "still there: it is drawn again";
    ASSERT_NE(cache_->find(ask(22, 22), true), nullptr);
    EXPECT_LE(cache_->bytes(), cache_->budget());
    EXPECT_EQ(cache_->find(ask(20, 21), false), nullptr) << "the least recently drawn went first";
    EXPECT_NE(cache_->find(ask(20, 20), false), nullptr);
}

TEST_F(SpriteCacheTest, ASpinningBallDrawsFromAFewTurnedCopies) {
    // A ball with a highlight off its centre: nothing but a whole turn brings it back.
    paint([](int x, int y) {
        const float dx = x - 15.5f, dy = y - 15.5f, hx = x - 10.5f, hy = y - 10.5f;
        if (dx * dx + dy * dy > 15.5f * 15.5f) return pf::Color4B(0, 0, 0, 0);
        return hx * hx + hy * hy < 16.f ? kWhite : kBlue;
    });
    cache_ = std::make_unique<SpriteCache>(renderer_, size_t{8} << 20);
    // A 24-pixel ball turned through a whole turn in 1° steps.
    for (int degrees = 1; degrees <= 360; ++degrees)
        ASSERT_NE(cache_->find(ask(24, 24, degrees), true), nullptr);
    // About a copy for every pixel its rim travels (radius 12), and the scaled image.
    const double rim = 2.0 * M_PI * 12.0;
    EXPECT_GE(static_cast<double>(cache_->entries()), rim * 0.9);
    EXPECT_LE(static_cast<double>(cache_->entries()), rim * 1.2);
    const size_t before = cache_->entries();
    const pf::detail::SpriteCopy* copy = cache_->find(ask(24, 24, 40.0), false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(cache_->find(ask(24, 24, 400.2), false), copy) << "a turn on, and a fraction of a step";
    EXPECT_NE(cache_->find(ask(24, 24, 130.0), false), copy) << "a quarter turn further is another picture";
    EXPECT_EQ(cache_->entries(), before);
}

TEST_F(SpriteCacheTest, ASpriteThatRepeatsWithinATurnDrawsOneRepeatsWorth) {
    struct Case {
        const char* what;
        std::function<pf::Color4B(int, int)> colour;
        double same, other;  // a turn that looks like 10°, and one that does not
    };
    auto clear = pf::Color4B(0, 0, 0, 0);
    const std::vector<Case> cases = {
        {"a plus: every quarter turn",
         [&](int x, int y) { return (x >= 12 && x < 20) || (y >= 12 && y < 20) ? kRed : clear; }, 100.0,
         55.0},
        {"a bar: every half turn", [&](int, int y) { return y >= 12 && y < 20 ? kRed : clear; }, 190.0,
         100.0},
        {"a disc with a soft edge, as drawn pictures have: any turn",
         [&](int x, int y) {
             const float d = std::sqrt((x - 15.5f) * (x - 15.5f) + (y - 15.5f) * (y - 15.5f));
             return pf::Color4B(255, 0, 0, static_cast<uint8_t>(255.f * std::clamp(14.5f - d, 0.f, 1.f)));
         },
         73.0, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cache_ = std::make_unique<SpriteCache>(renderer_, size_t{8} << 20);
        paint(c.colour);
        const pf::detail::SpriteCopy* ten = cache_->find(ask(32, 32, 10.0), true);
        ASSERT_NE(ten, nullptr);
        EXPECT_EQ(cache_->find(ask(32, 32, c.same), true), ten);
        if (c.other >= 0.0) {
            EXPECT_NE(cache_->find(ask(32, 32, c.other), true), ten);
        }
    }
}

TEST_F(SpriteCacheTest, ForgetsTheCopiesOfAGoneTextureAndAllOnClear) {
    cache_ = std::make_unique<SpriteCache>(renderer_, size_t{8} << 20);
    ASSERT_NE(cache_->find(ask(20, 20, 0.0, 1), true), nullptr);
    ASSERT_NE(cache_->find(ask(20, 20, 45.0, 1), true), nullptr);
    ASSERT_NE(cache_->find(ask(20, 20, 0.0, 2), true), nullptr);
    cache_->dropSource(1);
    EXPECT_EQ(cache_->find(ask(20, 20, 0.0, 1), false), nullptr)
        << "a new texture may get the old one's handle";
    EXPECT_EQ(cache_->find(ask(20, 20, 45.0, 1), false), nullptr);
    EXPECT_NE(cache_->find(ask(20, 20, 0.0, 2), false), nullptr);
    cache_->clear();
    EXPECT_EQ(cache_->entries(), 0u);
    EXPECT_EQ(cache_->bytes(), 0u);
}

TEST_F(SpriteCacheTest, ARectangleOutsideItsPixelsIsNoCopy) {
    cache_ = std::make_unique<SpriteCache>(renderer_, size_t{8} << 20);
    SpriteRequest r = ask(20, 20);
    r.srcX = 16;  // 16 + 32 lies past the sheet's 32 columns
    EXPECT_EQ(cache_->find(r, true), nullptr);
    EXPECT_EQ(cache_->entries(), 0u);
}

class SmoothSpriteTest : public RenderTest {};

TEST_F(SmoothSpriteTest, AShrunkenOrTurnedSpriteIsDrawnSmooth) {
    // A checkerboard of single texels shrunk to half: filtered, an even grey;
    // sampled at the nearest texel, black and white speckle.
    writePng("checker.png", 64, 64, Checker);
    struct Case {
        const char* what;
        float rotation;
    };
    for (const Case& c : {Case{"upright", 0.f}, Case{"turned 17 degrees", 17.f}}) {
        scene_->removeAllChildren();
        auto s = pf::Sprite::create("checker.png");
        ASSERT_NE(s, nullptr);
        s->setContentSize(pf::Size(16.f, 16.f));  // 32 pixels on the frame
        s->setPosition(50.f, 100.f);
        s->setRotation(c.rotation);
        scene_->addChild(s);
        const pf::PixelImage img = frame();
        int speckled = 0, seen = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                ++seen;
                speckled +=
                    channelDistance(at(img, 50.f + dx, 100.f + dy), pf::Color4B(128, 128, 128, 255)) > 24;
            }
        EXPECT_EQ(speckled, 0) << c.what << ": " << speckled << " of " << seen << " pixels far from grey";
    }
}

}  // namespace
}  // namespace bftest
