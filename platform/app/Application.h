#pragma once
// The application's life cycle and frame loop. The game derives from it and
// fills in the three handlers; desktop main and the test driver run it.
#include <memory>
#include <string>

#include "platform/app/Backend.h"
#include "platform/app/Options.h"

namespace pf {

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

    static void setContextAttrs(const ContextAttrs& attrs);
    static ContextAttrs getContextAttrs();

    /// The drawing view: the window, or the virtual frame when headless.
    bool hasView() const { return !viewName_.empty(); }
    void createView(const std::string& name) { viewName_ = name; }
    const std::string& getViewName() const { return viewName_; }
    const AppOptions& getOptions() const { return options_; }
    bool isHeadless() const;

    /// Runs until the window closes or --frames is reached; returns the exit code.
    int run(const AppOptions& options);

    // The pieces of run(), for the test driver.
    /// Opens the backend, sets up files, store, language, randomness and audio, then launches.
    bool start(const AppOptions& options, std::string& error);
    /// One frame of dt seconds: virtual clock, audio positions, scene, updates, actions.
    void stepFrame(float dt);
    /// Draws the running scene (headless: into an offscreen frame).
    bool renderFrame();
    /// Writes the last drawn frame as PNG.
    bool saveScreenshot(const std::string& path);
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }
    void shutdown();
    AppBackend* getBackend() const { return backend_.get(); }

protected:
    /// A sentence for the player on why applicationDidFinishLaunching() returned false.
    void setLaunchError(const std::string& why) { launchError_ = why; }

private:
    AppOptions options_;
    std::unique_ptr<AppBackend> backend_;
    std::string viewName_;
    bool background_ = false;
    bool started_ = false;
    std::string launchError_;
};

}  // namespace pf
