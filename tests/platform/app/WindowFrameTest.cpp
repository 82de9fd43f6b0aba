// The first window under a window manager that frames it (a title bar and
// borders, told through "_NET_FRAME_EXTENTS" as a real one does): the window
// and its frame fit the display whole, also where the asked size is taller.
// On a bare X server, with no manager to make it full screen, full screen is
// the window over the whole display, drawn at its size, and F11 comes back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/platform/app/WindowFixture.h"
#include "tests/platform/app/XServer.h"

// Xlib last: its macros (None, Bool) would rename names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Under LeakSanitizer (--sanitize): libdbus, which SDL's X11 driver starts, keeps
// what it allocates until the process ends; the game's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

constexpr int kScreenW = 1280, kScreenH = 700;  // a short laptop screen
constexpr int kTop = 24, kLeft = 2, kBottom = 4, kRight = 2;

// The least a framing window manager does, on its own connection and thread: it
// takes the map and configure requests of top-level windows, tells each window
// its frame before mapping it, and keeps the frame where the client asked for it
// (the client area then lies kLeft, kTop inside), as a reparenting manager does.
class FramingWindowManager {
public:
    bool start(const std::string& display) {
        dpy_ = XOpenDisplay(display.c_str());
        if (!dpy_) return false;
        XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(dpy_, False);
        extents_ = XInternAtom(dpy_, "_NET_FRAME_EXTENTS", False);
        thread_ = std::thread([this] { loop(); });
        return true;
    }
    ~FramingWindowManager() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (dpy_) XCloseDisplay(dpy_);
    }

private:
    void loop() {
        pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
        while (!stop_) {
            while (XPending(dpy_)) {
                XEvent e;
                XNextEvent(dpy_, &e);
                if (e.type == MapRequest) {
                    const long frame[4] = {kLeft, kRight, kTop, kBottom};
                    XChangeProperty(dpy_, e.xmaprequest.window, extents_, XA_CARDINAL, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(frame), 4);
                    XWindowAttributes a;
                    XGetWindowAttributes(dpy_, e.xmaprequest.window, &a);
                    XMoveWindow(dpy_, e.xmaprequest.window, a.x + kLeft, a.y + kTop);
                    XMapWindow(dpy_, e.xmaprequest.window);
                } else if (e.type == ConfigureRequest) {
                    const XConfigureRequestEvent& r = e.xconfigurerequest;
                    XWindowChanges c{};
                    c.x = r.x + kLeft;
                    c.y = r.y + kTop;
                    c.width = r.width;
                    c.height = r.height;
                    XConfigureWindow(dpy_, r.window, r.value_mask & (CWX | CWY | CWWidth | CWHeight), &c);
                }
                XFlush(dpy_);
            }
            poll(&fd, 1, 5);
        }
    }

    Display* dpy_ = nullptr;
    Atom extents_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

using test::OnlyWindow;
using test::QuietApp;

// The client area on the screen as the X server has it: x, y, width, height.
bool ClientOnScreen(SDL_Window* window, int& x, int& y, int& w, int& h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* d = info.info.x11.display;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return false;
    Window child = 0;
    XTranslateCoordinates(d, info.info.x11.window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    w = a.width;
    h = a.height;
    return true;
}

class WindowFrameTest : public test::WindowFixture {
protected:
    void SetUp() override {
        if (!server_.startAsDisplay(kScreenW, kScreenH)) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
        ASSERT_TRUE(manager_.start(server_.display()));
        WindowFixture::SetUp();
    }
    XServer server_;
    FramingWindowManager manager_;
};

TEST_F(WindowFrameTest, TheFirstWindowAndItsFrameFitTheDisplay) {
    struct Case {
        const char* name;
        int width, height;  // asked for
    };
    const Case cases[] = {
        {"TheDefaultOnAShortScreen", 450, 800},
        {"AsTallAsTheScreen", 393, 700},
        {"FarTooBig", 900, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::AppOptions options;
        options.sizeGiven = true;
        options.width = c.width;
        options.height = c.height;
        options.saveDir = dir;
        options.assetRoots = {BF_BUILD_ASSET_DIR};
        QuietApp app;
        std::string error;
        ASSERT_TRUE(app.start(options, error, &pf::createWindowBackend)) << error;
        SDL_Window* window = OnlyWindow();
        ASSERT_NE(window, nullptr);
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(ClientOnScreen(window, x, y, w, h));
        EXPECT_GE(y - kTop, 0) << "the title bar hangs off the top";
        EXPECT_LE(y + h + kBottom, kScreenH)
            << "the window hangs off the bottom by " << y + h + kBottom - kScreenH;
        EXPECT_GE(x - kLeft, 0);
        EXPECT_LE(x + w + kRight, kScreenW);
        EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h),
                    static_cast<float>(c.width) / static_cast<float>(c.height), 0.01f)
            << "the window lost its shape";
        pf::KeyValueStore::getInstance().close();
    }
}

