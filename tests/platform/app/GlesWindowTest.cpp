// The desktop window drawn by the GL renderer: SDL's offscreen video driver
// gives a real GL window with an OpenGL ES context through Mesa's EGL and no
// display. The window gets the GL path, a frame that would look the same is
// neither drawn nor swapped, the frame reads back after a swap, and a resized
// window keeps its frame fitted with bars and maps touches through them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/platform/app/WindowFixture.h"

namespace {

using test::OnlyWindow;
using test::QuietApp;

class GlesWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A GL window without a display, and the GL path whatever /dev/dri holds.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("BF_RENDERER", "gl", 1);
        dir = std::filesystem::temp_directory_path() / ("bf_gles_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        pf::KeyValueStore::setDefaultDirectory(dir.string());
        pf::AppOptions options;
        options.sizeGiven = true;
        // Small enough for the offscreen driver's 1024 × 768 display, which a first window is fitted into.
        options.width = 360;
        options.height = 640;
        backend = pf::createWindowBackend();
        std::string error;
        ASSERT_TRUE(backend->open(options, error)) << error;
        window = OnlyWindow();
        ASSERT_NE(window, nullptr);
        renderer = backend->renderer();
        ASSERT_NE(renderer, nullptr);
        if (!renderer->isGl()) GTEST_SKIP() << "no OpenGL ES window here (Mesa's EGL: libegl-mesa0)";
        director().reset();
        director().setFrameSize(backend->frameSize());
        director().setDesignResolutionSize(450.f, 800.f, pf::ResolutionPolicy::FIXED_HEIGHT);
        scene = pf::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override {
        director().reset();
        scene.reset();
        if (backend) backend->close();
        backend.reset();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
        pf::KeyValueStore::getInstance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static pf::Director& director() { return pf::Director::getInstance(); }
    /// Draws the running scene as the frame loop does: presented only when drawn.
    bool Draw(pf::Color4B clear) {
        const bool drawn = renderer->renderFrame(director(), clear);
        if (drawn) backend->present();
        EXPECT_EQ(renderer->getLastGlErrors(), 0);
        return drawn;
    }

    std::filesystem::path dir;
    std::unique_ptr<pf::AppBackend> backend;
    SDL_Window* window = nullptr;
    pf::Renderer* renderer = nullptr;
    std::shared_ptr<pf::Scene> scene;
    QuietApp app;
};

const pf::Color4B kRed{255, 0, 0, 255};
const pf::Color4B kBlue{0, 0, 255, 255};

TEST_F(GlesWindowTest, AnUnchangedFrameIsNeitherDrawnNorSwappedAndReadsBackAfterASwap) {
    auto layer = pf::LayerColor::create(kRed, 225.f, 800.f);  // the left half of the design
    scene->addChild(layer);
    EXPECT_TRUE(Draw(kBlue));
    EXPECT_FALSE(Draw(kBlue)) << "nothing changed";
    const pf::PixelImage image = renderer->readPixels();
    ASSERT_EQ(image.width, 360);
    ASSERT_EQ(image.height, 640);
    EXPECT_EQ(image.at(80, 320), kRed);
    EXPECT_EQ(image.at(280, 320), kBlue);
    layer->setPositionX(10.f);
    EXPECT_TRUE(Draw(kBlue));
    renderer->invalidate();  // the window was uncovered
    EXPECT_TRUE(Draw(kBlue));
}

TEST_F(GlesWindowTest, AResizedWindowKeepsTheLayoutAndMapsTouchesThroughTheBars) {
    // Twice as wide: the layout is drawn 360 × 640 in the middle, 180 pixels of bar on each side.
    SDL_SetWindowSize(window, 720, 640);
    backend->pollEvents(app);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (dw != 720) GTEST_SKIP() << "this video driver does not resize its GL surface";
    pf::Vec2 touched(-1.f, -1.f);
    auto listener = pf::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](pf::Touch* t, pf::Event*) {
        touched = t->getLocation();
        return true;
    };
    pf::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);
    test::PushMouse(window, SDL_MOUSEBUTTONDOWN, 180 + 100, 200);
    backend->pollEvents(app);
    const float scale = director().getContentScale();
    EXPECT_NEAR(touched.x * scale, 100.f, 1.f) << "the left bar is taken out";
    EXPECT_NEAR(touched.y * scale, 640.f - 200.f, 1.f);

    scene->addChild(pf::LayerColor::create(kRed));
    EXPECT_TRUE(Draw(kBlue));
    EXPECT_EQ(renderer->getWidth(), 720) << "drawn at the window's real size";
    const pf::PixelImage image = renderer->readPixels();
    ASSERT_EQ(image.width, 720);
    EXPECT_EQ(image.at(2, 320), (pf::Color4B{0, 0, 0, 255})) << "the left bar";
    EXPECT_EQ(image.at(180 + 2, 320), kRed) << "the layout between the bars";
    EXPECT_EQ(image.at(720 - 2, 320), (pf::Color4B{0, 0, 0, 255})) << "the right bar";
}

}  // namespace
