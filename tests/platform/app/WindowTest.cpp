// The desktop window on SDL's dummy video driver (a 1024 × 768 display): a
// resized window is drawn at its own pixel size, the visible area fitted at
// start as large as it fits with bars round it, touches map through the same
// scale and bars; F11 toggles full screen; the first window fits the display in
// its shape; the windowed size and full screen are opened again next time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/WindowPlacement.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/platform/app/WindowFixture.h"

class WindowTest : public test::WindowFixture {
protected:
    bool IsFullscreen() const {
        return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
};

struct ResizedCase {
    const char* name;
    int width, height;  // the window after the resize, in points
    pf::Rect view;      // where the 720 × 1280 visible area is drawn, in pixels
};

class ResizedWindow : public WindowTest, public testing::WithParamInterface<ResizedCase> {};

TEST_P(ResizedWindow, IsDrawnAtItsOwnSizeWithBarsAndTouchesMapThroughThem) {
    const ResizedCase& c = GetParam();
    pf::AppOptions options;
    options.sizeGiven = true;
    options.width = 360;
    options.height = 640;
    ASSERT_TRUE(Open(options));
    pf::Director& director = pf::Director::getInstance();
    director.setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_HEIGHT);
    ASSERT_EQ(director.getVisibleSize(), pf::Size(720.f, 1280.f));

    SDL_SetWindowSize(window, c.width, c.height);
    backend->pollEvents(app);
    EXPECT_EQ(director.getFrameSize(), pf::Size(static_cast<float>(c.width), static_cast<float>(c.height)));
    EXPECT_EQ(director.getVisibleSize(), pf::Size(720.f, 1280.f)) << "the layout of the session stays";
    const pf::Rect& view = director.getViewRect();
    EXPECT_NEAR(view.origin.x, c.view.origin.x, 0.01f);
    EXPECT_NEAR(view.origin.y, c.view.origin.y, 0.01f);
    EXPECT_NEAR(view.size.width, c.view.size.width, 0.01f);
    EXPECT_NEAR(view.size.height, c.view.size.height, 0.01f);

    // A click lands where the picture shows that point: bars and scale taken out.
    pf::Vec2 touched(-1.f, -1.f);
    auto listener = pf::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](pf::Touch* t, pf::Event*) {
        touched = t->getLocation();
        return true;
    };
    pf::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);
    const int px = static_cast<int>(c.view.getMidX()), py = static_cast<int>(c.view.getMinY()) + 10;
    test::PushMouse(window, SDL_MOUSEBUTTONDOWN, px, py);
    backend->pollEvents(app);
    const float scale = director.getContentScale();
    EXPECT_NEAR(touched.x, 360.f, 1.f / scale + 0.01f);
    EXPECT_NEAR(touched.y, 1280.f - 10.f / scale, 1.f / scale + 0.01f);
    test::PushMouse(window, SDL_MOUSEBUTTONUP, px, py);
    backend->pollEvents(app);

    // Drawn and read back at the window's own pixels: the scene's colour in the
    // view, black bars round it.
    auto scene = pf::Scene::create();
    scene->setBackgroundColor(pf::Color4B(40, 90, 200, 255));
    director.runWithScene(scene);
    pf::Renderer* renderer = backend->renderer();
    ASSERT_NE(renderer, nullptr);
    renderer->renderFrame(director, scene->getBackgroundColor());
    pf::PixelImage image = renderer->readPixels();
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    EXPECT_EQ(image.at(static_cast<int>(c.view.getMidX()), static_cast<int>(c.view.getMidY())),
              pf::Color4B(40, 90, 200, 255));
    // The pixels just outside the view, where there are any, are bars.
    const int left = static_cast<int>(c.view.getMinX()) - 1, right = static_cast<int>(c.view.getMaxX());
    const int top = static_cast<int>(c.view.getMinY()) - 1, bottom = static_cast<int>(c.view.getMaxY());
    if (left >= 0) {
        EXPECT_EQ(image.at(left, c.height / 2), pf::Color4B(0, 0, 0, 255));
    }
    if (right < c.width) {
        EXPECT_EQ(image.at(right, c.height / 2), pf::Color4B(0, 0, 0, 255));
    }
    if (top >= 0) {
        EXPECT_EQ(image.at(c.width / 2, top), pf::Color4B(0, 0, 0, 255));
    }
    if (bottom < c.height) {
        EXPECT_EQ(image.at(c.width / 2, bottom), pf::Color4B(0, 0, 0, 255));
    }
    EXPECT_EQ(image.at(static_cast<int>(c.view.getMinX()), static_cast<int>(c.view.getMinY())),
              pf::Color4B(40, 90, 200, 255))
        << "the view's first pixel is the scene's";
    director.reset();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedWindow,
                         testing::Values(
                             // Wider than the layout: bars left and right, the height filled.
                             ResizedCase{"Wide", 900, 640, {270.f, 0.f, 360.f, 640.f}},
                             // Taller: bars above and below, the width filled.
                             ResizedCase{"Tall", 360, 900, {0.f, 130.f, 360.f, 640.f}},
                             // The layout's shape, larger: no bars, drawn at 1.25 pixels a unit.
                             ResizedCase{"Larger", 450, 800, {0.f, 0.f, 450.f, 800.f}},
                             // An odd margin: the view starts on a whole pixel.
                             ResizedCase{"OddMargin", 361, 640, {1.f, 0.f, 360.f, 640.f}}),
                         [](const testing::TestParamInfo<ResizedCase>& i) {
                             return std::string(i.param.name);
                         });

