#pragma once
// The game's application: the launch sequence and the background/foreground handlers.
#include "platform/app/Application.h"

class AppDelegate : public pf::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
