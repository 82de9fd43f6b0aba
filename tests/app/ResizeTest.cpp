// A player resizes the desktop window in the middle of a round: the frame is
// laid out again at the window's new size and every ball is still drawn where
// its body is. The window is SDL's real one (the dummy video driver under ctest);
// the headless frame, resized the same way, must agree.
#include <gtest/gtest.h>

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/GamePlayTest.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "tests/support/Driver.h"

namespace {

struct ResizeCase {
    const char* name;
    int width, height;   // points
    bool window = true;  // the desktop window; else the headless frame (tests, the phone's surface)
};

/// The centre of the pixels that differ between two frames of one size.
bool CentreOfDifference(const pf::PixelImage& a, const pf::PixelImage& b, pf::Vec2& out) {
    double sx = 0.0, sy = 0.0;
    long n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const pf::Color4B p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 60) continue;
            sx += x + 0.5;
            sy += y + 0.5;
            ++n;
        }
    if (n == 0) return false;
    out = pf::Vec2(static_cast<float>(sx / n), static_cast<float>(sy / n));
    return true;
}

class ResizeMidRound : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeMidRound, EveryBallIsDrawnOnItsBody) {
    test::DriverOptions options;
    options.level = 3;
    if (GetParam().window) options.window = pf::createWindowBackend;
    test::Driver driver(options);
    ASSERT_TRUE(driver.started());
    ASSERT_NE(driver.game(), nullptr);
    driver.step(2);

    // One ball launched from the paddle and two more in flight below the bricks, all spinning.
    const pf::Vec2 launch = driver.launchPoint();
    driver.touchDown(launch + pf::Vec2(0.f, 300.f));
    driver.touchUp(launch + pf::Vec2(0.f, 300.f));
    ASSERT_TRUE(driver.launched());
    driver.addBall(launch + pf::Vec2(-200.f, 100.f), pf::Vec2(-100.f, 300.f));
    driver.addBall(launch + pf::Vec2(200.f, 120.f), pf::Vec2(150.f, 250.f));
    driver.run(0.3f);

    const ResizeCase& c = GetParam();
    driver.resizeWindow(c.width, c.height);
    driver.step(1);
    const pf::PixelImage sized = driver.pixels();
    ASSERT_EQ(sized.width, c.width) << "the frame has the window's pixels, not the first frame's";
    ASSERT_EQ(sized.height, c.height);

    auto& balls = driver.game()->GetData().vBall;
    ASSERT_EQ(balls.size(), 3u);
    auto showOnly = [&](size_t shown) {
        for (size_t i = 0; i < balls.size(); ++i) balls[i]->pNode->setVisible(i == shown);
    };
    showOnly(balls.size());
    const pf::PixelImage without = driver.pixels();
    const pf::Director& director = pf::Director::getInstance();
    for (size_t i = 0; i < balls.size(); ++i) {
        ASSERT_NE(balls[i]->pBody, nullptr);
        EXPECT_NE(std::fmod(std::fabs(balls[i]->pNode->getRotation()), 90.f), 0.f)
            << "ball " << i << " spins, so it goes out as a turned copy";
        showOnly(i);
        pf::Vec2 drawn;
        ASSERT_TRUE(CentreOfDifference(driver.pixels(), without, drawn)) << "ball " << i << " is drawn";
        const cpVect body = cpBodyGetPosition(balls[i]->pBody);
        const pf::Vec2 at =
            director.convertToPixel(pf::Vec2(static_cast<float>(body.x), static_cast<float>(body.y)));
        EXPECT_NEAR(drawn.x, at.x, 1.5f) << "ball " << i << " at " << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.y, at.y, 1.5f) << "ball " << i << " at " << c.width << "x" << c.height;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ResizeMidRound,
    testing::Values(ResizeCase{"Wide1200x960", 1200, 960}, ResizeCase{"Square1000x1000", 1000, 1000},
                    ResizeCase{"Tall900x1600", 900, 1600}, ResizeCase{"Narrow300x900", 300, 900},
                    ResizeCase{"Same450x800", 450, 800}, ResizeCase{"HeadlessWide1200x960", 1200, 960, false},
                    ResizeCase{"HeadlessTall900x1600", 900, 1600, false}),
    [](const testing::TestParamInfo<ResizeCase>& i) { return std::string(i.param.name); });

}  // namespace
