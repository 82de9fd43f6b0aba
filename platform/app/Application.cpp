#include "platform/app/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/app/ReplayPlayer.h"
#include "platform/app/ReplayRecorder.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Digest.h"
#include "platform/core/Director.h"
#include "platform/core/MainThread.h"
#include "platform/core/Random.h"
#include "platform/device/Device.h"
#include "platform/files/FileUtils.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {
namespace {
Application* g_app = nullptr;
ContextAttrs g_attrs;
constexpr float kMaxFrameSeconds = 0.25f;    // a stall must not become one giant physics step
constexpr uint32_t kDefaultSeed = 5489u;     // what the random engine starts from when no seed is given
constexpr double kVsyncWaitSeconds = 0.002;  // a frame shorter than this did not wait for a refresh

bool AllExist(const std::vector<std::string>& roots) {
    for (const std::string& r : roots)
        if (!FileUtils::rootExists(r)) return false;
    return !roots.empty();
}

// The options that make a run what it is, as command-line words.
std::vector<std::string> RunArgs(const AppOptions& o, Size frame, const std::string& lang) {
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    std::vector<std::string> a = {"--seed", std::to_string(o.seed),
                                  "--size", std::to_string(w) + "x" + std::to_string(h),
                                  "--host", o.host};
    if (!lang.empty()) a.insert(a.end(), {"--lang", lang});
    if (o.level > 0) a.insert(a.end(), {"--level", std::to_string(o.level), "--mode", o.mode});
    if (o.gallery) a.push_back("--gallery");
    return a;
}
}  // namespace

Application::Application() {
    g_app = this;
}

// Clears the global pointer only if it still names this object; a later Application may have
// replaced it.
Application::~Application() {
    shutdown();
    if (g_app == this) g_app = nullptr;
}

Application* Application::getInstance() {
    return g_app;
}
void Application::setContextAttrs(const ContextAttrs& attrs) {
    g_attrs = attrs;
}
ContextAttrs Application::getContextAttrs() {
    return g_attrs;
}
bool Application::isHeadless() const {
    return !backend_ || backend_->isHeadless();
}

bool Application::start(const AppOptions& options, std::string& error, BackendFactory makeWindow) {
    if (!options.headless && !makeWindow) {
        error = "this build has no window; run it with --headless";
        return false;
    }
    return start(options, options.headless ? createHeadlessBackend() : makeWindow(), error);
}

bool Application::start(const AppOptions& commandLine, std::unique_ptr<AppBackend> backend,
                        std::string& error) {
    if (!backend) {
        error = "no backend to run on";
        return false;
    }
    options_ = commandLine;
    frame_ = 0;
    replayDiverged_ = false;
    recordError_.clear();
    quitRequested_ = false;
    if (!options_.replay.empty() && !beginReplay(options_, error)) return false;
    const AppOptions& options = options_;
    initGLContextAttrs();
    // The store first: a window opens at the size it had last time.
    if (player_) {
        // The replay plays on a fresh copy of the save the recording started from.
        KeyValueStore::setDefaultDirectory(replaySaveDir_);
        KeyValueStore& store = KeyValueStore::getInstance();
        for (const KeyValueStore::Entry& e : player_->script().store) {
            if (e.type == KeyValueStore::Entry::Type::BOOL)
                store.setBoolForKey(e.key, e.i != 0);
            else if (e.type == KeyValueStore::Entry::Type::INT)
                store.setIntegerForKey(e.key, e.i);
            else
                store.setFloatForKey(e.key, e.f);
        }
    } else if (!options.saveDir.empty()) {
        KeyValueStore::setDefaultDirectory(options.saveDir);
    }
    if (KeyValueStore::getInstance().isHeldElsewhere()) {
        // Two games on one save would each undo the other's progress.
        error = "another game is running on the save folder " + KeyValueStore::getDefaultDirectory() +
                "; close it first, or start this one with another --save-dir.";
        return false;
    }
    // The files before the backend: a window shows the game's icon from the start.
    FileUtils& files = FileUtils::getInstance();
    files.reset();  // a second start in one process (tests) begins clean
    for (const auto& root : options.assetRoots) files.addAssetRoot(root);
    backend_ = std::move(backend);
    if (!backend_->open(options, error)) return false;
    createView("Brickfield");
    MainThread::adopt();

    if (!options.lang.empty()) Device::setLanguageTag(options.lang);
    if (!options.record.empty() && !options.seedSet) {
        // A recording names its seed: the one a fresh process starts from.
        options_.seed = kDefaultSeed;
        options_.seedSet = true;
    }
    if (options.seedSet) Random::seed(options.seed);
    // A recorded run lives on the virtual clock, moved by the frames it records.
    if (!options.record.empty() && !Clock::isVirtual()) Clock::useVirtual(Clock::now());
    if (backend_->isHeadless()) {
        // The headless run lives on the virtual clock; a test may already have set it.
        if (!Clock::isVirtual()) Clock::useVirtual(Clock::now());
        AudioEngine::useSilentBackend();
    } else {
        AudioEngine::useMixerBackend();
    }

    Director& director = Director::getInstance();
    director.setFrameSize(backend_->frameSize());
    if (!options.record.empty() && !beginRecording(options, error)) return false;
    if (recorder_ || player_) {
        EventDispatcher::getInstance().setInputFilter([this](const InputEvent& e) {
            if (player_ && !injecting_) return false;  // a replay takes only its own events
            if (recorder_) recorder_->event({frame_, ReplayScript::Event::Kind::INPUT, e});
            return true;
        });
    }
    started_ = true;
    launchError_.clear();
    if (!applicationDidFinishLaunching()) {
        error = launchError_.empty() ? "the game could not start." : launchError_;
        shutdown();
        return false;
    }
    return true;
}

