#include "platform/app/detail/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

// Xlib last: its macros (None, Bool) would rename names in the headers above.
#if defined(BF_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#define BF_ASK_X11 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace pf::detail {
namespace {

#ifdef BF_ASK_X11
/// The 32-bit values of property `name` on `w` (Xlib hands each as a long).
std::vector<unsigned long> windowValues(Display* d, Window w, const char* name, Atom type) {
    const Atom property = XInternAtom(d, name, True);
    std::vector<unsigned long> out;
    if (property == 0) return out;
    Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, property, 0, 4096, False, type, &got, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        out.assign(values, values + count);
    }
    if (data) XFree(data);
    return out;
}

/// The EWMH check: the root names a window that names itself, and the manager
/// lists full screen among the states it supports.
bool ewmhFullscreen(Display* d, Window root) {
    const std::vector<unsigned long> check = windowValues(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1) return false;
    const std::vector<unsigned long> self =
        windowValues(d, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (self.size() != 1 || self[0] != check[0]) return false;  // a manager that left a stale note
    const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    if (fullscreen == 0) return false;
    for (unsigned long atom : windowValues(d, root, "_NET_SUPPORTED", XA_ATOM))
        if (atom == fullscreen) return true;
    return false;
}
#endif

}  // namespace

bool windowManagerMakesFullscreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
#ifdef BF_ASK_X11
    Display* d = info.info.x11.display;
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, info.info.x11.window, &a)) return true;
    return ewmhFullscreen(d, a.root);
#else
    return true;
#endif
}

}  // namespace pf::detail
