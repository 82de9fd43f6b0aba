// The desktop window: SDL video, its input through SdlInput (keys, the mouse
// and a touch screen as finger 0, gamepads), focus loss as going to the
// background. The frame keeps the size fitted at start:
// a resized or full-screen window shows it scaled to fit, with bars; F11
// toggles full screen, and the window's size is kept for the next start.
#include <SDL.h>

#include <algorithm>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/app/SdlInput.h"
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
        window_ =
            SDL_CreateWindow("Brickfield", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            error = std::string("could not open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = Renderer::createForWindow(window_);
        if (!renderer_) {
            error = std::string("could not create a renderer: ") + SDL_GetError();
            return false;
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_->sdlRenderer(), &w, &h);
        frame_ = Size(static_cast<float>(w), static_cast<float>(h));
        // The layout is fitted to this frame once; SDL maps mouse positions into it.
        renderer_->setFixedFrame(w, h);
        windowW_ = width;
        windowH_ = height;
        // With a fixed frame SDL hands mouse positions in frame pixels, bars and scale taken out.
        input_.setPointerArea(frame_,
                              [](Vec2 pixel) { return Director::getInstance().convertToWorld(pixel); });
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
        return true;
    }

    Renderer* renderer() override { return renderer_.get(); }
    void present() override {
        if (renderer_) renderer_->present();
    }
    bool isHeadless() const override { return false; }

    void close() override {
        input_.closeGamepads();
        renderer_.reset();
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
    bool isFullscreen() const {
        return window_ &&
               (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }
    void toggleFullscreen() {
        if (window_) SDL_SetWindowFullscreen(window_, isFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Size frame_;
    int windowW_ = 0, windowH_ = 0;  // the windowed size in points, kept for the next start
    SdlInput input_;
    Uint32 lastPoll_ = 0;  // SDL ticks of the last poll, for the gamepad's repeat
};

}  // namespace

std::unique_ptr<AppBackend> createWindowBackend() {
    return std::make_unique<WindowBackend>();
}

}  // namespace pf
