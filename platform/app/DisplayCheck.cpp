// Without a display SDL falls back to a video driver that draws nowhere (its
// offscreen one): the game would run unseen until killed. A window is only
// opened where one can be seen, or where the user named the driver (a console
// without X or Wayland takes SDL_VIDEODRIVER=kmsdrm).
#include <SDL.h>

#include <string>

#include "platform/app/Backend.h"

namespace pf {
namespace {
constexpr const char* kNoDisplay =
    "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
    "use --headless to run without one.";
}  // namespace

bool windowHasDisplay(std::string& error) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasX11 = x11 && *x11, hasWayland = wayland && *wayland;
    // Not even probed: the probes print lines of their own.
    if (!hasX11 && !hasWayland) {
        error = kNoDisplay;
        return false;
    }
    // Only the drivers of the displays named, so that a dead one is not papered over.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, hasX11 && hasWayland ? "wayland,x11" : hasX11 ? "x11" : "wayland");
    const bool opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!opened) {
        const std::string named =
            hasWayland ? std::string("WAYLAND_DISPLAY=") + wayland : std::string("DISPLAY=") + x11;
        error = "the display " + named + " cannot be reached (" + SDL_GetError() +
                "); use --headless to run without one.";
        return false;
    }
    return true;
}

}  // namespace pf