struct WheelCase {
    const char* name;
    int windowW, windowH;  // the window when the wheel turns (opened at 360 × 640)
    int mouseX, mouseY;    // the pointer, in points
    float preciseY;        // SDL's amount: notches, fractions from a touchpad
    bool flipped;          // "natural" scrolling: the system turned the direction round
    pf::Vec2 world;        // where the scroll lands
    float dragY;
};

class WheelOverWindow : public WindowTest, public testing::WithParamInterface<WheelCase> {};

TEST_P(WheelOverWindow, BecomesAScrollAtThePointer) {
    const WheelCase& c = GetParam();
    pf::AppOptions options;
    options.sizeGiven = true;
    options.width = 360;
    options.height = 640;
    ASSERT_TRUE(Open(options));
    pf::Director::getInstance().setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_HEIGHT);
    if (c.windowW != 360 || c.windowH != 640) {
        SDL_SetWindowSize(window, c.windowW, c.windowH);
        backend->pollEvents(app);
    }
    std::vector<std::pair<pf::Vec2, pf::Vec2>> heard;
    auto listener = pf::EventListenerTouchOneByOne::create();
    listener->onScroll = [&](pf::Vec2 at, pf::Vec2 drag, pf::Event*) {
        heard.emplace_back(at, drag);
        return true;
    };
    pf::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(window);
    e.wheel.y = static_cast<Sint32>(c.preciseY);
    e.wheel.preciseY = c.preciseY;
    e.wheel.direction = c.flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = c.mouseX;
    e.wheel.mouseY = c.mouseY;
    SDL_PushEvent(&e);
    backend->pollEvents(app);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0].first.x, c.world.x, 0.01f);
    EXPECT_NEAR(heard[0].first.y, c.world.y, 0.01f);
    EXPECT_FLOAT_EQ(heard[0].second.x, 0.f);
    EXPECT_FLOAT_EQ(heard[0].second.y, c.dragY);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, WheelOverWindow,
    testing::Values(
        // Away from the player: the list shows what is above, as a finger dragging down would.
        WheelCase{"AwayOneNotch", 360, 640, 180, 320, 1.f, false, {360.f, 640.f}, -96.f},
        WheelCase{"TowardsTwoNotches", 360, 640, 0, 0, -2.f, false, {0.f, 1280.f}, 192.f},
        WheelCase{"FlippedBySystem", 360, 640, 180, 320, 1.f, true, {360.f, 640.f}, 96.f},
        WheelCase{"TouchpadFraction", 360, 640, 90, 160, 0.25f, false, {180.f, 960.f}, -24.f},
        // In a wider window the bar on the left is taken out: 270 points of bar.
        WheelCase{"ThroughTheBars", 900, 640, 270 + 180, 320, 1.f, false, {360.f, 640.f}, -96.f}),
    [](const testing::TestParamInfo<WheelCase>& i) { return std::string(i.param.name); });

TEST_F(WindowTest, F11TogglesFullScreenAndTheWindowedSizeOpensNextTime) {
    pf::AppOptions options;
    options.sizeGiven = true;
    options.width = 360;
    options.height = 640;
    ASSERT_TRUE(Open(options));
    const pf::Size visible = pf::Director::getInstance().getVisibleSize();
    PressF11();
    EXPECT_TRUE(IsFullscreen());
    EXPECT_EQ(pf::Director::getInstance().getFrameSize(), pf::Size(1024.f, 768.f))
        << "full screen is drawn at the display's pixels";
    EXPECT_EQ(pf::Director::getInstance().getVisibleSize(), visible);
    PressF11();
    EXPECT_FALSE(IsFullscreen());

    SDL_SetWindowSize(window, 600, 700);
    backend->pollEvents(app);
    backend->close();
    backend.reset();

    pf::AppOptions again;  // no --size: the last size
    ASSERT_TRUE(Open(again));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 700);
    EXPECT_FALSE(IsFullscreen());
    backend->close();
    backend.reset();

    pf::AppOptions given;  // --size wins over the remembered one
    given.sizeGiven = true;
    given.width = 400;
    given.height = 700;
    ASSERT_TRUE(Open(given));
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 700);
}

