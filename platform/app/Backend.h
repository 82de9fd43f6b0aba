#pragma once
// What a run mode provides: a frame of some size, events, and somewhere to draw.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/Options.h"
#include "platform/core/Geometry.h"

namespace pf {

class Application;
class Renderer;

class AppBackend {
public:
    virtual ~AppBackend() = default;
    virtual bool open(const AppOptions& options, std::string& error) = 0;
    /// Frame (window) size in pixels.
    virtual Size frameSize() const = 0;
    /// Feeds pending window events to the app; false when the app should quit.
    virtual bool pollEvents(Application& app) = 0;
    /// Where frames are drawn; the headless backend makes an offscreen one on first use.
    virtual Renderer* renderer() = 0;
    /// Shows the drawn frame (window only).
    virtual void present() {}
    /// Whether present() waits for the display's refresh (then the loop need not sleep).
    virtual bool hasVsync() const { return false; }
    virtual bool isHeadless() const = 0;
    /// Gives the frame a new size in points, as a player resizing the window does
    /// (tests; the phone's surface changing size): it is laid out again at the
    /// pixel size it then has.
    virtual void resizeWindow(int widthPoints, int heightPoints, Application& app) = 0;
    virtual void close() {}
};

using BackendFactory = std::unique_ptr<AppBackend> (*)();

/// The desktop window (library pf_window, which only the desktop entry links).
std::unique_ptr<AppBackend> createWindowBackend();
/// Whether a window would be seen: false, with a sentence that points to --headless,
/// when SDL finds no display and would fall back to a driver that draws nowhere. A
/// driver named in SDL_VIDEODRIVER is taken as asked (offscreen included).
bool windowHasDisplay(std::string& error);
/// No window: a virtual frame on the virtual clock, silent audio.
std::unique_ptr<AppBackend> createHeadlessBackend();
/// Where the phone's frames are drawn.
enum class HostedDraw : uint8_t {
    GL_SURFACE,  ///< OpenGL ES into the host's EGL surface, current on the game's thread
    PIXELS,      ///< the fallback: SDL's software renderer offscreen, the pixels copied out by the host
};

/// The phone's frame: widthPx x heightPx on the real clock with real sound; the host
/// activity feeds the events and says where each frame goes (HostedBackend.cpp).
class HostedBackend : public AppBackend {
public:
    /// The following frames are drawn there (GL_SURFACE until told otherwise).
    virtual void drawInto(HostedDraw target) = 0;
    /// The host's EGL context is new (its surface was made anew): the GL renderer and
    /// everything it uploaded went with the old one; the next GL frame makes them again.
    virtual void surfaceCreated() = 0;
};
std::unique_ptr<HostedBackend> createHostedBackend(int widthPx, int heightPx);

}  // namespace pf
