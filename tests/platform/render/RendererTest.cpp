// The renderer itself: where design units land in pixels, batching, the lazy
// upload of textures, clipping and screenshots.
#include "RenderFixture.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"

namespace bftest {
namespace {

using pf::Color4B;

// Adds nothing to the fixture but a suite name, so each test starts with an empty running scene
// and a 200 × 400 pixel offscreen renderer at two pixels a unit.
class RendererTest : public RenderTest {};

TEST_F(RendererTest, WorldUnitsMapToPixelsWithYUp) {
    auto layer = pf::LayerColor::create(kRed, 30.f, 40.f);
    layer->setPosition(10.f, 20.f);
    scene_->addChild(layer);
    pf::PixelImage img = frame();
    ASSERT_EQ(img.width, kFrameW);
    ASSERT_EQ(img.height, kFrameH);
    // World (10..40, 20..60) is pixels x 20..80 and, y flipped, rows 280..360.
    EXPECT_EQ(img.at(21, 281), kRed);
    // The inner probes sit at least a pixel inside the rectangle and the ones below at least a
    // pixel outside it, so rounding at an edge does not decide the result.
    EXPECT_EQ(img.at(78, 358), kRed);
    EXPECT_EQ(img.at(19, 300), kBlack);
    EXPECT_EQ(img.at(81, 300), kBlack);
    EXPECT_EQ(img.at(50, 278), kBlack);
    EXPECT_EQ(img.at(50, 361), kBlack);
}

TEST_F(RendererTest, VisibleAreaBeyondTheDesignIsDrawnNotLetterboxed) {
    // A frame wider than 1:2 shows more design width under the fixed-height policy.
    auto wide = pf::Renderer::createOffscreen(300, 400);
    ASSERT_NE(wide, nullptr);
    // The director has to be told the size of the new frame, as it does the mapping: 400 pixels
    // over 200 units of height is two pixels a unit, so 300 pixels show 150 units. The next test
    // uses resizeFrame instead, which keeps the visible area and adds bars.
    director().setFrameSize(pf::Size(300.f, 400.f));
    ASSERT_FLOAT_EQ(director().getVisibleSize().width, 150.f);
    auto layer = pf::LayerColor::create(kGreen);  // the whole visible area
    scene_->addChild(layer);
    wide->renderFrame(director(), kBlack);
    pf::PixelImage img = wide->readPixels();
    EXPECT_EQ(img.at(1, 1), kGreen);
    // Pixel 298 is unit 149, well past the design width of 100, so it is green only if the extra
    // width is really drawn.
    EXPECT_EQ(img.at(298, 398), kGreen);
}

TEST_F(RendererTest, AResizedFrameDrawsTheVisibleAreaInItsViewAndNothingOnTheBars) {
    // 100 × 200 units fitted to 200 × 400 pixels, then the window grows to 400 × 400:
    // two pixels a unit still, the view at x 100 to 300, bars either side.
    auto wide = pf::Renderer::createOffscreen(400, 400);
    ASSERT_NE(wide, nullptr);
    director().resizeFrame(pf::Size(400.f, 400.f));
    ASSERT_FLOAT_EQ(director().getContentScale(), 2.f);
    // Across, this is pixels 100 - 200 = -100 to 100 + 400 = 500, so it would cover both bars if
    // drawing were not held to the view. Its 50 units of height fill rows 300 to 399, which is why
    // the probes for it use row 380.
    auto spill = pf::LayerColor::create(kGreen, 300.f, 50.f);  // from -100 to 200 units across
    spill->setPosition(-100.f, 0.f);
    scene_->addChild(spill);
    auto clip = pf::Node::create();
    clip->setContentSize(pf::Size(20.f, 20.f));
    clip->setPosition(40.f, 90.f);
    clip->setClippingEnabled(true);
    scene_->addChild(clip);
    auto big = pf::LayerColor::create(kRed, 100.f, 100.f);
    // A child's position is relative to its parent: in the world this layer covers -10..90 by
    // 40..140, far more than the clip on every side.
    big->setPosition(-50.f, -50.f);
    clip->addChild(big);
    // Four colours tell the areas apart: black bars, blue background, green spill and red clipped
    // layer.
    wide->renderFrame(director(), kBlue);
    const pf::PixelImage img = wide->readPixels();
    ASSERT_EQ(img.width, 400);
    EXPECT_EQ(img.at(99, 200), kBlack) << "the left bar";
    EXPECT_EQ(img.at(300, 200), kBlack) << "the right bar";
    EXPECT_EQ(img.at(50, 380), kBlack) << "what lies left of the visible area stays off the bar";
    EXPECT_EQ(img.at(350, 380), kBlack);
    EXPECT_EQ(img.at(101, 380), kGreen);
    EXPECT_EQ(img.at(298, 380), kGreen);
    EXPECT_EQ(img.at(150, 100), kBlue) << "the scene's background fills the view";
    // The clip moves with the view: world (40..60, 90..110) is pixels 180..220 across.
    EXPECT_EQ(at(img, 50.f, 100.f), kRed);
    // Pixel 178 is world x 39, which the red layer covers but the clip does not, so blue here
    // means the cut was made at the shifted place.
    EXPECT_EQ(img.at(178, 200), kBlue);
    EXPECT_EQ(img.at(222, 200), kBlue);
}

TEST_F(RendererTest, ClearColourFillsTheFrame) {
    pf::PixelImage img = frame(Color4B(10, 20, 30, 255));
    EXPECT_EQ(img.at(0, 0), Color4B(10, 20, 30, 255));
    EXPECT_EQ(img.at(kFrameW - 1, kFrameH - 1), Color4B(10, 20, 30, 255));
}

TEST_F(RendererTest, BatchesConsecutiveQuadsOfOneTexture) {
    renderer_->setRectPaths(false);  // everything as geometry, as on a GPU
    writeSolidPng("a.png", 4, 4, kRed);
    writeSolidPng("b.png", 4, 4, kBlue);
    for (int i = 0; i < 10; ++i) {
        auto s = pf::Sprite::create("a.png");
        // Sprites 4 units wide stand 8 apart, so they never touch; they batch because they follow
        // one another with the same texture, not because of where they are.
        s->setPosition(5.f + i * 8.f, 100.f);
        scene_->addChild(s);
    }
    frame();
    EXPECT_EQ(renderer_->getLastDrawCalls(), 1);
    // Four vertices a quad, ten quads.
    EXPECT_EQ(renderer_->getLastVertexCount(), 40);

    // Another texture in between breaks the run; solid layers share the white texture.
    auto other = pf::Sprite::create("b.png");
    scene_->addChild(other);
    // Children are drawn in the order they were added, so this sprite cannot join the first run
    // although it shares its texture: the runs are a, b, a, three calls.
    auto after = pf::Sprite::create("a.png");
    scene_->addChild(after);
    frame();
    EXPECT_EQ(renderer_->getLastDrawCalls(), 3);

    // The sprites have to go first, or their three runs would be counted along with the layers.
    scene_->removeAllChildren();
    for (int i = 0; i < 3; ++i) scene_->addChild(pf::LayerColor::create(kRed, 5.f, 5.f));
    frame();
    EXPECT_EQ(renderer_->getLastDrawCalls(), 1);
}

TEST_F(RendererTest, BlendModeSplitsABatch) {
    // A rectangle copy counts as a draw call of its own, so with those paths on two calls would
    // say nothing about blending. As geometry, the two sprites share a texture and only the blend
    // mode can part them.
    renderer_->setRectPaths(false);
    writeSolidPng("a.png", 4, 4, kRed);
    auto a = pf::Sprite::create("a.png");
    auto b = pf::Sprite::create("a.png");
    b->setBlendMode(pf::BlendMode::ADDITIVE);
    scene_->addChild(a);
    scene_->addChild(b);
    frame();
    EXPECT_EQ(renderer_->getLastDrawCalls(), 2);
}

TEST_F(RendererTest, TexturesLoadBeforeAnyRendererAndUploadOnFirstDraw) {
    // Dropping the fixture's renderer first makes the load below happen with none in existence;
    // the size must then come from the decoded pixels.
    renderer_.reset();
    writeSolidPng("late.png", 8, 8, kBlue);
    pf::TexturePtr tex = pf::TextureCache::getInstance().addImage("late.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 8);
    EXPECT_FALSE(tex->isUploaded());
    auto s = pf::Sprite::create("late.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), pf::Size(8.f, 8.f));
    s->setPosition(50.f, 100.f);
    scene_->addChild(s);

    renderer_ = pf::Renderer::createOffscreen(kFrameW, kFrameH);
    EXPECT_FALSE(tex->isUploaded());
    pf::PixelImage img = frame();
    // Only the sprite is drawn, and it was created by file name, so this also shows that it shares
    // the cached texture instead of loading its own.
    EXPECT_TRUE(tex->isUploaded());
    EXPECT_EQ(at(img, 50.f, 100.f), kBlue);

    // A second renderer (a new window) gets its own copy from the kept pixels.
    renderer_ = pf::Renderer::createOffscreen(kFrameW, kFrameH);
    // An SDL texture belongs to the renderer that made it, and the first renderer is gone by now,
    // so this draw cannot reuse the earlier upload.
    img = frame();
    EXPECT_EQ(at(img, 50.f, 100.f), kBlue);
}

TEST_F(RendererTest, TextureCacheSharesByPathAndRejectsBadFiles) {
    writeSolidPng("img/x.png", 2, 2, kRed);
    writeText("img/garbage.png", "this is not a png");
    writeText("img/empty.png", "");
    pf::FileUtils::getInstance().addSearchPath("img");
    pf::TextureCache& cache = pf::TextureCache::getInstance();
    pf::TexturePtr a = cache.addImage("img/x.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage("x.png"), a) << "the same file through a search path is one texture";
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.addImage("img/garbage.png"), nullptr);
    EXPECT_EQ(cache.addImage("img/empty.png"), nullptr);
    EXPECT_EQ(cache.addImage(""), nullptr);
    EXPECT_EQ(pf::Sprite::create("img/garbage.png"), nullptr);
    // The result counts the names that yield a texture. The first counts although it is already
    // cached, and the two bad names are passed over without stopping the rest.
    EXPECT_EQ(cache.preload({"img/x.png", "missing.png", "img/garbage.png"}), 1);

    // A truncated PNG keeps its header but loses its data.
    std::ifstream in(dir_ / "img/x.png", std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration. Both the read and writeText are binary, so the bytes are only shortened, never
    // altered.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    writeText("img/cut.png", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(cache.addImage("img/cut.png"), nullptr);
}

TEST_F(RendererTest, ClippingNodeCutsItsChildren) {
    auto clip = pf::Node::create();
    clip->setContentSize(pf::Size(20.f, 20.f));
    clip->setPosition(40.f, 90.f);
    clip->setClippingEnabled(true);
    scene_->addChild(clip);
    auto big = pf::LayerColor::create(kRed, 100.f, 100.f);
    big->setPosition(-50.f, -50.f);
    clip->addChild(big);
    // Added after the clip node, so drawn after it, and wholly outside its world box of 40..60 by
    // 90..110: a clip left switched on would make this layer vanish.
    auto outside = pf::LayerColor::create(kGreen, 10.f, 10.f);
    outside->setPosition(0.f, 0.f);
    scene_->addChild(outside);

    pf::PixelImage img = frame();
    EXPECT_EQ(at(img, 50.f, 100.f), kRed);
    // The red layer reaches over this point and the next (world -10..90 by 40..140), so black at
    // both comes from the clip alone.
    EXPECT_EQ(at(img, 38.f, 100.f), kBlack);
    EXPECT_EQ(at(img, 50.f, 112.f), kBlack);
    EXPECT_EQ(at(img, 5.f, 5.f), kGreen) << "nodes after the clipped subtree are not clipped";
}

TEST_F(RendererTest, ScreenshotWritesTheLastFrameAsPng) {
    auto layer = pf::LayerColor::create(kRed, 50.f, 200.f);  // left half
    scene_->addChild(layer);
    frame(kBlue);
    const std::string path = (dir_ / "shot.png").string();
    ASSERT_TRUE(renderer_->saveScreenshot(path));

    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // IMG_Load picks the surface format from the file, while px below assumes four bytes a pixel
    // in the order r, g, b, a.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, kFrameW);
    EXPECT_EQ(s->h, kFrameH);
    auto px = [s](int x, int y) {
        // Rows are stepped by pitch, not by width times four, because SDL may pad them.
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(px(10, 200), kRed);
    EXPECT_EQ(px(190, 200), kBlue);
    SDL_FreeSurface(s);

    // A missing folder is not created; the save reports failure, as it does for an empty path.
    EXPECT_FALSE(renderer_->saveScreenshot((dir_ / "no/such/dir/shot.png").string()));
    EXPECT_FALSE(renderer_->saveScreenshot(""));
}

TEST_F(RendererTest, WindowFrameIsReadBackAfterPresent) {
    // The dummy video driver gives a window without a display.
    ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The inner scope destroys this renderer before the window it draws on is destroyed and
        // the video subsystem shut down.
        auto onWindow = pf::Renderer::createForWindow(window);
        ASSERT_NE(onWindow, nullptr) << SDL_GetError();
        EXPECT_FALSE(onWindow->isOffscreen());
        auto layer = pf::LayerColor::create(kRed, 50.f, 200.f);
        scene_->addChild(layer);
        onWindow->renderFrame(director(), kBlue);
        onWindow->present();  // the back buffer is undefined from here on
        // Since the back buffer can no longer be relied on, the pixels must come from a frame that
        // outlives present.
        pf::PixelImage img = onWindow->readPixels();
        ASSERT_EQ(img.width, kFrameW);
        EXPECT_EQ(img.at(10, 200), kRed);
        EXPECT_EQ(img.at(190, 200), kBlue);
        EXPECT_TRUE(onWindow->saveScreenshot((dir_ / "window.png").string()));
    }
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
    // Loading a PNG into a surface needs no video subsystem, so this works after SDL_VideoQuit.
    SDL_Surface* shot = IMG_Load((dir_ / "window.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, kFrameW);
    EXPECT_EQ(shot->h, kFrameH);
    SDL_FreeSurface(shot);
}

TEST_F(RendererTest, AWindowFrameThatWouldLookTheSameIsNotDrawnAgain) {
    ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, kFrameW, kFrameH, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        auto onWindow = pf::Renderer::createForWindow(window);
        ASSERT_NE(onWindow, nullptr) << SDL_GetError();
        auto layer = pf::LayerColor::create(kRed, 50.f, 200.f);
        scene_->addChild(layer);
        // renderFrame returns true when it drew and false when the last picture still holds. The
        // first frame has nothing to compare with, so it is drawn.
        EXPECT_TRUE(onWindow->renderFrame(director(), kBlue));
        EXPECT_FALSE(onWindow->renderFrame(director(), kBlue)) << "nothing changed";
        EXPECT_EQ(onWindow->readPixels().at(10, 200), kRed) << "the kept frame is still there to read";
        layer->setPositionX(1.f);  // a unit: two pixels
        EXPECT_TRUE(onWindow->renderFrame(director(), kBlue));
        // A false straight after a change checks that the changed frame has become the one later
        // frames are compared with.
        EXPECT_FALSE(onWindow->renderFrame(director(), kBlue));
        layer->setOpacity(200);
        EXPECT_TRUE(onWindow->renderFrame(director(), kBlue));
        EXPECT_TRUE(onWindow->renderFrame(director(), kGreen)) << "another background";
        onWindow->invalidate();  // the window was uncovered: its old picture is gone
        // Scene and background are the same as in the last frame, so only the invalidate call can
        // cause this draw.
        EXPECT_TRUE(onWindow->renderFrame(director(), kGreen));
        EXPECT_FALSE(onWindow->renderFrame(director(), kGreen));
        // Offscreen every frame is drawn: the surface is read, never presented.
        EXPECT_TRUE(renderer_->renderFrame(director(), kGreen));
        // The same scene and colour twice running, which the window renderer would have skipped.
        EXPECT_TRUE(renderer_->renderFrame(director(), kGreen));
    }
    SDL_DestroyWindow(window);
    SDL_VideoQuit();
}

TEST_F(RendererTest, RenderTreeDrawsANodeThatIsNotTheScene) {
    auto root = pf::Node::create();
    auto layer = pf::LayerColor::create(kGreen, 10.f, 10.f);
    layer->setPosition(20.f, 20.f);
    root->addChild(layer);
    // The root never joins the running scene, and the scale is passed in: units 20..30 become
    // pixels 80..120 from the left and the bottom. At the director's two pixels a unit they would
    // be 40..60, and the probe at 100 would miss.
    renderer_->renderTree(*root, 4.f, kBlack);  // 4 px per unit
    pf::PixelImage img = renderer_->readPixels();
    EXPECT_EQ(img.at(100, kFrameH - 100), kGreen);
    EXPECT_EQ(img.at(70, kFrameH - 70), kBlack);
}

TEST_F(RendererTest, BadSizesGiveNoRenderer) {
    EXPECT_EQ(pf::Renderer::createOffscreen(0, 100), nullptr);
    EXPECT_EQ(pf::Renderer::createOffscreen(100, -1), nullptr);
    // Bad arguments give a null pointer, so callers must check the result before drawing.
    EXPECT_EQ(pf::Renderer::createForWindow(nullptr), nullptr);
}

}  // namespace
}  // namespace bftest
