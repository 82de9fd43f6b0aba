/*
 * Checks when scheduled callbacks fire as the director's main loop is stepped by hand.
 * SchedulerTiming repeats its tests at several frame rates and compares call times with the frame
 * in which framesToReach says a moment is reached, so the timing may not depend on the rate.
 * SchedulerRules uses fixed 0.01 second frames to check pausing off stage, replacing, removing and
 * adding entries while callbacks run. Timers belong to nodes here, except in the last test, and a
 * node's timers advance only while it is on stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageFixture.h"

using namespace pf;
using bftest::Box;

namespace {

class SchedulerTiming : public bftest::FrameRateTest {};

TEST_P(SchedulerTiming, IntervalCallsComeOnTime) {
    auto node = Box::create();
    scene_->addChild(node);
    std::vector<int> callFrames;
    int frame = 0;
    // The callback reads frame by reference, so the loop below must drive this same variable and
    // not declare its own.
    node->schedule([&](float) { callFrames.push_back(frame); }, 0.25f, "tick");
    for (frame = 1; frame <= fps(); ++frame) director().mainLoop(dt());
    ASSERT_EQ(callFrames.size(), 4u);
    // Time beyond an interval has to carry over. At 30 fps the calls fall on frames 8, 15, 23 and
    // 30; dropping the remainder would give 8, 16 and 24, and only three calls in the second.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(callFrames[i], bftest::framesToReach(0.25 * (i + 1), fps()));
}

TEST_P(SchedulerTiming, RepeatAndDelayCountExtraCallsAfterTheFirst) {
    auto node = Box::create();
    scene_->addChild(node);
    std::vector<float> args;
    int frame = 0, first = -1;
    node->schedule(
        [&](float elapsed) {
            if (args.empty()) first = frame;
            args.push_back(elapsed);
        },
        0.1f, 2, 0.5f, "wave");
    for (frame = 1; frame <= fps() * 2; ++frame) director().mainLoop(dt());
    // A repeat of 2 means two calls after the first, three in all, after which the timer removes
    // itself.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(first, bftest::framesToReach(0.5, fps()));
    EXPECT_FLOAT_EQ(args[0], 0.5f);
    // The callback gets the nominal time, the delay first and then the interval, even at 144 fps,
    // where 0.1 seconds is 14.4 frames.
    EXPECT_FLOAT_EQ(args[1], 0.1f);
    EXPECT_FALSE(node->isScheduled("wave"));
}

TEST_P(SchedulerTiming, ShortIntervalsCatchUpInsideLongFrames) {
    auto node = Box::create();
    scene_->addChild(node);
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.004f, "fast");
    frames(fps(), dt());
    // One second holds 250 intervals of 0.004. A 30 fps frame lasts about 0.033 seconds, so it
    // must make 8 or 9 calls.
    EXPECT_EQ(calls, 250);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SchedulerTiming, testing::Values(30, 60, 144), bftest::frameRateName);

class SchedulerRules : public bftest::StageTest {};

TEST_F(SchedulerRules, OnceAndEveryFrame) {
    auto node = Box::create();
    scene_->addChild(node);
    int once = 0, every = 0;
    float lastDt = 0.f;
    node->scheduleOnce([&](float) { ++once; }, 0.3f, "once");
    node->schedule(
        [&](float d) {
            ++every;
            lastDt = d;
        },
        0.f, "every");
    // 29 frames reach 0.29 seconds, just short of the delay; the thirtieth completes it.
    frames(29, 0.01f);
    EXPECT_EQ(once, 0);
    frames(1, 0.01f);
    EXPECT_EQ(once, 1);
    frames(50, 0.01f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 80);
    EXPECT_FLOAT_EQ(lastDt, 0.01f);
}

TEST_F(SchedulerRules, ACallbackMayUnscheduleItselfOrRemoveItsNode) {
    auto node = Box::create();
    scene_->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            if (++calls == 3) node->unschedule("self");
        },
        0.f, "self");
    frames(10, 0.01f);
    EXPECT_EQ(calls, 3);

    auto doomed = Box::create();
    std::weak_ptr<Node> weak = doomed;
    scene_->addChild(doomed);
    int doomedCalls = 0;
    // Two keys on one node: the second must not run once the first removed the node.
    doomed->schedule(
        [&](float) {
            ++doomedCalls;
            // lock() holds the node until the end of this statement, so it is not destroyed in the
            // middle of its own removal.
            weak.lock()->removeFromParent();
        },
        0.f, "a");
    doomed->schedule([&](float) { ++doomedCalls; }, 0.f, "b");
    // Leaves the scene as the node's only owner, so the removal in the callback is what ends its
    // life.
    doomed.reset();
    frames(3, 0.01f);
    EXPECT_EQ(doomedCalls, 1);
    EXPECT_TRUE(weak.expired());
}

TEST_F(SchedulerRules, UpdatesRunWhileOnStageAndNewEntriesWaitForTheNextFrame) {
    struct Counter : Node {
        int calls = 0;
        float total = 0.f;
        void update(float d) override {
            ++calls;
            total += d;
        }
    };
    auto counter = make<Counter>();
    // Scheduling off stage is allowed; the updates stay paused until the node is added to the
    // scene.
    counter->scheduleUpdate();
    counter->scheduleUpdate();  // twice is once
    frames(3, 0.01f);
    EXPECT_EQ(counter->calls, 0);
    scene_->addChild(counter);
    frames(3, 0.01f);
    EXPECT_EQ(counter->calls, 3);
    EXPECT_NEAR(counter->total, 0.03f, 1e-6f);

    int late = 0;
    // A repeat of 0 makes this a single call, so "late" is added once, during the first of the two
    // frames below.
    counter->schedule([&](float) { counter->schedule([&](float) { ++late; }, 0.f, "late"); }, 0.f, 0, 0.f,
                      "spawner");
    director().mainLoop(0.01f);
    EXPECT_EQ(late, 0);
    director().mainLoop(0.01f);
    EXPECT_EQ(late, 1);
    counter->unscheduleUpdate();
    frames(2, 0.01f);
    // Three frames before the spawner and two with it; the last two come after unscheduleUpdate
    // and add nothing.
    EXPECT_EQ(counter->calls, 5);
}

TEST_F(SchedulerRules, SchedulingAKeyAgainReplacesIt) {
    auto node = Box::create();
    scene_->addChild(node);
    int oldCalls = 0, newCalls = 0;
    node->schedule([&](float) { ++oldCalls; }, 0.f, "k");
    node->schedule([&](float) { ++newCalls; }, 0.f, "k");
    frames(2, 0.01f);
    EXPECT_EQ(oldCalls, 0);
    EXPECT_EQ(newCalls, 2);
}

TEST_F(SchedulerRules, TimersWithoutATargetNeverPause) {
    int calls = 0;
    // A repeat of -1 means no end. With no node to stop it, the timer runs until it is unscheduled
    // with the same key and null target.
    director().getScheduler().schedule([&](float) { ++calls; }, nullptr, 0.f, -1, 0.f, "global");
    frames(3, 0.01f);
    EXPECT_EQ(calls, 3);
    director().getScheduler().unschedule("global", nullptr);
    frames(1, 0.01f);
    EXPECT_EQ(calls, 3);
}

}  // namespace
