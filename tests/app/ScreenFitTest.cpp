// Fitting the 720 × 1280 design area to the device frame.
#include <gtest/gtest.h>

#include "app/ScreenFit.h"
#include "platform/core/Director.h"

namespace {

struct FitCase {
    pf::Size frame;
    pf::ResolutionPolicy policy;
    pf::Size screen;
    pf::Vec2 origin;
};

class ScreenFit : public testing::TestWithParam<FitCase> {
protected:
    void TearDown() override {
        pf::Director::getInstance().setFrameSize(pf::Size(720.f, 1280.f));
        InitView();
    }
};

}  // namespace

TEST_P(ScreenFit, ShowsTheWholeDesignAreaCentred) {
    const FitCase& c = GetParam();
    pf::Director::getInstance().setFrameSize(c.frame);
    InitView();
    EXPECT_EQ(g_szFrame, c.frame);
    EXPECT_EQ(pf::Director::getInstance().getResolutionPolicy(), c.policy);
    EXPECT_NEAR(g_szScreen.width, c.screen.width, 1e-3f);
    EXPECT_NEAR(g_szScreen.height, c.screen.height, 1e-3f);
    EXPECT_NEAR(g_v2Origin.x, c.origin.x, 1e-3f);
    EXPECT_NEAR(g_v2Origin.y, c.origin.y, 1e-3f);
    EXPECT_EQ(g_szDesign, pf::Size(720.f, 1280.f));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenFit,
    testing::Values(
        // Taller than 9:16: the width is fixed and the height grows.
        FitCase{{1080.f, 2340.f}, pf::ResolutionPolicy::FIXED_WIDTH, {720.f, 1560.f}, {0.f, 140.f}},
        // A 4:3 tablet: the height is fixed and the width grows.
        FitCase{{1536.f, 2048.f}, pf::ResolutionPolicy::FIXED_HEIGHT, {960.f, 1280.f}, {120.f, 0.f}},
        // Exactly 9:16 is a tie, which keeps the height.
        FitCase{{720.f, 1280.f}, pf::ResolutionPolicy::FIXED_HEIGHT, {720.f, 1280.f}, {0.f, 0.f}},
        FitCase{{450.f, 800.f}, pf::ResolutionPolicy::FIXED_HEIGHT, {720.f, 1280.f}, {0.f, 0.f}},
        FitCase{{1080.f, 1920.f}, pf::ResolutionPolicy::FIXED_HEIGHT, {720.f, 1280.f}, {0.f, 0.f}},
        // A landscape window shows the design area in the middle.
        FitCase{{1600.f, 800.f}, pf::ResolutionPolicy::FIXED_HEIGHT, {2560.f, 1280.f}, {920.f, 0.f}}));
