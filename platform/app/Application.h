#pragma once
// The application's life cycle and frame loop. The game derives from it and
// fills in the three handlers; desktop main and the test driver run it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/app/Options.h"

namespace pf {

class ReplayPlayer;
class ReplayRecorder;

/// Drawing-surface attributes asked for before the surface exists.
struct ContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, samples = 0;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    /// The one running application, or nullptr.
    static Application* getInstance();

    /// Hook run before the drawing surface is made; call setContextAttrs() in it.
    virtual void initGLContextAttrs() {}
    /// The game's start; false stops the start, and setLaunchError() says why.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    /// A digest of the simulation after a frame, for recordings to compare
    /// (the clock and the random engine are mixed in by the recorder); 0 = nothing more.
    virtual uint64_t stateDigest() const { return 0; }
    /// The simulation's state as lines of text, written at the end of a recording.
    virtual std::vector<std::string> describeState() const { return {}; }

    static void setContextAttrs(const ContextAttrs& attrs);
    static ContextAttrs getContextAttrs();

    /// The drawing view: the window, or the virtual frame when headless.
    bool hasView() const { return !viewName_.empty(); }
    void createView(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    const AppOptions& getOptions() const { return options_; }
    bool isHeadless() const;

    /// Runs until the window closes, --frames is reached or SIGTERM, SIGINT or SIGHUP
    /// comes (then the exit code is 128 + the signal); returns the exit code. The
    /// window comes from makeWindow (the desktop passes createWindowBackend); a build
    /// without one runs headless only.
    int run(const AppOptions& options, BackendFactory makeWindow = nullptr);

    // The pieces of run(), for the test driver and the phone's host activity.
    /// Opens the headless backend (or makeWindow's), then starts as below.
    bool start(const AppOptions& options, std::string& error, BackendFactory makeWindow = nullptr);
    /// Opens backend, makes the calling thread the main thread, sets up files, store,
    /// language, randomness and audio, then launches.
    bool start(const AppOptions& options, std::unique_ptr<AppBackend> backend, std::string& error);
    /// One frame of dt seconds: work queued by other threads, virtual clock, audio
    /// positions, scene, updates, actions.
    void stepFrame(float dt);
    /// Draws the running scene (headless: into an offscreen frame).
    bool renderFrame();
    /// Writes the last drawn frame as PNG.
    bool saveScreenshot(const std::string& path);
    /// Called by the backend; during a replay only the recording's own trips count.
    void enterBackground();
    void enterForeground();
    /// Frames stepped since start.
    int frameCount() const { return frame_; }
    /// Whether a replay ran and something came out differently (set by shutdown()).
    bool replayDiverged() const { return replayDiverged_; }
    bool isInBackground() const { return background_; }
    /// Ends run() after the current frame, as closing the window does.
    void requestQuit() { quitRequested_ = true; }
    void shutdown();
    AppBackend* getBackend() const { return backend_.get(); }

protected:
    /// A sentence for the player on why applicationDidFinishLaunching() returned false.
    void setLaunchError(const std::string& why) { launchError_ = why; }

private:
    /// Reads the recording and puts its options in place of the command line's.
    bool beginReplay(AppOptions& options, std::string& error);
    bool beginRecording(const AppOptions& options, std::string& error);
    /// Delivers the recording's events that come before the current frame.
    void playRecordedEvents();
    /// One frame of dt seconds, bounded: queued work, clock, audio, the director's loop.
    void advance(float dt);
    uint64_t frameDigest() const;
    void endReplayAndRecording();
    /// Says once that the recording could not be written.
    void noteRecordingError();

    AppOptions options_;
    std::unique_ptr<AppBackend> backend_;
    std::string viewName_;
    bool background_ = false;
    bool started_ = false;
    std::string launchError_;
    int frame_ = 0;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::unique_ptr<ReplayPlayer> player_;
    std::string replaySaveDir_;  // the temporary save a replay plays on
    bool injecting_ = false;     // a replay is delivering one of its events
    bool replayDiverged_ = false;
    bool presented_ = false;  // the last renderFrame() showed a new picture
    bool quitRequested_ = false;
    std::string recordError_;  // the recording lacks part of the run
};

}  // namespace pf
