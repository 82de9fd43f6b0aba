#pragma once
// The game's application: the launch sequence and the background/foreground handlers.
#include "platform/app/Application.h"

class AppDelegate : public pf::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    /// The running round's digest (recordings compare it frame by frame).
    uint64_t stateDigest() const override;
    /// The running scene and, in a round, its whole field.
    std::vector<std::string> describeState() const override;
};
