#pragma once
// A running scene and touch helpers shared by the widget tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/ui/Widget.h"

namespace uitest {

using Phase = pf::Widget::TouchEventType;

inline const char* phaseName(Phase p) {
    switch (p) {
        case Phase::BEGAN:
            return "began";
        case Phase::MOVED:
            return "moved";
        case Phase::ENDED:
            return "ended";
        case Phase::CANCELED:
            return "canceled";
    }
    return "?";
}

/// Every phase a set of widgets reported, as "name:phase" in arrival order.
struct TouchLog {
    std::vector<std::string> lines;
    void attach(pf::Widget& w) {
        w.addTouchEventListener(
            [this](pf::Widget* sender, Phase p) { lines.push_back(sender->getName() + ":" + phaseName(p)); });
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Director& d = pf::Director::getInstance();
        d.reset();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
        d.setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_WIDTH);
        d.setFrameSize(pf::Size(720.f, 1280.f));
        scene = pf::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        pf::Director::getInstance().reset();
        pf::EventDispatcher::getInstance().removeAllEventListeners();
    }

    /// A touch-enabled widget of that size whose centre is at centre (scene coordinates).
    static std::shared_ptr<pf::Widget> box(const std::string& name, pf::Vec2 centre, pf::Size size) {
        auto w = pf::Widget::create();
        w->setName(name);
        w->setContentSize(size);
        w->setPosition(centre);
        w->setTouchEnabled(true);
        return w;
    }

    static void down(pf::Vec2 p, int id = 0) { pf::EventDispatcher::getInstance().dispatchTouchBegan(id, p); }
    static void move(pf::Vec2 p, int id = 0) { pf::EventDispatcher::getInstance().dispatchTouchMoved(id, p); }
    static void up(pf::Vec2 p, int id = 0) { pf::EventDispatcher::getInstance().dispatchTouchEnded(id, p); }
    static void tap(pf::Vec2 p) {
        down(p);
        up(p);
    }
    /// Frames of dt seconds (updates and actions run).
    static void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) pf::Director::getInstance().mainLoop(dt);
    }

    std::shared_ptr<pf::Scene> scene;
};

}  // namespace uitest
