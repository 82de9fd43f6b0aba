// The desktop window: SDL video, its input through SdlInput (keys, the mouse
// and a touch screen as finger 0, gamepads), the wheel as scrolling, focus loss
// as going to the background. A resized, maximised or full-screen window is
// drawn again at its real pixel size (the visible area fitted at start, as large
// as it fits, with bars); F11 toggles full screen, and the window's size and
// full screen are kept for the next start.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/SdlInput.h"
#include "platform/app/WindowPlacement.h"
#include "platform/app/detail/WindowIcon.h"
#include "platform/app/detail/WindowManager.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {
namespace {

// Where the window's size and full screen are kept between runs (in the save store).
constexpr const char* kWidthKey = "desktop_window_width";
constexpr const char* kHeightKey = "desktop_window_height";
constexpr const char* kFullscreenKey = "desktop_window_fullscreen";
constexpr int kMinSide = 200;          // a remembered size below this is not a usable window
constexpr Uint32 kFrameWaitMs = 1000;  // how long a new window waits to hear of its frame
// How long frames are drawn even when unchanged after the window's size changes: a
// GL surface follows the server's window some frames later, and a frame drawn
// before that is drawn into the old surface (SDL already tells the new size).
constexpr Uint32 kSettleMs = 500;

/// The size to open at: --size if given, else the last run's, else the default.
void chooseSize(const AppOptions& options, int& w, int& h) {
    w = options.width;
    h = options.height;
    if (options.sizeGiven) return;
    KeyValueStore& store = KeyValueStore::getInstance();
    const int rw = store.getIntegerForKey(kWidthKey, 0), rh = store.getIntegerForKey(kHeightKey, 0);
    if (rw < kMinSide || rh < kMinSide) return;
    w = rw;
    h = rh;
}

/// --fullscreen, or without --size the way the last run's window ended.
bool chooseFullscreen(const AppOptions& options) {
    if (options.fullscreen) return true;
    return !options.sizeGiven && KeyValueStore::getInstance().getBoolForKey(kFullscreenKey, false);
}

/// The usable area of the display that holds most of the window (or the first one).
PointRect usableArea(SDL_Window* window) {
    const int display = window ? std::max(SDL_GetWindowDisplayIndex(window), 0) : 0;
    SDL_Rect b{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &b) != 0) return {};
    return {b.x, b.y, b.w, b.h};
}

class WindowBackend final : public AppBackend {
public:
    ~WindowBackend() override { close(); }

    bool open(const AppOptions& options, std::string& error) override {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("could not open a window: ") + SDL_GetError() +
                    " (use --headless on a machine without a display)";
            return false;
        }
        ContextAttrs a = Application::getContextAttrs();
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
        int width = 0, height = 0;
        chooseSize(options, width, height);
        // Within the display's usable area, in the asked shape: a 450 × 800 window on
        // a 700-point screen must not hang off its top.
        const PointRect place = placeWindow(width, height, usableArea(nullptr), WindowBorders{});
        if (Renderer::windowPrefersGl()) openGl(place);
        if (!renderer_) {
            window_ = SDL_CreateWindow("Brickfield", place.x, place.y, place.w, place.h,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
            if (!window_) {
                error = std::string("could not open a window: ") + SDL_GetError();
                return false;
            }
            renderer_ = Renderer::createForWindow(window_);
        }
        detail::setWindowIcon(window_);
        SDL_ShowWindow(window_);
        // The window manager tells the frame it put round the window in an event
        // sent along with the mapping: read it before fitting the frame.
        SDL_PumpEvents();
        fitIntoFrame();
        framePending_ = !frameKnown();
        openedAt_ = SDL_GetTicks();
        if (!renderer_) {
            error = std::string("could not create a renderer: ") + SDL_GetError();
            return false;
        }
        // The layout is fitted to the window's pixels; full screen then shows it as
        // F11 would, so a portrait game stays portrait on a landscape screen.
        frame_ = outputSize();
        SDL_GetWindowSize(window_, &windowW_, &windowH_);
        if (chooseFullscreen(options)) enterFullscreen();
        settle();
        updatePointerArea();
        input_.openGamepads();
        return true;
    }

    Size frameSize() const override { return frame_; }

