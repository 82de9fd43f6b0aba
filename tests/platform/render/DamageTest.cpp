// A window on SDL's software renderer keeps its pixels between frames and gets
// only the parts redrawn that changed. After every kind of change the window
// must show exactly what a frame drawn whole shows (the offscreen renderer),
// and a small change must cost a few draw calls, not the whole frame's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Label.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"

namespace bftest {
namespace {

// Draws one scene through two renderers: onWindow_, which keeps the window's pixels between
// frames, and the base fixture's frame(), which serves as the reference. Tests change the scene
// through sprites_ and label_, render and present to the window, then compare pixels or draw
// calls.
class DamageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The dummy driver needs no display, so the test also runs on a machine without a screen.
        ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("test", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        onWindow_ = pf::Renderer::createForWindow(window_);
        ASSERT_NE(onWindow_, nullptr) << SDL_GetError();
        // Both the redrawing of parts and the reading back through the window surface depend on
        // the software renderer. Skipping here still runs TearDown.
        if (!onWindow_->isSoftware()) GTEST_SKIP() << "the window did not get the software renderer";
        // Four differently coloured quarters make a wrong rotation or a shifted redraw visible in
        // the pixels.
        writePng("quads.png", 16, 16, [](int x, int y) {
            if (y < 8) return x < 8 ? kRed : kGreen;
            return x < 8 ? kBlue : kWhite;
        });
        scene_->addChild(pf::LayerColor::create(pf::Color4B(40, 40, 60, 255), 100.f, 200.f));
        // Four columns by three rows: sprite 5 is in column 1, row 1, at (36, 80), turned by 35
        // degrees. A 14 unit square is under 20 units across its diagonal, so with columns 24
        // apart no two sprites overlap at the start.
        for (int i = 0; i < 12; ++i) {
            auto s = pf::Sprite::create("quads.png");
            s->setContentSize(pf::Size(14.f, 14.f));
            s->setPosition(12.f + (i % 4) * 24.f, 30.f + (i / 4) * 50.f);
            s->setRotation(i * 7.f);
            scene_->addChild(s);
            // Plain pointers are enough because the scene keeps its children alive; a test that
            // removes one must not use its entry afterwards.
            sprites_.push_back(s.get());
        }
        label_ = pf::Label::create("Score 10", "", 10.f);
        label_->setPosition(50.f, 180.f);
        scene_->addChild(label_);
    }
    void TearDown() override {
        // The renderer draws into the window, so it goes first, then the window, then the video
        // system.
        onWindow_.reset();
        // The window is null if SetUp stopped before creating it.
        if (window_) SDL_DestroyWindow(window_);
        SDL_VideoQuit();
        RenderTest::TearDown();
    }

    /// What the window shows now, as RGBA rows.
    pf::PixelImage shown() {
        // This surface belongs to the window and must not be freed; only the converted copy below
        // is.
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        pf::PixelImage img;
        if (!surface) return img;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return img;
        img.width = rgba->w;
        img.height = rgba->h;
        img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
        // Rows are copied one by one because a surface's pitch may be larger than its width times
        // four bytes.
        for (int y = 0; y < img.height; ++y)
            std::memcpy(&img.rgba[static_cast<size_t>(y) * img.width * 4],
                        static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                        static_cast<size_t>(img.width) * 4);
        SDL_FreeSurface(rgba);
        return img;
    }

    /// Pixels whose colour differs between the window and the frame drawn whole.
    int differingFromWhole() {
        const pf::PixelImage window = shown(), whole = frame(kBackground);
        // A size mismatch gives -1, so it cannot pass for zero differing pixels.
        if (window.width != whole.width || window.height != whole.height) return -1;
        int n = 0;
        // There is no tolerance: a pixel counts as soon as its colour distance is above zero.
        for (int y = 0; y < whole.height; ++y)
            for (int x = 0; x < whole.width; ++x) n += channelDistance(window.at(x, y), whole.at(x, y)) > 0;
        return n;
    }

    static inline const pf::Color4B kBackground{10, 10, 20, 255};
    SDL_Window* window_ = nullptr;
    std::unique_ptr<pf::Renderer> onWindow_;
    std::vector<pf::Sprite*> sprites_;
    std::shared_ptr<pf::Label> label_;
};

TEST_F(DamageTest, EveryChangeShowsAsTheWholeFrameDoes) {
    struct Step {
        const char* what;
        std::function<void()> change;
        bool small;  // touches a few sprites: far fewer calls than a whole frame
    };
    // The steps build on each other, so their order matters: a sprite has to be hidden before it
    // can come back, and the raised sprite needs the overlap set up just before it.
    const std::vector<Step> steps = {
        {"a sprite moves", [this] { sprites_[5]->setPositionX(40.f); }, true},
        {"a sprite turns", [this] { sprites_[2]->setRotation(33.f); }, true},
        {"a text changes", [this] { label_->setString("Score 12"); }, true},
        {"a sprite fades", [this] { sprites_[7]->setOpacity(90); }, true},
        {"one sprite goes", [this] { sprites_[0]->setVisible(false); }, true},
        {"it comes back", [this] { sprites_[0]->setVisible(true); }, true},
        {"a new sprite over the others",
         [this] {
             auto s = pf::Sprite::create("quads.png");
             s->setContentSize(pf::Size(30.f, 30.f));
             s->setPosition(36.f, 80.f);
             scene_->addChild(s);
         },
         true},
        {"two overlapping sprites swap their order",
         [this] {
             // The two end up 6 units apart and are 14 wide, so they overlap and their drawing
             // order can matter.
             sprites_[4]->setPosition(30.f, 80.f);
             sprites_[5]->setPosition(36.f, 80.f);
         },
         true},
        {"the lower one is raised over the other", [this] { sprites_[4]->setLocalZOrder(5); }, true},
        {"every sprite moves",
         [this] {
             for (pf::Sprite* s : sprites_) s->setPositionY(s->getPositionY() + 3.f);
         },
         false},
        {"the window is uncovered", [this] { onWindow_->invalidate(); }, false},
        {"a sprite runs off the edge", [this] { sprites_[3]->setPositionX(99.f); }, true},
    };
    // Nothing has been drawn in the window yet, so this frame is a whole one and its draw calls
    // become the yardstick for the small changes.
    onWindow_->renderFrame(director(), kBackground);
    onWindow_->present();
    ASSERT_EQ(differingFromWhole(), 0);
    const int wholeCalls = onWindow_->getLastDrawCalls();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        onWindow_->renderFrame(director(), kBackground);
        onWindow_->present();
        const int calls = onWindow_->getLastDrawCalls();
        // Checked after each step, since a later redraw could paint over stale pixels and hide the
        // mistake.
        EXPECT_EQ(differingFromWhole(), 0);
        // Steps that touch the whole frame have no limit. For the others the halving is in whole
        // numbers: had the first frame taken 15 calls, at most 6 would pass.
        if (s.small) {
            EXPECT_LT(calls, wholeCalls / 2) << "a small change redrew " << calls << " calls";
        }
    }
}

TEST_F(DamageTest, AnotherBackgroundOrSizeRedrawsEverything) {
    onWindow_->renderFrame(director(), kBackground);
    const int wholeCalls = onWindow_->getLastDrawCalls();
    // On its own this move from x 36 to 20 would be a small redraw, so reaching the full number of
    // calls shows that the new background forced the whole frame.
    sprites_[1]->setPositionX(20.f);
    onWindow_->renderFrame(director(), pf::Color4B(90, 10, 10, 255));
    EXPECT_EQ(onWindow_->getLastDrawCalls(), wholeCalls);
}

}  // namespace
}  // namespace bftest