bool Application::beginReplay(AppOptions& options, std::string& error) {
    player_ = std::make_unique<ReplayPlayer>();
    if (!player_->load(options.replay, error)) return false;
    const ReplayScript& script = player_->script();
    std::vector<const char*> argv = {"brickfield"};
    for (const std::string& a : script.args) argv.push_back(a.c_str());
    AppOptions recorded;
    std::string why;
    if (!parseOptions(static_cast<int>(argv.size()), argv.data(), recorded, why) ||
        !recorded.replay.empty() || !recorded.record.empty() || !recorded.saveDir.empty()) {
        error = "the recording " + options.replay + " was made with options this build does not take: " +
                (why.empty() ? "it names files of its own." : why);
        return false;
    }
    // A run leaves a sum after every frame; an end past them would play frames nothing checks.
    if (script.frames > player_->sums()) {
        error = "the recording " + options.replay + " says its run lasted " + std::to_string(script.frames) +
                " frames but holds the sums of only " + std::to_string(player_->sums()) +
                "; it was cut short or edited.";
        return false;
    }
    // How the replay is shown stays the command line's.
    recorded.headless = options.headless;
    recorded.frames = options.frames < 0 ? player_->frames() : std::min(options.frames, player_->frames());
    recorded.screenshot = options.screenshot;
    recorded.record = options.record;
    recorded.replay = options.replay;
    recorded.assets = options.assets;
    recorded.assetRoots = options.assetRoots;
    if (options.assets.empty() && AllExist(script.assetRoots)) {
        recorded.assetRoots = script.assetRoots;
    } else if (options.assets.empty() && !script.assetRoots.empty()) {
        std::fprintf(
            stderr,
            "brickfield: the recording's asset folders are gone; replaying with the built-in ones.\n");
    }
    std::string dir = (std::filesystem::temp_directory_path() / "brickfield-replay-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error = std::string("could not make a folder for the replay's save: ") + std::strerror(errno) + ".";
        return false;
    }
    replaySaveDir_ = dir;
    Clock::useVirtual(script.clockStart);
    options = recorded;
    return true;
}

bool Application::beginRecording(const AppOptions& options, std::string& error) {
    ReplayScript start;
    start.args = RunArgs(options, backend_->frameSize(), Device::getLanguageTag());
    start.clockStart = Clock::now();
    start.assetRoots = options.assetRoots;
    start.store = KeyValueStore::getInstance().entries();
    recorder_ = std::make_unique<ReplayRecorder>();
    // On failure the recorder is dropped, so later frames do not write to one that never began.
    if (!recorder_->begin(options.record, start, error)) {
        recorder_.reset();
        return false;
    }
    return true;
}

// Condenses a frame into one number, so that a replay can be compared with its recording frame by
// frame. One draw from the copied engine stands for its position in the sequence: an extra random
// call in either run normally shows up here.
uint64_t Application::frameDigest() const {
    Digest d;
    d.mix(frame_);
    d.mix(Clock::now());
    std::mt19937 next = Random::engine();  // a copy: the game's sequence must not move
    d.mix(next());
    d.mix(stateDigest());
    return d.value();
}

void Application::playRecordedEvents() {
    // Opens the input filter and the guards in enterBackground() and enterForeground(), which
    // refuse everything else during a replay.
    injecting_ = true;
    player_->eventsBefore(frame_, [this](const ReplayScript::Event& e) {
        if (e.kind == ReplayScript::Event::Kind::INPUT)
            EventDispatcher::getInstance().dispatch(e.input);
        else if (e.kind == ReplayScript::Event::Kind::BACKGROUND)
            enterBackground();
        else
            enterForeground();
    });
    injecting_ = false;
}

void Application::stepFrame(float dt) {
    if (player_) {
        dt = player_->frameLength(frame_, dt);
        playRecordedEvents();
    }
    if (recorder_) recorder_->frameLength(frame_, dt);
    advance(dt);
    if (recorder_ || player_) {
        const uint64_t digest = frameDigest();
        if (recorder_) recorder_->digest(frame_, digest);
        if (player_) player_->check(frame_, digest);
        noteRecordingError();
    }
    ++frame_;
}