// The window's renderer: SDL's software one, or the GL path where Mesa gives X a GL context.
class BareXServerTest : public test::WindowFixture, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!server_.startAsDisplay(kScreenW, kScreenH)) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
        setenv("BF_RENDERER", GetParam(), 1);
        WindowFixture::SetUp();
    }
    void TearDown() override {
        pf::Director::getInstance().reset();
        scene_.reset();
        WindowFixture::TearDown();
        unsetenv("BF_RENDERER");
    }
    /// Opens the window with a red scene over the whole design area, as the game's
    /// frame loop would draw it.
    bool OpenRed(const pf::AppOptions& options) {
        if (!Open(options)) return false;
        pf::Director& director = pf::Director::getInstance();
        director.setDesignResolutionSize(450.f, 800.f, pf::ResolutionPolicy::FIXED_HEIGHT);
        scene_ = pf::Scene::create();
        scene_->addChild(pf::LayerColor::create(pf::Color4B{255, 0, 0, 255}));
        director.runWithScene(scene_);
        return true;
    }
    /// Runs a third of a second of frames; then the window's client area is w × h
    /// pixels at x, y, the game's frame is laid out at that size, and the middle of
    /// the screen shows the red scene.
    void ExpectClientArea(int w, int h, int& x, int& y) {
        pf::Director& director = pf::Director::getInstance();
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(16);
            backend->pollEvents(app);
            if (backend->renderer()->renderFrame(director, pf::Color4B{0, 0, 0, 255})) backend->present();
        }
        int cw = 0, ch = 0;
        ASSERT_TRUE(ClientOnScreen(window, x, y, cw, ch));
        EXPECT_EQ(cw, w);
        EXPECT_EQ(ch, h);
        EXPECT_EQ(director.getFrameSize(), pf::Size(static_cast<float>(cw), static_cast<float>(ch)))
            << "the frame is laid out at another size than the window has";
        EXPECT_EQ(PixelOnScreen(kScreenW / 2, kScreenH / 2), 0xff0000ul)
            << "the middle of the screen does not show the scene";
    }
    /// The colour (0xRRGGBB) the X server shows at x, y of the screen.
    unsigned long PixelOnScreen(int x, int y) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
        Display* d = info.info.x11.display;
        XSync(d, False);
        XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xfffffful;
        XDestroyImage(image);
        return pixel;
    }
    XServer server_;
    std::shared_ptr<pf::Scene> scene_;
};

TEST_P(BareXServerTest, FullScreenCoversTheDisplayAndF11ComesBack) {
    pf::AppOptions options;
    options.sizeGiven = true;
    options.width = 360;
    options.height = 640;
    options.fullscreen = true;
    ASSERT_TRUE(OpenRed(options));
    if (std::string(GetParam()) == "gl" && !backend->renderer()->isGl())
        GTEST_SKIP() << "no OpenGL ES window on this X server (Mesa's EGL: libegl-mesa0)";
    int x = -1, y = -1;
    ExpectClientArea(kScreenW, kScreenH, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    PressF11();
    ExpectClientArea(360, 640, x, y);
    EXPECT_GE(y, 0) << "the window came back off the screen";
    EXPECT_LE(y + 640, kScreenH);

    PressF11();
    ExpectClientArea(kScreenW, kScreenH, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BareXServerTest, testing::Values("software", "gl"));

}  // namespace
