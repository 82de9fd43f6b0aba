// The window under a real X server (Xvfb, when it is installed): it carries the
// game's icon as "_NET_WM_ICON", pixel for pixel the asset's, and opens the
// same without one when the asset is missing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/detail/WindowIcon.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Texture.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/platform/app/WindowFixture.h"
#include "tests/platform/app/XServer.h"

// Xlib last: its macros (None, Bool) would rename names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Under LeakSanitizer (--sanitize): libdbus, which SDL's X11 driver starts, keeps
// what it allocates until the process ends; the game's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using test::OnlyWindow;
using test::QuietApp;

// The window's _NET_WM_ICON: width, height, then one ARGB value a pixel; empty when it has none.
std::vector<unsigned long> NetWmIcon(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    Display* display = info.info.x11.display;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    if (XGetWindowProperty(display, info.info.x11.window, icon, 0, LONG_MAX / 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values =
            reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

class WindowIconTest : public test::WindowFixture {
protected:
    void SetUp() override {
        if (!server_.startAsDisplay(640, 960)) GTEST_SKIP() << "no Xvfb here (Debian package xvfb)";
        WindowFixture::SetUp();
    }
    XServer server_;
};

TEST_F(WindowIconTest, TheWindowCarriesTheGamesIcon) {
    struct Case {
        const char* name;
        std::string root;
        bool icon;
    };
    const Case cases[] = {
        {"WithTheAssets", BF_BUILD_ASSET_DIR, true},
        {"WithoutAnIconFile", BF_FONT_ROOT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::AppOptions options;
        options.sizeGiven = true;
        options.saveDir = dir;
        options.assetRoots = {c.root};
        QuietApp app;
        std::string error;
        ASSERT_TRUE(app.start(options, error, &pf::createWindowBackend)) << error;
        SDL_Window* window = OnlyWindow();
        ASSERT_NE(window, nullptr);
        const std::vector<unsigned long> icon = NetWmIcon(window);
        if (!c.icon) {
            EXPECT_TRUE(icon.empty()) << "a window without the asset keeps the system's icon";
            continue;
        }
        auto expected = pf::Texture::createFromEncoded(
            pf::FileUtils::getInstance().getDataFromFile(pf::detail::kWindowIconFile), "icon");
        ASSERT_TRUE(expected);
        const int w = expected->getPixelsWide(), h = expected->getPixelsHigh();
        ASSERT_EQ(icon.size(), size_t(2 + w * h));
        EXPECT_EQ(icon[0], static_cast<unsigned long>(w));
        EXPECT_EQ(icon[1], static_cast<unsigned long>(h));
        size_t differ = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const pf::Color4B p = expected->getPixel(x, y);
                const unsigned long argb =
                    (static_cast<unsigned long>(p.a) << 24) | (p.r << 16) | (p.g << 8) | p.b;
                differ += (icon[2 + y * w + x] & 0xffffffffUL) != argb;
            }
        EXPECT_EQ(differ, 0u) << "pixels of the icon that are not the asset's";
    }
}

}  // namespace
