#pragma once
// An offscreen frame on a reset director, a temporary asset folder with
// images written by the test, and probes that read the frame at world points.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace bftest {

namespace fs = std::filesystem;

inline int channelDistance(pf::Color4B a, pf::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Colour channels within tol of each other (alpha is not compared).
#define EXPECT_RGB_NEAR(actual, expected, tol)                                                               \
    do {                                                                                                     \
        const pf::Color4B a_ = (actual), e_ = (expected);                                                    \
        EXPECT_LE(bftest::channelDistance(a_, e_), (tol))                                                    \
            << "got (" << int(a_.r) << ", " << int(a_.g) << ", " << int(a_.b) << ") expected (" << int(e_.r) \
            << ", " << int(e_.g) << ", " << int(e_.b) << ")";                                                \
    } while (0)

/// Design 100 × 200 on a 200 × 400 pixel frame: two pixels per unit, so the
/// tests see the scale and the flipped y, not just the identity.
class RenderTest : public testing::Test {
protected:
    static constexpr int kFrameW = 200;
    static constexpr int kFrameH = 400;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bf-render-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        pf::FileUtils& files = pf::FileUtils::getInstance();
        files.reset();
        files.addAssetRoot(dir_.string());
        files.addAssetRoot(BF_FONT_ROOT);  // fonts copied by the build

        director().reset();
        director().setFrameSize(pf::Size(kFrameW, kFrameH));
        director().setDesignResolutionSize(100.f, 200.f, pf::ResolutionPolicy::FIXED_HEIGHT);
        scene_ = pf::Scene::create();
        director().runWithScene(scene_);
        renderer_ = pf::Renderer::createOffscreen(kFrameW, kFrameH);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }

    void TearDown() override {
        director().reset();
        scene_.reset();
        pf::SpriteFrameCache::getInstance().removeSpriteFrames();
        pf::TextureCache::getInstance().removeAllTextures();
        renderer_.reset();
        pf::FileUtils::getInstance().reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static pf::Director& director() { return pf::Director::getInstance(); }

    /// Writes a PNG of w × h pixels under the asset folder; colour(x, y) with y down.
    void writePng(const std::string& name, int w, int h, const std::function<pf::Color4B(int, int)>& colour) {
        fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                pf::Color4B c = colour(x, y);
                uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
    }
    void writeSolidPng(const std::string& name, int w, int h, pf::Color4B c) {
        writePng(name, w, h, [c](int, int) { return c; });
    }
    void writeText(const std::string& name, const std::string& text) {
        fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// Draws the running scene on the given background and reads the frame back.
    pf::PixelImage frame(pf::Color4B clear = pf::Color4B(0, 0, 0, 255)) {
        renderer_->renderFrame(director(), clear);
        return renderer_->readPixels();
    }
    /// The frame's colour at a world point (design units, y up).
    static pf::Color4B at(const pf::PixelImage& img, float x, float y) {
        const pf::Vec2 p = director().convertToPixel(pf::Vec2(x, y));
        return img.at(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    fs::path dir_;
    std::shared_ptr<pf::Scene> scene_;
    std::unique_ptr<pf::Renderer> renderer_;
};

inline const pf::Color4B kBlack{0, 0, 0, 255};
inline const pf::Color4B kWhite{255, 255, 255, 255};
inline const pf::Color4B kRed{255, 0, 0, 255};
inline const pf::Color4B kGreen{0, 255, 0, 255};
inline const pf::Color4B kBlue{0, 0, 255, 255};

}  // namespace bftest
