/*
 * Checks how the Director fits a 720 by 1280 design to a frame, converts between pixels and world
 * points, keeps its layout when the window is resized, and runs scenes frame by frame. The fitting
 * tests take their cases from tables of frame sizes and expected results. The loop tests call
 * mainLoop by hand and read a log that the scenes write as they enter and leave. The Director is
 * one shared instance, so each group of tests puts its frame, fit or scene state back for the
 * next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"
#include "platform/core/Actions.h"

using namespace pf;

namespace {

// --- resolution policies

struct FitCase {
    Size frame;
    ResolutionPolicy policy;
    // In design units, not pixels.
    Size visible;
    // Pixels per design unit.
    float scale;
};

// The fit lives in the shared Director, so TearDown restores a 720 by 1280 frame at scale 1 for
// the tests that follow, even when an assertion fails.
class ScreenFit : public testing::TestWithParam<FitCase> {
protected:
    void TearDown() override {
        Director& d = Director::getInstance();
        d.setFrameSize(Size(720.f, 1280.f));
        d.setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_HEIGHT);
    }
};

TEST_P(ScreenFit, VisibleSizeFollowsThePolicy) {
    const FitCase& c = GetParam();
    Director& d = Director::getInstance();
    d.setFrameSize(c.frame);
    d.setDesignResolutionSize(720.f, 1280.f, c.policy);
    EXPECT_EQ(d.getVisibleSize(), c.visible);
    EXPECT_FLOAT_EQ(d.getContentScale(), c.scale);
    EXPECT_EQ(Scene::create()->getContentSize(), c.visible) << "a scene fills the visible area";
}

// The fixed side sets the scale and the other side follows from it. For 1080 by 2340 with fixed
// width, the scale is 1080 / 720 = 1.5 and the visible height 2340 / 1.5 = 1560. For 1536 by 2048
// with fixed height, it is 2048 / 1280 = 1.6 and the visible width 1536 / 1.6 = 960.
INSTANTIATE_TEST_SUITE_P(
    Frames, ScreenFit,
    testing::Values(FitCase{{720, 1280}, ResolutionPolicy::FIXED_HEIGHT, {720, 1280}, 1.f},
                    FitCase{{1080, 2340}, ResolutionPolicy::FIXED_WIDTH, {720, 1560}, 1.5f},
                    FitCase{{1536, 2048}, ResolutionPolicy::FIXED_HEIGHT, {960, 1280}, 1.6f},
                    FitCase{{450, 800}, ResolutionPolicy::FIXED_HEIGHT, {720, 1280}, 0.625f}));

TEST(ScreenSpace, PixelsAreTopDownAndWorldIsBottomUp) {
    Director& d = Director::getInstance();
    d.setFrameSize(Size(1080.f, 2340.f));
    d.setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_WIDTH);
    // At scale 1.5 the visible height is 1560, so the top row of pixels, y = 0, is world y = 1560,
    // and the bottom row's edge at 2340 is world y = 0.
    EXPECT_EQ(d.convertToWorld(Vec2(0.f, 0.f)), Vec2(0.f, 1560.f));
    EXPECT_EQ(d.convertToWorld(Vec2(1080.f, 2340.f)), Vec2(720.f, 0.f));
    EXPECT_EQ(d.convertToWorld(Vec2(540.f, 1170.f)), Vec2(360.f, 780.f));
    EXPECT_EQ(d.convertToPixel(Vec2(360.f, 1560.f)), Vec2(540.f, 0.f));
    // This test has no fixture, so it restores the shared fit itself.
    d.setFrameSize(Size(720.f, 1280.f));
    d.setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_HEIGHT);
}

// --- a window resized after the fit

struct ResizeCase {
    Size start;    // the frame the visible area was fitted to
    Size resized;  // the window's pixels now
    // Pixels per world unit after the resize.
    float scale;
    Rect view;  // pixels, top-left origin
};

class ResizedFrame : public testing::TestWithParam<ResizeCase> {
protected:
    void TearDown() override {
        Director& d = Director::getInstance();
        d.setFrameSize(Size(720.f, 1280.f));
        d.setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_HEIGHT);
    }
};

// Resizing differs from fitting: the visible size stays what it was, and only the scale and the
// view's place in the window change.
TEST_P(ResizedFrame, KeepsTheVisibleAreaWholeAndCentred) {
    const ResizeCase& c = GetParam();
    Director& d = Director::getInstance();
    d.setFrameSize(c.start);
    d.setDesignResolutionSize(720.f, 1280.f, ResolutionPolicy::FIXED_HEIGHT);
    const Size visible = d.getVisibleSize();
    d.resizeFrame(c.resized);
    EXPECT_EQ(d.getVisibleSize(), visible) << "the session keeps its layout";
    EXPECT_EQ(d.getFrameSize(), c.resized);
    EXPECT_FLOAT_EQ(d.getContentScale(), c.scale);
    EXPECT_FLOAT_EQ(d.getViewRect().origin.x, c.view.origin.x);
    EXPECT_FLOAT_EQ(d.getViewRect().origin.y, c.view.origin.y);
    EXPECT_FLOAT_EQ(d.getViewRect().size.width, c.view.size.width);
    EXPECT_FLOAT_EQ(d.getViewRect().size.height, c.view.size.height);
    // The visible area's corners land on the view's, and pixels map back.
    EXPECT_EQ(d.convertToPixel(Vec2(0.f, 0.f)), Vec2(c.view.getMinX(), c.view.getMaxY()));
    // World y grows upwards and pixel y downwards, so the top right corner pairs the view's
    // largest x with its smallest y.
    const Vec2 topRight = d.convertToPixel(Vec2(visible.width, visible.height));
    EXPECT_NEAR(topRight.x, c.view.getMaxX(), 1e-3f);
    EXPECT_NEAR(topRight.y, c.view.getMinY(), 1e-3f);
    // A fractional point away from the centre, so a margin that is applied in one direction but
    // not taken off in the other would show.
    const Vec2 p(123.5f, 987.25f);
    const Vec2 back = d.convertToWorld(d.convertToPixel(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    // Fitting again (a new start) fills the frame once more.
    d.setFrameSize(c.resized);
    EXPECT_EQ(d.getViewRect().origin, Vec2(0.f, 0.f));
}

// The smaller of the two side ratios becomes the scale, and the rest is split into equal bars. A
// 450 by 800 start shows 720 by 1280; in 1200 by 960 the ratios are 1.667 and 0.75, so the view is
// 540 by 960 with (1200 - 540) / 2 = 330 at each side. In the square window the margin is 218.75,
// which becomes 219.
INSTANTIATE_TEST_SUITE_P(Windows, ResizedFrame,
                         testing::Values(
                             // Wider: bars at the sides (the window of the drawn-off ball).
                             ResizeCase{{450, 800}, {1200, 960}, 0.75f, {330, 0, 540, 960}},
                             // Square: an odd margin goes to a whole pixel.
                             ResizeCase{{450, 800}, {1000, 1000}, 0.78125f, {219, 0, 562.5f, 1000}},
                             // The same shape, twice as many pixels: no bars.
                             ResizeCase{{450, 800}, {900, 1600}, 1.25f, {0, 0, 900, 1600}},
                             // Taller: bars above and below.
                             ResizeCase{{450, 800}, {450, 1000}, 0.625f, {0, 100, 450, 800}},
                             // A layout fitted wide keeps its width.
                             ResizeCase{{600, 800}, {1200, 960}, 0.75f, {240, 0, 720, 960}}));

// --- scenes and the frame loop

class LoggedScene : public Scene {
public:
    // The log is attached before the scene is handed out, because the callbacks write through log_
    // without checking it.
    static std::shared_ptr<LoggedScene> create(std::string name, std::vector<std::string>& log) {
        auto s = make<LoggedScene>();
        s->setName(std::move(name));
        s->log_ = &log;
        return s;
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back("enter " + getName());
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back("finish " + getName());
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back("exit " + getName());
    }

private:
    // Not owned: the vector must outlive the scene.
    std::vector<std::string>* log_ = nullptr;
};

// Resets the Director on both sides of a test, so no scene, frame count or pending switch carries
// over.
class DirectorLoop : public testing::Test {
protected:
    void SetUp() override { d().reset(); }
    void TearDown() override { d().reset(); }
    static Director& d() { return Director::getInstance(); }
    std::vector<std::string> log;  // outlives the scenes, which still log when TearDown resets
};

TEST_F(DirectorLoop, ReplaceSceneWaitsForTheNextFrame) {
    auto a = LoggedScene::create("a", log);
    d().runWithScene(a);
    // The first scene enters and finishes at once, without waiting for a frame.
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "finish a"}));
    log.clear();

    // A weak pointer lets the test see when the old scene is destroyed without keeping it alive.
    std::weak_ptr<Scene> weakA = a;
    bool sawA = false;
    // The switch is asked for inside the old scene's own callback.
    a->runAction(CallFunc::create([&] {
        d().replaceScene(LoggedScene::create("b", log));
        sawA = d().getRunningScene() == weakA.lock().get();
    }));
    // Gives up the test's own reference, so that the scene's lifetime from here on depends on the
    // Director.
    a.reset();
    // This frame runs the action, which only records the request; the next one carries out the
    // switch.
    d().mainLoop(0.01f);
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(log.empty()) << "nothing switches inside the frame that asked";
    ASSERT_FALSE(weakA.expired());
    d().mainLoop(0.01f);
    // The old scene leaves before the new one enters, so the two are never both entered.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b", "finish b"}));
    EXPECT_TRUE(weakA.expired());
    EXPECT_EQ(d().getRunningScene()->getName(), "b");
}

TEST_F(DirectorLoop, StoppedAnimationOnlyCounts) {
    d().runWithScene(LoggedScene::create("a", log));
    int calls = 0;
    d().getRunningScene()->schedule([&](float) { ++calls; }, 0.f, "t");
    // Left pending on purpose, to show that a stopped loop holds back the scene switch as well as
    // the scheduled callbacks.
    d().replaceScene(LoggedScene::create("b", log));
    d().stopAnimation();
    d().mainLoop(0.5f);
    d().mainLoop(0.5f);
    // Frames are still counted while stopped, but the two steps of 0.5 s add nothing to the total
    // time.
    EXPECT_EQ(d().getTotalFrames(), 2u);
    EXPECT_EQ(d().getTotalTime(), 0.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(d().getRunningScene()->getName(), "a");
    d().startAnimation();
    d().mainLoop(0.25f);
    // The first frame after the restart makes the pending switch, and only its own 0.25 s enters
    // the total.
    EXPECT_EQ(d().getRunningScene()->getName(), "b");
    EXPECT_DOUBLE_EQ(d().getTotalTime(), 0.25);
}

TEST_F(DirectorLoop, ResetDropsTheSceneAndEverythingScheduled) {
    // The test keeps this reference so the scene survives the reset; the cleared actions and
    // callbacks are then the work of reset and not of the scene's destruction.
    auto a = LoggedScene::create("a", log);
    d().runWithScene(a);
    int calls = 0;
    a->schedule([&](float) { ++calls; }, 0.f, "t");
    a->runAction(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    d().reset();
    EXPECT_EQ(d().getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "exit a");
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(a->isScheduled("t"));
    EXPECT_EQ(d().getTotalFrames(), 0u);
}

}  // namespace