    bool pollEvents(Application& app) override {
        const Uint32 now = SDL_GetTicks();
        if (lastPoll_ != 0) input_.update(static_cast<float>(now - lastPoll_) / 1000.f);
        lastPoll_ = now;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    app.enterBackground();
                    return false;
                case SDL_WINDOWEVENT:
                    onWindowEvent(e.window, app);
                    break;
                case SDL_MOUSEWHEEL:
                    onWheel(e.wheel);
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_F11) {
                        if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullscreen();
                        break;
                    }
                    input_.handle(e);
                    break;
                default:
                    input_.handle(e);
                    break;
            }
        }
        // A slower window manager tells its frame later: fit it then, once, while the
        // window is new (without one there is no frame to fit).
        if (framePending_ && (isFullscreen() || SDL_TICKS_PASSED(now, openedAt_ + kFrameWaitMs)))
            framePending_ = false;
        if (framePending_ && frameKnown()) {
            fitIntoFrame();
            framePending_ = false;
        }
        // Not every driver tells of every change (full screen on some): the pixels decide.
        relayout();
        if (renderer_ && settling_ && !SDL_TICKS_PASSED(now, settleUntil_))
            renderer_->invalidate();
        else
            settling_ = false;
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }
    void present() override {
        if (glContext_)
            SDL_GL_SwapWindow(window_);
        else if (renderer_)
            renderer_->present();
    }
    bool hasVsync() const override { return glContext_ ? glVsync_ : renderer_ && renderer_->hasVsync(); }
    bool isHeadless() const override { return false; }

    void resizeWindow(int widthPoints, int heightPoints, Application& app) override {
        if (!window_ || widthPoints <= 0 || heightPoints <= 0) return;
        if (isFullscreen()) leaveFullscreen();
        SDL_SetWindowSize(window_, widthPoints, heightPoints);
        pollEvents(app);
        relayout();  // a window manager may answer later; the frame follows what the window has now
    }

    void close() override {
        input_.closeGamepads();
        renderer_.reset();  // a GL renderer frees its textures while its context is current
        if (glContext_) {
            SDL_GL_DeleteContext(glContext_);
            glContext_ = nullptr;
        }
        if (window_) {
            KeyValueStore& store = KeyValueStore::getInstance();
            if (windowW_ >= kMinSide && windowH_ >= kMinSide) {
                store.setIntegerForKey(kWidthKey, windowW_);
                store.setIntegerForKey(kHeightKey, windowH_);
            }
            store.setBoolForKey(kFullscreenKey, isFullscreen());
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

private:
    /// The renderer's output in pixels (more than the window's points on a high-DPI screen).
    Size outputSize() const {
        int w = 0, h = 0;
        if (renderer_) {
            w = renderer_->getWidth();
            h = renderer_->getHeight();
        }
        return Size(static_cast<float>(w), static_cast<float>(h));
    }

    /// Mouse positions come in window points; fingers normalised over the same window.
    void updatePointerArea() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        input_.setPointerArea(Size(static_cast<float>(ww), static_cast<float>(wh)),
                              [this](Vec2 p) { return toWorld(p.x, p.y); });
    }

    /// A window position in points to a world point, through the pixels it covers.
    Vec2 toWorld(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        const Size out = outputSize();
        const float sx = ww > 0 ? out.width / static_cast<float>(ww) : 1.f;
        const float sy = wh > 0 ? out.height / static_cast<float>(wh) : 1.f;
        return Director::getInstance().convertToWorld(Vec2(x * sx, y * sy));
    }

    /// Lays the frame out again when the window's pixels changed: the same visible
    /// area at the scale that fits it now, so text and images are drawn sharp at
    /// that size rather than a stretched copy of the first frame.
    void relayout() {
        const Size out = outputSize();
        if (!renderer_ || out.width < 1.f || out.height < 1.f) return;
        Director& director = Director::getInstance();
        if (out == director.getFrameSize()) return;
        director.resizeFrame(out);
        renderer_->invalidate();
        settle();
    }
    void settle() {
        settling_ = true;
        settleUntil_ = SDL_GetTicks() + kSettleMs;
    }

    /// Shrinks and moves the new window, in its shape, until its frame is on the display
    /// (the window manager's borders are known only once the window exists).
    void fitIntoFrame() {
        WindowBorders b;
        if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const PointRect place = placeWindow(w, h, usableArea(window_), b);
        if (place.w != w || place.h != h) SDL_SetWindowSize(window_, place.w, place.h);
        SDL_SetWindowPosition(window_, place.x, place.y);
    }

    /// Whether the window manager has told the frame round the window (none without one).
    bool frameKnown() const {
        WindowBorders b;
        return SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) == 0 &&
               (b.top != 0 || b.left != 0 || b.bottom != 0 || b.right != 0);
    }

    void onWindowEvent(const SDL_WindowEvent& e, Application& app) {
        switch (e.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another monitor may have another pixel density
                if (renderer_) renderer_->invalidate();
                settle();
                relayout();
                updatePointerArea();
                // The windowed size is the one to open at next time, not a maximised or full one.
                if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED && !isFullscreen() &&
                    (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) == 0)
                    SDL_GetWindowSize(window_, &windowW_, &windowH_);
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                // What the window showed may be gone: the next frame is drawn even if unchanged.
                if (renderer_) renderer_->invalidate();
                break;
            case SDL_WINDOWEVENT_RESTORED:
                if (renderer_) renderer_->invalidate();
                app.enterForeground();
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                app.enterForeground();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                app.enterBackground();
                break;
            default:
                break;
        }
    }

    /// A wheel or a touchpad's two-finger scroll at the pointer, as the drag that would
    /// move a list the same way (turning it away from the player shows what is above).
    void onWheel(const SDL_MouseWheelEvent& e) {
        if (e.which == SDL_TOUCH_MOUSEID) return;
        float dy = e.preciseY;
        if (e.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
        if (dy == 0.f) return;
        const Vec2 at = toWorld(static_cast<float>(e.mouseX), static_cast<float>(e.mouseY));
        EventDispatcher::getInstance().dispatchScroll(at, Vec2(0.f, -dy * kScrollPerNotch));
    }

    /// A GL window with an OpenGL ES 2 context and the GL renderer on it; on failure
    /// nothing is left open and the window is made for SDL_Renderer instead.
    void openGl(const PointRect& place) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(
            "Brickfield", place.x, place.y, place.w, place.h,
            SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
        glContext_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0) {
            // Vsync where the driver has it; the frame loop paces itself where it does not.
            glVsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
            SDL_Window* window = window_;
            renderer_ = Renderer::createForCurrentGl(
                GlTarget{[window](int& w, int& h) { SDL_GL_GetDrawableSize(window, &w, &h); }, true});
        }
        if (renderer_) return;
        std::fprintf(stderr, "brickfield: no OpenGL ES 2 window (%s); drawing with SDL_Renderer\n",
                     SDL_GetError());
        if (glContext_) SDL_GL_DeleteContext(glContext_);
        glContext_ = nullptr;
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    bool isFullscreen() const {
        return window_ && (covering_ || (SDL_GetWindowFlags(window_) &
                                         (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0);
    }
    void toggleFullscreen() {
        if (!window_) return;
        if (isFullscreen())
            leaveFullscreen();
        else
            enterFullscreen();
        relayout();
        settle();
    }
    /// Full screen by the window manager, or where there is none to do it, a
    /// borderless window over the whole display.
    void enterFullscreen() {
        if (detail::windowManagerMakesFullscreen(window_)) {
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
            return;
        }
        SDL_Rect display;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        covering_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    }
    void leaveFullscreen() {
        if (covering_) {
            covering_ = false;
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
        }
        // Back to the windowed size, also where the driver leaves the full size behind.
        if (windowW_ >= kMinSide && windowH_ >= kMinSide) SDL_SetWindowSize(window_, windowW_, windowH_);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext glContext_ = nullptr;  // a GL window's, drawn by the GL renderer
    bool glVsync_ = false;               // its swaps wait for the display
    bool covering_ = false;              // full screen as a borderless window over the display
    int windowedX_ = 0, windowedY_ = 0;  // where the window was before it covered the display
    std::unique_ptr<Renderer> renderer_;
    Size frame_;
    int windowW_ = 0, windowH_ = 0;  // the windowed size in points, kept for the next start
    bool framePending_ = false;      // opened before the window manager told its frame
    Uint32 openedAt_ = 0;            // SDL ticks when the window was shown
    bool settling_ = false;          // the size changed lately: every frame is drawn
    Uint32 settleUntil_ = 0;         // SDL ticks until then
    SdlInput input_;
    Uint32 lastPoll_ = 0;  // SDL ticks of the last poll, for the gamepad's repeat
};

}  // namespace

std::unique_ptr<AppBackend> createWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace pf
