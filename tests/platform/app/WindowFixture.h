#pragma once
// What the window tests share: an app that does nothing, the one window SDL has
// open, and a save folder of the test's own, where the window keeps its size.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/storage/KeyValueStore.h"

namespace test {

class QuietApp : public pf::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

/// The window SDL has open; null when there is none.
inline SDL_Window* OnlyWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

/// A left mouse button event (down or up) at x, y points of window.
inline void PushMouse(SDL_Window* window, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

class WindowFixture : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bf-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        pf::KeyValueStore::setDefaultDirectory(dir);
    }
    void TearDown() override {
        if (backend) backend->close();
        backend.reset();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
        pf::KeyValueStore::getInstance().close();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    /// Opens the window backend as the app does and gives the director its frame.
    bool Open(const pf::AppOptions& options) {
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
    /// The player presses F11 (full screen on and off); the window hears it.
    void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&e);
        backend->pollEvents(app);
    }

    std::string dir;
    std::unique_ptr<pf::AppBackend> backend;
    SDL_Window* window = nullptr;
    QuietApp app;
};

}  // namespace test
