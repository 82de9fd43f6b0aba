// The desktop window: SDL video, the mouse as finger 0, Escape as Back, focus
// loss as going to the background. The frame keeps the size fitted at start:
// a resized or full-screen window shows it scaled to fit, with bars; F11
// toggles full screen, and the window's size is kept for the next start.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {
namespace {

// Where the window's size is kept between runs (in the save store).
constexpr const char* kWidthKey = "desktop_window_width";
constexpr const char* kHeightKey = "desktop_window_height";
constexpr int kMinSide = 200;  // a remembered size below this is not a usable window

/// The size to open at: --size if given, else the last run's, else the default;
/// a remembered size is kept within the display.
void chooseSize(const AppOptions& options, int& w, int& h) {
    w = options.width;
    h = options.height;
    if (options.sizeGiven) return;
    KeyValueStore& store = KeyValueStore::getInstance();
    const int rw = store.getIntegerForKey(kWidthKey, 0), rh = store.getIntegerForKey(kHeightKey, 0);
    if (rw < kMinSide || rh < kMinSide) return;
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        if (rw > bounds.w || rh > bounds.h) return;
    }
    w = rw;
    h = rh;
}

KeyCode mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::KEY_BACK;
        case SDLK_RETURN:
            return KeyCode::KEY_ENTER;
        case SDLK_SPACE:
            return KeyCode::KEY_SPACE;
        case SDLK_LEFT:
            return KeyCode::KEY_LEFT;
        case SDLK_RIGHT:
            return KeyCode::KEY_RIGHT;
        case SDLK_UP:
            return KeyCode::KEY_UP;
        case SDLK_DOWN:
            return KeyCode::KEY_DOWN;
        default:
            return KeyCode::KEY_OTHER;
    }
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
        if (Renderer::windowPrefersGl()) openGl(width, height);
        if (!renderer_) {
            window_ =
                SDL_CreateWindow("Brickfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                 SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
            if (!window_) {
                error = std::string("could not open a window: ") + SDL_GetError();
                return false;
            }
            renderer_ = Renderer::createForWindow(window_);
        }
        if (!renderer_) {
            error = std::string("could not create a renderer: ") + SDL_GetError();
            return false;
        }
        const int w = renderer_->getWidth(), h = renderer_->getHeight();
        frame_ = Size(static_cast<float>(w), static_cast<float>(h));
        // The layout is fitted to this frame once; SDL maps mouse positions into it.
        renderer_->setFixedFrame(w, h);
        windowW_ = width;
        windowH_ = height;
        return true;
    }

    Size frameSize() const override { return frame_; }

    bool pollEvents(Application& app) override {
        EventDispatcher& input = EventDispatcher::getInstance();
        Director& director = Director::getInstance();
        // With a fixed frame SDL_Renderer hands mouse positions in frame pixels, bars and
        // scale taken out; a GL window hands them in points, which the renderer maps.
        auto world = [&](int x, int y) {
            Vec2 p(static_cast<float>(x), static_cast<float>(y));
            if (glContext_) p = renderer_->frameFromOutput(p * drawablePerPoint());
            return director.convertToWorld(p);
        };
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    app.enterBackground();
                    return false;
                case SDL_WINDOWEVENT:
                    // What the window showed may be gone: the next frame is drawn even if unchanged.
                    if (renderer_ && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                      e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                      e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                      e.window.event == SDL_WINDOWEVENT_RESTORED))
                        renderer_->invalidate();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                        e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                        app.enterBackground();
                    else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             e.window.event == SDL_WINDOWEVENT_RESTORED)
                        app.enterForeground();
                    else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !isFullscreen()) {
                        windowW_ = e.window.data1;
                        windowH_ = e.window.data2;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown_ = true;
                        input.dispatchTouchBegan(0, world(e.button.x, e.button.y));
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                        input.dispatchTouchMoved(0, world(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ &&
                        e.button.which != SDL_TOUCH_MOUSEID) {
                        mouseDown_ = false;
                        input.dispatchTouchEnded(0, world(e.button.x, e.button.y));
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11) {
                        if (!e.key.repeat) toggleFullscreen();
                        break;
                    }
                    if (!e.key.repeat) input.dispatchKeyPressed(mapKey(e.key.keysym.sym));
                    break;
                case SDL_KEYUP:
                    if (e.key.keysym.sym == SDLK_F11) break;
                    input.dispatchKeyReleased(mapKey(e.key.keysym.sym));
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }
    void present() override {
        if (glContext_)
            SDL_GL_SwapWindow(window_);
        else if (renderer_)
            renderer_->present();
    }
    bool isHeadless() const override { return false; }

    void close() override {
        renderer_.reset();  // a GL renderer frees its textures while its context is current
        if (glContext_) {
            SDL_GL_DeleteContext(glContext_);
            glContext_ = nullptr;
        }
        if (window_) {
            if (windowW_ >= kMinSide && windowH_ >= kMinSide) {
                KeyValueStore& store = KeyValueStore::getInstance();
                store.setIntegerForKey(kWidthKey, windowW_);
                store.setIntegerForKey(kHeightKey, windowH_);
            }
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
    }

private:
    /// A GL window with an OpenGL ES 2 context and the GL renderer on it; on failure
    /// nothing is left open and the window is made for SDL_Renderer instead.
    void openGl(int width, int height) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(
            "Brickfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
            SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
        glContext_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (glContext_ && SDL_GL_MakeCurrent(window_, glContext_) == 0) {
            // The frame loop paces itself, as with SDL_Renderer: a swap does not wait for the display.
            SDL_GL_SetSwapInterval(0);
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
    /// Drawable pixels per window point (more than 1 on a high-density display).
    float drawablePerPoint() const {
        int pw = 0, ph = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &pw, &ph);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        return pw > 0 ? static_cast<float>(dw) / static_cast<float>(pw) : 1.f;
    }

    bool isFullscreen() const {
        return window_ &&
               (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
    void toggleFullscreen() {
        if (window_) SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext glContext_ = nullptr;  // a GL window's, drawn by the GL renderer
    std::unique_ptr<Renderer> renderer_;
    Size frame_;
    int windowW_ = 0, windowH_ = 0;  // the windowed size in points, kept for the next start
    bool mouseDown_ = false;
};

}  // namespace

std::unique_ptr<AppBackend> createWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace pf
