#pragma once
// A running scene on a freshly reset director, and a node that draws, for
// the core tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Director.h"
#include "platform/core/Node.h"

namespace bftest {

/// A node with content, so that it shows up in draw lists.
class Box : public pf::Node {
public:
    static std::shared_ptr<Box> create(const char* name = "") {
        auto b = pf::make<Box>();
        b->setName(name);
        b->setContentSize(pf::Size(10.f, 10.f));
        return b;
    }
    bool hasContent() const override { return true; }
};

class StageTest : public testing::Test {
protected:
    void SetUp() override {
        director().reset();
        director().setFrameSize(pf::Size(720.f, 1280.f));
        director().setDesignResolutionSize(720.f, 1280.f, pf::ResolutionPolicy::FIXED_HEIGHT);
        scene_ = pf::Scene::create();
        director().runWithScene(scene_);
    }
    void TearDown() override { director().reset(); }

    static pf::Director& director() { return pf::Director::getInstance(); }
    /// Runs n frames of dt seconds.
    static void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) director().mainLoop(dt);
    }

    std::shared_ptr<pf::Scene> scene_;
};

/// A stage test run at the frame rates phones and desktops really have.
class FrameRateTest : public StageTest, public testing::WithParamInterface<int> {
protected:
    /// Seconds per frame.
    float dt() const { return 1.f / static_cast<float>(GetParam()); }
    int fps() const { return GetParam(); }
};

/// Names a FrameRateTest case after its rate ("60fps").
inline std::string frameRateName(const testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "fps";
}

/// Frames of 1/fps seconds needed to cover t seconds (the frame in which t is reached).
inline int framesToReach(double t, int fps) {
    return static_cast<int>(std::ceil(t * fps - 1e-6));
}

}  // namespace bftest
