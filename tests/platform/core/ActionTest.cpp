/*
 * Runs actions on nodes and checks when they end, which values they end on and what happens when
 * nodes or actions go away meanwhile. The usual path is to put a node into the fixture's scene,
 * start an action, push frames through the Director and read the node back; one test steps a
 * sequence by hand to see its leftover time. Timing tests repeat at three frame rates and compare
 * with framesToReach, while eases are sampled at a chosen point of a one-second action.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "StageFixture.h"
#include "platform/core/Actions.h"
#include "platform/core/Ease.h"

using namespace pf;
using bftest::Box;
using bftest::framesToReach;

namespace {

// Every timing case runs at the frame rates phones and desktops really have.
class ActionTiming : public bftest::FrameRateTest {
protected:
    /// Runs frames until flag is set (at most limit); returns the frame it was set in (1-based), or -1.
    int frameWhen(const bool& flag, int limit = 2000) {
        // The flag comes in by reference because a callback inside mainLoop sets it. The limit
        // turns an action that never ends into a failed comparison instead of a hang.
        for (int f = 1; f <= limit; ++f) {
            director().mainLoop(dt());
            if (flag) return f;
        }
        return -1;
    }
};

TEST_P(ActionTiming, SequenceEndsAtTheSumOfItsSteps) {
    auto node = Box::create();
    scene_->addChild(node);
    bool done = false;
    node->runAction(Sequence::create(
        {DelayTime::create(0.15f), DelayTime::create(0.16f), CallFunc::create([&] { done = true; })}));
    // At 144 fps the two delays taken alone round up to 22 and 24 frames, 46 together, but their
    // sum of 0.31 s needs only 45. The test therefore fails there if a step drops the time left
    // over from the one before.
    EXPECT_EQ(frameWhen(done), framesToReach(0.31, fps()));
}

TEST_P(ActionTiming, AOneSecondActionEndsOnTheFrameOfOneSecond) {
    // 1/fps does not add up to exactly 1 in floats; the action must still end
    // on frame fps, neither a frame early nor late.
    auto node = Box::create();
    scene_->addChild(node);
    bool waited = false;
    node->runAction(MoveTo::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(Sequence::create({DelayTime::create(1.f), CallFunc::create([&] { waited = true; })}));
    int moved = -1;
    // Three times the expected number of frames leaves room to report a late end as a number.
    for (int f = 1; f <= 3 * fps() && moved < 0; ++f) {
        director().mainLoop(dt());
        // The comparison is exact on purpose: the last step must land on the target itself, not
        // close to it.
        if (node->getPosition().x == 100.f) moved = f;
        if (f == fps() - 1) {
            EXPECT_FALSE(waited) << "the delay ended a frame early";
        }
    }
    EXPECT_EQ(moved, fps()) << "the move ends on the frame of 1 s";
    // The loop stopped on the frame in which the move ended, so this shows that the delay was not
    // later than the move.
    EXPECT_TRUE(waited);
}

TEST_P(ActionTiming, LeftoverTimeFlowsIntoTheNextStepAndNoEndIsSkipped) {
    // Stepping by hand shows the exact time the sequence ended inside its last frame.
    auto node = Box::create();
    std::vector<float> first, second;
    auto seq =
        Sequence::create({ActionFloat::create(0.15f, 0.f, 1.f, [&](float v) { first.push_back(v); }),
                          ActionFloat::create(0.16f, 0.f, 1.f, [&](float v) { second.push_back(v); })});
    // No action manager takes part here, so the test has to set the target itself before the first
    // step.
    seq->startWithTarget(node.get());
    double time = 0.0;
    float left = 0.f;
    int n = 0;
    while (!seq->isDone() && n < 1000) {
        // step returns the part of the frame that the sequence did not use. After the loop, left
        // belongs to the last frame and time - left is the exact end: at 60 fps 19 frames make
        // 0.3167 s, with 0.0067 s left over.
        left = seq->step(dt());
        time += dt();
        ++n;
    }
    ASSERT_TRUE(seq->isDone());
    EXPECT_NEAR(time - left, 0.31, 1e-4);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both lists must close on exactly 1, even where an action ends between two frames.
    EXPECT_EQ(first.back(), 1.f);
    EXPECT_EQ(second.back(), 1.f);
    // The second step started inside the frame the first one ended in.
    const double firstEndFrame = framesToReach(0.15, fps());
    // At 30 fps the first action ends in frame 5, at 0.1667 s. The remaining 0.0167 s flow on, so
    // the first value of the second action is 0.0167 / 0.16 = 0.104.
    const double expectedStart = (firstEndFrame * dt() - 0.15) / 0.16;
    EXPECT_NEAR(second.front(), expectedStart, 1e-3);
}

TEST_P(ActionTiming, SpawnEndsWithItsLongestAction) {
    auto node = Box::create();
    node->setOpacity(0);
    scene_->addChild(node);
    bool done = false;
    node->runAction(
        Sequence::create({Spawn::create({MoveTo::create(0.2f, Vec2(100.f, 0.f)), FadeTo::create(0.09f, 255)}),
                          CallFunc::create([&] { done = true; })}));
    const int fadeEnd = framesToReach(0.09, fps());
    int f = 0;
    while (!done && f < 1000) {
        director().mainLoop(dt());
        ++f;
        // At 30 fps the fade is over in frame 3 and the move in frame 6, so here the short action
        // must be complete while the long one is still under way.
        if (f == fadeEnd) {
            EXPECT_EQ(node->getOpacity(), 255);
            EXPECT_LT(node->getPositionX(), 100.f);
        }
    }
    EXPECT_EQ(f, framesToReach(0.2, fps()));
    EXPECT_EQ(node->getPosition(), Vec2(100.f, 0.f));
}

TEST_P(ActionTiming, DialogEntranceEndsExactlyOnItsValues) {
    // The popup entrance: three eased scales in a row beside a short fade.
    auto root = Box::create();
    root->setScale(0.2f);
    root->setOpacity(0);
    scene_->addChild(root);
    bool busy = true;
    // The scales take 0.15 + 0.16 + 0.16 = 0.47 s, far longer than the fade, so the callback at
    // the end of the row also marks the end of the whole spawn.
    root->runAction(
        Spawn::create({Sequence::create({EaseSineOut::create(ScaleTo::create(0.15f, 1.04f)),
                                         EaseSineInOut::create(ScaleTo::create(0.16f, 0.96f)),
                                         EaseQuadraticActionOut::create(ScaleTo::create(0.16f, 1.0f)),
                                         CallFunc::create([&] { busy = false; })}),
                       FadeTo::create(0.09f, 255)}));
    bool notBusy = false;
    int f = 0;
    for (f = 1; f < 1000 && !notBusy; ++f) {
        director().mainLoop(dt());
        notBusy = !busy;
    }
    // The loop counts f up once more after the frame that ended it, hence f - 1. At 60 fps 0.47 s
    // are 28.2 frames, so the end falls in frame 29.
    EXPECT_EQ(f - 1, framesToReach(0.47, fps()));
    EXPECT_EQ(root->getScaleX(), 1.0f);
    EXPECT_EQ(root->getScaleY(), 1.0f);
    EXPECT_EQ(root->getOpacity(), 255);
    // No further frame has run, so the finished action must leave the manager within the frame in
    // which it ends.
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_P(ActionTiming, RepeatRunsItsActionTheGivenTimes) {
    auto node = Box::create();
    scene_->addChild(node);
    int laps = 0;
    bool done = false;
    node->runAction(Sequence::create(
        {Repeat::create(
             Sequence::create({MoveBy::create(0.1f, Vec2(10.f, 0.f)), CallFunc::create([&] { ++laps; })}), 3),
         CallFunc::create([&] { done = true; })}));
    // At 144 fps one lap is 14.4 frames. Three laps need 44 frames when leftover time passes from
    // lap to lap, but 45 if each lap began on a fresh frame.
    EXPECT_EQ(frameWhen(done), framesToReach(0.3, fps()));
    EXPECT_EQ(laps, 3);
    // Exact again: each lap has to add its full 10, with no rounding left from the single steps.
    EXPECT_EQ(node->getPositionX(), 30.f);
}

TEST_P(ActionTiming, RepeatForeverKeepsItsPhase) {
    // 0.37 s fits no frame rate evenly, so every lap ends inside a frame.
    auto node = Box::create();
    scene_->addChild(node);
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.37f), CallFunc::create([&] { ++ticks; })})));
    auto spinner = Box::create();
    scene_->addChild(spinner);
    spinner->runAction(RepeatForever::create(RotateBy::create(0.37f, 36.f)));
    // Ten laps make 3.7 s, which is 111 frames at 30 fps. Laps that each began on a fresh frame
    // would take 12 frames apiece, 120 in all, and the tenth tick would come late.
    const int n = framesToReach(3.7, fps());
    frames(n - 1, dt());
    EXPECT_EQ(ticks, 9);
    frames(1, dt());
    EXPECT_EQ(ticks, 10);
    // The turns add up across laps, to about 360 degrees by now, in step with the elapsed time.
    EXPECT_NEAR(spinner->getRotation(), 36.f * (n * dt()) / 0.37f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ActionTiming, testing::Values(30, 60, 144), bftest::frameRateName);

// --- eases, sampled through a running action of one second

struct EaseCase {
    const char* name;
    // Puts the ease under test around a plain action. As a function it lets a case pass extra
    // arguments, such as a rate or a period.
    std::function<std::shared_ptr<ActionInterval>(std::shared_ptr<ActionInterval>)> wrap;
    float at;        // seconds into the one-second action
    float expected;  // eased progress, worked out by hand
};

class EaseSample : public bftest::StageTest, public testing::WithParamInterface<EaseCase> {};

TEST_P(EaseSample, GivesTheCurveValue) {
    const EaseCase& c = GetParam();
    auto node = Box::create();
    scene_->addChild(node);
    // Far from every expected value, so a callback that never ran cannot pass.
    float value = -100.f;
    node->runAction(c.wrap(ActionFloat::create(1.f, 0.f, 1.f, [&](float v) { value = v; })));
    // Sampling goes in steps of 0.01 s, so 0.25 becomes 25 steps. Rounding keeps a product just
    // below the whole number from losing a step.
    const int steps = static_cast<int>(std::lround(c.at * 100.f));
    frames(steps, 0.01f);
    EXPECT_NEAR(value, c.expected, 2e-4f) << c.name << " at " << c.at;
    // Two more seconds run far past the end. Curves that leave the range from 0 to 1 on their way
    // must also come to rest on exactly 1.
    frames(200, 0.01f);
    EXPECT_EQ(value, 1.f) << c.name << " must end on 1";
}

// Some of the values worked out: sine in at the middle is 1 - cos(45 degrees) = 0.2928932, and
// quadratic out is 0.5 * (2 - 0.5) = 0.75. In-out with rate 2 is 0.5 * 0.5^2 = 0.125 at a quarter
// and 1 - 0.125 = 0.875 at three quarters. Back out mirrors back in, so the two add up to 1 at the
// middle.
const EaseCase kEaseCases[] = {
    {"sine in", [](auto a) { return EaseSineIn::create(a); }, 0.5f, 0.2928932f},
    {"sine out", [](auto a) { return EaseSineOut::create(a); }, 0.5f, 0.7071068f},
    {"sine in-out", [](auto a) { return EaseSineInOut::create(a); }, 0.25f, 0.1464466f},
    {"sine in-out middle", [](auto a) { return EaseSineInOut::create(a); }, 0.5f, 0.5f},
    {"quadratic out", [](auto a) { return EaseQuadraticActionOut::create(a); }, 0.5f, 0.75f},
    {"back in dips below 0", [](auto a) { return EaseBackIn::create(a); }, 0.5f, -0.0876975f},
    {"back out overshoots 1", [](auto a) { return EaseBackOut::create(a); }, 0.5f, 1.0876975f},
    {"in-out rate 2 first half", [](auto a) { return EaseInOut::create(a, 2.f); }, 0.25f, 0.125f},
    {"in-out rate 2 second half", [](auto a) { return EaseInOut::create(a, 2.f); }, 0.75f, 0.875f},
    {"in-out rate 1.35", [](auto a) { return EaseInOut::create(a, 1.35f); }, 0.25f, 0.1961460f},
    {"elastic out period 0.3", [](auto a) { return EaseElasticOut::create(a, 0.3f); }, 0.5f, 1.015625f},
};

INSTANTIATE_TEST_SUITE_P(Curves, EaseSample, testing::ValuesIn(kEaseCases),
                         [](const testing::TestParamInfo<EaseCase>& info) {
                             std::string n = info.param.name;
                             // Test names may hold only letters, digits and underscores, so "sine
                             // in-out" becomes "sine_in_out". Case names must still differ after
                             // this change.
                             for (char& ch : n) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return n;
                         });

// --- actions and the node's life

class ActionLife : public bftest::StageTest {};

TEST_F(ActionLife, LaterStepsStartFromWhereTheNodeIsWhenReached) {
    auto node = Box::create();
    scene_->addChild(node);
    node->runAction(
        Sequence::create({Place::create(Vec2(50.f, 0.f)), MoveTo::create(0.1f, Vec2(100.f, 0.f))}));
    frames(5, 0.01f);
    // Place takes no time, so 0.05 s is half of the move from 50 to 100. Had the move noted its
    // start before Place ran, at 0, the node would be at 50 now.
    EXPECT_NEAR(node->getPositionX(), 75.f, 1e-3f);
}

TEST_F(ActionLife, MoveByKeepsMovesMadeByOthers) {
    auto node = Box::create();
    scene_->addChild(node);
    node->runAction(MoveBy::create(0.1f, Vec2(10.f, 0.f)));
    frames(5, 0.01f);
    node->setPositionY(40.f);  // someone else moves the node meanwhile
    frames(10, 0.01f);
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-4f);
    // The move has to add to the position it finds. Writing back its own start plus the offset
    // would reset y to 0.
    EXPECT_EQ(node->getPositionY(), 40.f);
}

TEST_F(ActionLife, AnActionThatRemovesItsOwnNodeEndsSafely) {
    auto node = Box::create();
    std::weak_ptr<Node> weak = node;
    // Used after the node is gone only to ask the manager for leftover entries; the weak pointer
    // tells whether the node still lives.
    Node* raw = node.get();
    bool after = false;
    scene_->addChild(node);
    node->runAction(Sequence::create(
        {DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { after = true; })}));
    // A second action on the same node, so the removal has to clear more than the sequence that is
    // running at that moment.
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    node.reset();  // the scene holds the only reference now
    frames(10, 0.01f);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_FALSE(after) << "removal with cleanup stops the rest of the sequence";
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActionsInTarget(raw), 0u);
}

TEST_F(ActionLife, CallbacksMayStopActionsAndRemoveOtherNodes) {
    auto a = Box::create("a");
    auto b = Box::create("b");
    scene_->addChild(a);
    scene_->addChild(b);
    bool afterStop = false;
    Node* rawA = a.get();
    Node* rawB = b.get();
    // Raw pointers keep the callback from owning the nodes. A captured shared pointer would hold b
    // for as long as the action exists and spoil the expiry check.
    a->runAction(Sequence::create({CallFunc::create([rawA, rawB] {
                                       // This stops the very sequence that is calling, and the
                                       // next line removes a node whose own action belongs to the
                                       // same update. The manager must cope with both while it
                                       // walks its entries.
                                       rawA->stopAllActions();
                                       rawB->removeFromParent();
                                   }),
                                   CallFunc::create([&] { afterStop = true; })}));
    b->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    std::weak_ptr<Node> weakB = b;
    b.reset();
    frames(3, 0.01f);
    EXPECT_FALSE(afterStop);
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionLife, ActionsAddedDuringTheUpdateStartNextFrame) {
    auto node = Box::create();
    scene_->addChild(node);
    // The inner move is added while the manager is updating and must not be stepped in that same
    // frame. x is therefore 0 after the first frame and 10 * 0.01 / 0.1 = 1 after the second.
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(0.1f, Vec2(10.f, 0.f))); }));
    director().mainLoop(0.01f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    director().mainLoop(0.01f);
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4f);
}

TEST_F(ActionLife, ActionsWaitWhileTheNodeIsOffStage) {
    auto node = Box::create();
    node->runAction(MoveBy::create(0.1f, Vec2(10.f, 0.f)));
    // Twice the length of the action passes without progress. Once the node is on stage, five
    // frames give half of the 10, so the waiting time is not made up for.
    frames(20, 0.01f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    scene_->addChild(node);
    frames(5, 0.01f);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4f);
}

TEST_F(ActionLife, ZeroLengthRepeatForeverRunsOncePerFrame) {
    auto node = Box::create();
    scene_->addChild(node);
    int calls = 0;
    // An action without length never uses up the time of a frame, so repeating until the time is
    // gone would not end. One lap per frame is the rule that stops it.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // The same holds for a sequence whose steps add up to zero. Nothing is counted here: the check
    // is that frames() returns at all.
    node->runAction(
        RepeatForever::create(Sequence::create({CallFunc::create([] {}), DelayTime::create(0.f)})));
    frames(10, 1.f / 60.f);
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionLife, TagsFindAndStopActions) {
    auto node = Box::create();
    scene_->addChild(node);
    auto move = MoveBy::create(1.f, Vec2(10.f, 0.f));
    move->setTag(7);
    node->runAction(move);
    node->runAction(FadeOut::create(1.f));
    EXPECT_EQ(node->getActionByTag(7), move.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // Half of the one-second fade. The move was stopped before its first frame, so x must not have
    // changed at all.
    frames(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 0.f);
    EXPECT_LT(node->getOpacity(), 255);
}

TEST_F(ActionLife, ADeadNodeLeavesNoEntriesBehind) {
    auto node = Box::create();
    Node* raw = node.get();
    node->runAction(MoveBy::create(1.f, Vec2(1.f, 0.f)));
    node->schedule([](float) {}, 0.1f, "tick");
    node->scheduleUpdate();
    // The test lets go of its reference here. What the node registered with the action manager and
    // the scheduler has to go with it, or both would keep entries under a dead address.
    node.reset();
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActionsInTarget(raw), 0u);
    EXPECT_FALSE(director().getScheduler().isScheduled("tick", raw));
}

TEST_F(ActionLife, ClonesRunIndependently) {
    auto a = Box::create();
    auto b = Box::create();
    scene_->addChild(a);
    scene_->addChild(b);
    auto seq = Sequence::create({MoveBy::create(0.1f, Vec2(10.f, 0.f)), ScaleTo::create(0.1f, 2.f)});
    a->runAction(seq);
    // An action keeps its progress and its target in itself, so one sequence cannot serve two
    // nodes. The copy is taken after the original was started and must still run from its
    // beginning.
    b->runAction(seq->clone());
    frames(30, 0.01f);
    for (Node* n : {a.get(), b.get()}) {
        EXPECT_EQ(n->getPositionX(), 10.f);
        EXPECT_EQ(n->getScale(), 2.f);
    }
}

}  // namespace