void Application::noteRecordingError() {
    if (!recorder_ || !recordError_.empty() || recorder_->error().empty()) return;
    // Said once, when it happens; the run goes on and ends with exit code 1.
    recordError_ = recorder_->error();
    std::fprintf(stderr, "brickfield: %s\n", recordError_.c_str());
}

void Application::advance(float dt) {
    // A negative step counts as zero, and a 2 s stall moves the clock, audio and scene by 0.25 s
    // only.
    if (dt < 0.f) dt = 0.f;
    if (dt > kMaxFrameSeconds) dt = kMaxFrameSeconds;
    // Host answers that came on other threads; also in the background, so a
    // purchase is credited (and saved) as soon as possible.
    MainThread::runQueued();
    Director& director = Director::getInstance();
    // While the director is stopped the game clock stands still, yet stepFrame() still counts the
    // frame and takes its digest.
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
    // A window frame that would look as the shown one is neither drawn nor presented.
    presented_ = r->renderFrame(director, clear);
    if (presented_) backend_->present();
    return true;
}

bool Application::saveScreenshot(const std::string& path) {
    Renderer* r = backend_ ? backend_->renderer() : nullptr;
    if (!r) return false;
    std::string why;
    if (!r->saveScreenshot(path, &why)) {
        std::fprintf(stderr, "brickfield: could not write the screenshot %s: %s.\n", path.c_str(),
                     why.c_str());
        return false;
    }
    return true;
}

void Application::enterBackground() {
    // Repeated calls do nothing, so the game gets one callback per change. During a replay the
    // host's own switches are ignored and only recorded ones count.
    if (background_ || (player_ && !injecting_)) return;
    if (recorder_) recorder_->event({frame_, ReplayScript::Event::Kind::BACKGROUND, {}});
    background_ = true;
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_ || (player_ && !injecting_)) return;
    if (recorder_) recorder_->event({frame_, ReplayScript::Event::Kind::FOREGROUND, {}});
    background_ = false;
    applicationWillEnterForeground();
}

void Application::endReplayAndRecording() {
    if (!recorder_ && !player_) return;
    // What the recording did after its last frame (closing the window goes to the background).
    if (player_) playRecordedEvents();
    const std::vector<std::string> state = describeState();
    if (recorder_) recorder_->finish(state, frame_);
    noteRecordingError();
    if (player_) replayDiverged_ = !player_->finish(frame_, state, stdout);
    recorder_.reset();
    player_.reset();
    EventDispatcher::getInstance().setInputFilter(nullptr);
}

int Application::run(const AppOptions& options, BackendFactory makeWindow) {
    installStopSignals();
    std::string error;
    if (!start(options, error, makeWindow)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 1;
    }
    const bool headless = backend_->isHeadless();
    const int frames = options_.frames;  // a replay plays as many as it recorded
    const float step = static_cast<float>(Director::getInstance().getAnimationInterval());
    int frame = 0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool drewLast = false;
    while ((frames < 0 || frame < frames) && !stopSignal() && !quitRequested_) {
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
            presented_ = false;
            if (Director::getInstance().isAnimating()) renderFrame();
            drewLast = true;
            double interval = Director::getInstance().getAnimationInterval();
            double spent = (SDL_GetPerformanceCounter() - now) / freq;
            // A vsynced present waited for the display; one that came back at once (an
            // unchanged frame, a hidden window, a driver that ignores it) did not.
            const bool waited = presented_ && backend_->hasVsync() && spent >= kVsyncWaitSeconds;
            if (!waited && spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
        }
        ++frame;
    }
    int code = 0;
    if (!options_.screenshot.empty()) {
        if (!drewLast) renderFrame();
        if (!saveScreenshot(options_.screenshot)) code = 1;
    }
    shutdown();
    if (const int sig = stopSignal()) return 128 + sig;  // what a shell shows for a run the signal ended
    return replayDiverged_ || !recordError_.empty() ? 1 : code;
}

// May run more than once, as after a failed launch and again from the destructor: started_ and the
// emptied members turn the second call into a no-op. The replay and recording end first, while the
// scene and backend still exist.
void Application::shutdown() {
    if (started_) {
        endReplayAndRecording();
        started_ = false;
        Director::getInstance().reset();
        AudioEngine::end();
        if (backend_) backend_->close();
        backend_.reset();
    }
    player_.reset();  // a start that failed half-way
    recorder_.reset();
    if (!replaySaveDir_.empty()) {
        // The store was pointed at this folder, so it is closed before the folder is deleted.
        KeyValueStore::getInstance().close();
        std::error_code ec;
        std::filesystem::remove_all(replaySaveDir_, ec);
        replaySaveDir_.clear();
    }
}

}  // namespace pf