struct FullscreenCase {
    const char* name;
    bool endedFull;   // how the last run's window was closed
    bool sizeGiven;   // --size
    bool fullOption;  // --fullscreen
    bool opensFull;
};

class FullscreenChoice : public WindowTest, public testing::WithParamInterface<FullscreenCase> {};

TEST_P(FullscreenChoice, IsRememberedLikeTheSize) {
    const FullscreenCase& c = GetParam();
    pf::AppOptions first;
    first.sizeGiven = true;
    first.width = 360;
    first.height = 640;
    ASSERT_TRUE(Open(first));
    if (c.endedFull) PressF11();
    backend->close();
    backend.reset();

    pf::AppOptions next;
    next.sizeGiven = c.sizeGiven;
    next.fullscreen = c.fullOption;
    ASSERT_TRUE(Open(next));
    EXPECT_EQ(IsFullscreen(), c.opensFull);
    backend->close();
    backend.reset();
    // Left full screen, the window still opens at its windowed size when it is left again.
    pf::AppOptions windowed;
    ASSERT_TRUE(Open(windowed));
    if (IsFullscreen()) PressF11();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.sizeGiven ? 432 : 360);
    EXPECT_EQ(h, c.sizeGiven ? 768 : 640);
}

INSTANTIATE_TEST_SUITE_P(Runs, FullscreenChoice,
                         testing::Values(FullscreenCase{"EndedWindowed", false, false, false, false},
                                         FullscreenCase{"EndedFull", true, false, false, true},
                                         FullscreenCase{"EndedFullButSizeGiven", true, true, false, false},
                                         FullscreenCase{"OptionAlwaysFull", false, true, true, true}),
                         [](const testing::TestParamInfo<FullscreenCase>& i) {
                             return std::string(i.param.name);
                         });

struct FirstSizeCase {
    const char* name;
    int width, height;  // asked for (--size)
    int openW, openH;   // opened at, on the 1024 × 768 display
};

class FirstWindow : public WindowTest, public testing::WithParamInterface<FirstSizeCase> {};

TEST_P(FirstWindow, FitsTheDisplayInItsShape) {
    const FirstSizeCase& c = GetParam();
    pf::AppOptions options;
    options.sizeGiven = true;
    options.width = c.width;
    options.height = c.height;
    ASSERT_TRUE(Open(options));
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    EXPECT_EQ(w, c.openW);
    EXPECT_EQ(h, c.openH);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0) << "the window hangs off the top of the display";
    EXPECT_LE(x + w, 1024);
    EXPECT_LE(y + h, 768);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FirstWindow,
                         testing::Values(FirstSizeCase{"Fits", 450, 700, 450, 700},
                                         FirstSizeCase{"TooTall", 450, 800, 432, 768},
                                         FirstSizeCase{"TooWide", 2048, 600, 1024, 300},
                                         FirstSizeCase{"TooBig", 1080, 1920, 432, 768}),
                         [](const testing::TestParamInfo<FirstSizeCase>& i) {
                             return std::string(i.param.name);
                         });

// Where the first window goes, for displays the dummy driver cannot pretend to be.
struct PlaceCase {
    const char* name;
    int w, h;
    pf::PointRect usable;
    pf::WindowBorders borders;
    pf::PointRect placed;
};

class WindowPlacement : public testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlacement, KeepsTheShapeAndTheFrameOnTheUsableArea) {
    const PlaceCase& c = GetParam();
    const pf::PointRect p = pf::placeWindow(c.w, c.h, c.usable, c.borders);
    EXPECT_EQ(p.x, c.placed.x);
    EXPECT_EQ(p.y, c.placed.y);
    EXPECT_EQ(p.w, c.placed.w);
    EXPECT_EQ(p.h, c.placed.h);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPlacement,
    testing::Values(
        // A 700-point screen: 450 × 800 hung off at y = -50; now it shrinks in its shape.
        PlaceCase{"Short", 450, 800, {0, 0, 1280, 700}, {}, {443, 0, 393, 700}},
        // A panel at the top and a title bar: the frame stays below the panel.
        PlaceCase{"PanelAndTitle", 450, 800, {0, 32, 1280, 668}, {30, 2, 2, 2}, {461, 62, 357, 636}},
        // Room enough: the size as asked, centred in the usable area.
        PlaceCase{"Roomy", 450, 800, {0, 0, 1920, 1080}, {}, {735, 140, 450, 800}},
        // A second display to the right with its own origin.
        PlaceCase{"SecondDisplay", 450, 800, {1920, 0, 1080, 1920}, {}, {2235, 560, 450, 800}},
        // Nothing known about the display: as asked.
        PlaceCase{"Unknown", 450, 800, {}, {}, {0, 0, 450, 800}}),
    [](const testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });
