// The desktop window on SDL's dummy video driver: a resized window keeps the
// frame fitted at start, drawn and read back at its own size, touches map
// through the same scale and bars, F11 toggles full screen, and the windowed
// size is opened again next time.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace {

class QuietApp : public pf::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// SDL numbers windows from 1, and one opened later in the run can have a higher number, so a range
// is tried. The first hit is the right one only while a single window is open.
SDL_Window* OnlyWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// Only queues the event; it takes effect at the next pollEvents. x and y are window pixels from
// the top left, with y down.
void PushMouse(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

}  // namespace

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("bf_window_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // Set before any backend opens, so the window size is remembered in this process's own
        // folder.
        pf::KeyValueStore::setDefaultDirectory(dir.string());
    }
    void TearDown() override {
        // The backend goes while the store is still open, and the folder last of all. Removing the
        // listeners also drops a lambda that refers to a local variable of the finished test.
        if (backend) backend->close();
        backend.reset();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
        pf::KeyValueStore::getInstance().close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Returns a bool since gtest's ASSERT macros work only in void functions. window is borrowed
    // from the backend and has to be fetched again after each reopening, as done here.
    bool Open(pf::AppOptions options) {
        backend = pf::createWindowBackend();
        std::string error;
        if (!backend->open(options, error)) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return false;
        }
        window = OnlyWindow();
        pf::Director::getInstance().setFrameSize(backend->frameSize());
        return window != nullptr;
    }
    std::filesystem::path dir;
    std::unique_ptr<pf::AppBackend> backend;
    SDL_Window* window = nullptr;
    QuietApp app;
};

TEST_F(WindowTest, AResizedWindowKeepsTheFrameAndMapsTouchesThroughTheBars) {
    pf::AppOptions options;
    // Asks for the size in the options, 450 × 800 by default, and not the remembered one.
    options.sizeGiven = true;
    ASSERT_TRUE(Open(options));
    const pf::Size frame = backend->frameSize();
    ASSERT_EQ(frame.width, 450.f);

    // Twice as wide: the frame stays 450 × 800 in the middle, 225 pixels of bar on each side.
    SDL_SetWindowSize(window, 900, 800);
    // The resize has to be handled before the click, or the click would be mapped through the old
    // layout.
    backend->pollEvents(app);
    pf::Vec2 touched(-1.f, -1.f);
    auto listener = pf::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](pf::Touch* t, pf::Event*) {
        touched = t->getLocation();
        return true;
    };
    pf::EventDispatcher::getInstance().addEventListenerWithFixedPriority(listener, 1);
    // The bar is (900 - 450) / 2 = 225 pixels wide, so window x 325 is frame x 100.
    PushMouse(window, SDL_MOUSEBUTTONDOWN, 225 + 100, 200);
    backend->pollEvents(app);
    const float scale = pf::Director::getInstance().getContentScale();
    EXPECT_NEAR(touched.x * scale, 100.f, 1.f) << "the left bar is taken out";
    // Locations count y from the bottom: 200 down from the top of 800 is 600 up. The content scale
    // turns them back into frame pixels.
    EXPECT_NEAR(touched.y * scale, 800.f - 200.f, 1.f);
    PushMouse(window, SDL_MOUSEBUTTONUP, 225 + 100, 200);
    backend->pollEvents(app);

    // Drawn and read back at the frame's own size, whatever the window's.
    pf::Renderer* renderer = backend->renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getWidth(), 450);
    EXPECT_EQ(renderer->getHeight(), 800);
    pf::PixelImage image = renderer->readPixels();
    EXPECT_EQ(image.width, 450);
    EXPECT_EQ(image.height, 800);
}

TEST_F(WindowTest, F11TogglesFullScreenAndTheWindowedSizeOpensNextTime) {
    pf::AppOptions options;
    options.sizeGiven = true;
    ASSERT_TRUE(Open(options));
    auto pressF11 = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        backend->pollEvents(app);
    };
    const Uint32 full = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP;
    pressF11();
    EXPECT_NE(SDL_GetWindowFlags(window) & full, 0u);
    pressF11();
    EXPECT_EQ(SDL_GetWindowFlags(window) & full, 0u);

    // Both numbers differ from 450 × 800, so the defaults could not pass for the remembered size.
    // The poll lets the backend see the change before it closes.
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
    backend->close();
    backend.reset();

    pf::AppOptions given;  // --size wins over the remembered one
    given.sizeGiven = true;
    ASSERT_TRUE(Open(given));
    SDL_GetWindowSize(window, &w, &h);
    // The remembered width was 600, so 450 shows that the options decided.
    EXPECT_EQ(w, 450);
}
