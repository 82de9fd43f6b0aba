#include "platform/app/Application.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

#include "platform/audio/AudioEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Director.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {
namespace {
Application* g_app = nullptr;
ContextAttrs g_attrs;
constexpr float kMaxFrameSeconds = 0.25f;  // a stall must not become one giant physics step
}  // namespace

Application::Application() { g_app = this; }

Application::~Application() {
    shutdown();
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }
void Application::setContextAttrs(const ContextAttrs& attrs) { g_attrs = attrs; }
ContextAttrs Application::getContextAttrs() { return g_attrs; }
bool Application::isHeadless() const { return !backend_ || backend_->isHeadless(); }

bool Application::start(const AppOptions& options, std::string& error, BackendFactory makeWindow) {
    if (!options.headless && !makeWindow) {
        error = "this build has no window; run it with --headless";
        return false;
    }
    return start(options, options.headless ? createHeadlessBackend() : makeWindow(), error);
}

bool Application::start(const AppOptions& options, std::unique_ptr<AppBackend> backend, std::string& error) {
    if (!backend) {
        error = "no backend to run on";
        return false;
    }
    options_ = options;
    initGLContextAttrs();
    // The store first: a window opens at the size it had last time.
    if (!options.saveDir.empty()) KeyValueStore::setDefaultDirectory(options.saveDir);
    backend_ = std::move(backend);
    if (!backend_->open(options, error)) return false;
    createView("Brickfield");
    MainThread::adopt();

    FileUtils& files = FileUtils::getInstance();
    files.reset();  // a second start in one process (tests) begins clean
    for (const auto& root : options.assetRoots) files.addAssetRoot(root);
    if (!options.lang.empty()) Device::setLanguageTag(options.lang);
    if (options.seedSet) Random::seed(options.seed);
    if (backend_->isHeadless()) {
        // The headless run lives on the virtual clock; a test may already have set it.
        if (!Clock::isVirtual()) Clock::useVirtual(Clock::now());
        AudioEngine::useSilentBackend();
    } else {
        AudioEngine::useMixerBackend();
    }

    Director& director = Director::getInstance();
    director.setFrameSize(backend_->frameSize());
    started_ = true;
    applicationDidFinishLaunching();
    return true;
}

void Application::stepFrame(float dt) {
    if (dt < 0.f) dt = 0.f;
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
    // Host answers that came on other threads; also in the background, so a
    // purchase is credited (and saved) as soon as possible.
    MainThread::runQueued();
    Director& director = Director::getInstance();
    if (!director.isAnimating()) return;
    Clock::advance(dt);
    AudioEngine::advance(dt);
    director.mainLoop(dt);
}

bool Application::renderFrame() {
    if (!backend_) return false;
    Director& director = Director::getInstance();
    Renderer* r = backend_->renderer();
    if (!r) return false;
    Color4B clear{0, 0, 0, 255};
    if (Scene* s = director.getRunningScene()) clear = s->getBackgroundColor();
    r->renderFrame(director, clear);
    backend_->present();
    return true;
}

bool Application::saveScreenshot(const std::string& path) {
    Renderer* r = backend_ ? backend_->renderer() : nullptr;
    if (!r) return false;
    if (!r->saveScreenshot(path)) {
        std::fprintf(stderr, "brickfield: could not write the screenshot %s\n", path.c_str());
        return false;
    }
    return true;
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    applicationWillEnterForeground();
}

int Application::run(const AppOptions& options, BackendFactory makeWindow) {
    std::string error;
    if (!start(options, error, makeWindow)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 1;
    }
    const bool headless = backend_->isHeadless();
    const float step = static_cast<float>(Director::getInstance().getAnimationInterval());
    int frame = 0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool drewLast = false;
    while (options.frames < 0 || frame < options.frames) {
        if (!backend_->pollEvents(*this)) break;
        if (headless) {
            stepFrame(step);
            // Headless frames are drawn only when someone will look at them.
            drewLast = false;
        } else {
            uint64_t now = SDL_GetPerformanceCounter();
            float dt = static_cast<float>((now - last) / freq);
            last = now;
            stepFrame(dt);
            if (Director::getInstance().isAnimating()) renderFrame();
            drewLast = true;
            double interval = Director::getInstance().getAnimationInterval();
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        }
        ++frame;
    }
    int code = 0;
    if (!options.screenshot.empty()) {
        if (!drewLast) renderFrame();
        if (!saveScreenshot(options.screenshot)) code = 1;
    }
    shutdown();
    return code;
}

void Application::shutdown() {
    if (!started_) return;
    started_ = false;
    Director::getInstance().reset();
    AudioEngine::end();
    if (backend_) backend_->close();
    backend_.reset();
}

}  // namespace pf
