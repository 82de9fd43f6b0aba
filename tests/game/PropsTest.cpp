// Props: the drop waits of the level's rules, the life drop and its cap,
// catching and missing, each effect, the start props and the stock buttons.
#include <chipmunk/chipmunk.h>

#include <cmath>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace {

using test::Brick;
using test::LevelJson;

constexpr double kPi = 3.14159265358979323846;

// Nine by nine: destructible bricks on row 0 under a grey floor on row 1.
// A ball moved above the floor flies for as long as the test likes, and a
// prop from row 0 falls straight onto the paddle (column 4) or past it.
std::string SealedLevel(const std::vector<std::string>& propTimes = {}) {
    std::vector<std::string> items;
    for (int c = 0; c < 9; ++c) items.push_back(Brick(c, 0));
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    return LevelJson(9, 9, items, propTimes);
}

// Takes the width from the box around the body's first shape, so it is the true width only while
// the body is not turned. Chipmunk hands out the box it last stored, so a resized or moved shape
// must have been updated before this is read. A body without a shape gives 0.
float ShapeWidth(cpBody* body) {
    cpShape* s = GamePlayTest::FirstShape(body);
    if (!s) return 0.f;
    const cpBB bb = cpShapeGetBB(s);
    return static_cast<float>(bb.r - bb.l);
}

// Sets nothing but nType, so the item can be handed straight to TriggerProp and an effect tested
// without a drop, a fall or a catch.
GamePlayTest::ItemPtr Prop(eItemType kind) {
    auto item = std::make_shared<GamePlayTest::tagItem>();
    item->nType = kind;
    return item;
}

}  // namespace

class PropsTest : public GameFixture {
protected:
    void Launch() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on after
        // it.
        ASSERT_TRUE(driver->launched());
    }
    /// Launches and moves the ball above the grey floor.
    void LaunchSealed() {
        Launch();
        // (0.6, 0.8) has length 1, so the ball flies at exactly 420. Other tests compare speeds
        // with this number.
        driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    }
    /// Index in vBrick of the row-0 brick of column col.
    size_t BrickAt(int col) const {
        // The index holds only until bricks are next removed, so DestroyBrick looks it up afresh
        // each time. A column without a row-0 brick gives bricks.size(), which is no valid index:
        // destroy each column once at most.
        const auto& bricks = driver->game()->GetData().vBrick;
        for (size_t i = 0; i < bricks.size(); ++i)
            if (bricks[i]->nRow == 0 && bricks[i]->nCol == col) return i;
        return bricks.size();
    }
    /// Destroys the row-0 brick of column col and lets the removal pass run.
    void DestroyBrick(int col) {
        driver->killBrick(BrickAt(col));
        driver->step(3);
    }
    /// A far-left spot, below the grid and clear of the paddle.
    pf::Vec2 AsideOfPaddle() const { return pf::Vec2(120.f, driver->launchPoint().y + 150.f); }
    void SetStock(eItemType kind, int n) {
        DataManager& dm = *DataManager::GetInstance();
        // The manager's UpdatePropCt takes a change, not a total. With 5 in stock and n = 1 this
        // passes -4, so the result is n whatever the count was before.
        dm.UpdatePropCt(kind, n - dm.GetPropCt(kind));
        Game().UpdatePropCt();
    }
    // Counts by sound file, so two types that share a file would be counted together. The number
    // is a running total; a test that may have heard the sound earlier must compare before and
    // after.
    int Played(eAudioType type) {
        return driver->timesPlayed(AudioManager::GetInstance().GetAudioFile(type));
    }
};

// --- When props drop ----------------------------------------------------------

struct WaitCase {
    const char* name;
    // Each rule reads "losses,shortest wait,longest wait": "0,2,4" means a wait of two to four
    // seconds at no losses.
    std::vector<std::string> rules;
    int loseCount;
    float lo, hi;  // the drawn wait lies in [lo, hi]
};

class PropWaitFromRules : public PropsTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(PropWaitFromRules, TheLevelsLoseCountPicksTheRule) {
    const WaitCase& c = GetParam();
    Boot(SealedLevel(c.rules));
    // Must come before CreateProp, which picks the rule by this count when it draws the wait.
    DataManager::GetInstance()->SetLoseCt(c.loseCount);
    LaunchSealed();
    // Right after the launch no wait has passed: the call only draws the wait.
    Game().CreateProp(AsideOfPaddle());
    EXPECT_TRUE(Data().vProp.empty());
    // An undrawn wait is negative, so the lower bound also proves that one was drawn. Where lo
    // equals hi, the two checks together ask for that exact value.
    EXPECT_GE(Data().fPropWait, c.lo);
    EXPECT_LE(Data().fPropWait, c.hi);
}

// The rule with the nearest lose count wins. With rules for 0 and 3 losses, one loss is 1 away
// from the first and 2 from the second, so the wait is 5; two losses give 2. One loss between
// rules for 0 and 2 is a tie, and the rule for 2 wins in either list order. A count beyond the
// last rule uses that rule.
INSTANTIATE_TEST_SUITE_P(Props, PropWaitFromRules,
                         testing::Values(WaitCase{"NoRulesOneToFour", {}, 0, 1.f, 4.f},
                                         WaitCase{"ExactRule", {"0,5,5", "3,2,2"}, 3, 2.f, 2.f},
                                         WaitCase{"FirstOfTwoExactRules", {"1,6,6", "1,8,8"}, 1, 6.f, 6.f},
                                         WaitCase{"NearerRuleBelow", {"0,5,5", "3,2,2"}, 1, 5.f, 5.f},
                                         WaitCase{"NearerRuleAbove", {"0,5,5", "3,2,2"}, 2, 2.f, 2.f},
                                         WaitCase{"TieGoesToMoreLosses", {"0,7,7", "2,9,9"}, 1, 9.f, 9.f},
                                         WaitCase{"TieInOtherOrder", {"2,9,9", "0,7,7"}, 1, 9.f, 9.f},
                                         WaitCase{"BeyondAllRules", {"0,7,7", "2,9,9"}, 10, 9.f, 9.f},
                                         WaitCase{"RangeOfTheRule", {"0,2,4"}, 0, 2.f, 4.f}),
                         [](const testing::TestParamInfo<WaitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PropsTest, BricksDestroyedDuringTheWaitDropNothing) {
    Boot(SealedLevel({"0,2,2"}));
    LaunchSealed();
    driver->run(1.f);
    DestroyBrick(0);
    EXPECT_TRUE(Data().vProp.empty()) << "one second of a two-second wait";
    // Together with the first second this makes at least 2.1 seconds since the launch, just past
    // the rule's two. The brick destroyed earlier is not made up for: a single prop appears.
    driver->run(1.1f);
    DestroyBrick(1);
    ASSERT_EQ(Data().vProp.size(), 1u) << "the wait has passed";
    EXPECT_LT(Data().fPropWait, 0.f) << "the next drop draws a new wait";
    DestroyBrick(2);
    EXPECT_EQ(Data().vProp.size(), 1u) << "the wait counts again from the drop";

    // The falling prop as the physics field sees it.
    const auto& prop = Data().vProp.front();
    ASSERT_NE(prop->pBody, nullptr);
    cpShape* shape = GamePlayTest::FirstShape(prop->pBody);
    ASSERT_NE(shape, nullptr);
    // In Chipmunk two shapes touch only if each one's categories share a bit with the other's
    // mask. 0x0C accepts categories 0x04 and 0x08 alone, so props (0x10) pass through each other
    // and through fire balls (0x40).
    EXPECT_EQ(cpShapeGetFilter(shape).categories, 0x10u);
    EXPECT_EQ(cpShapeGetFilter(shape).mask, 0x0Cu);
    EXPECT_EQ(cpShapeGetCollisionType(shape), static_cast<cpCollisionType>(prop->nType));
    // A radius of 16 makes the body 32 units across, against a picture of at least 50.
    EXPECT_DOUBLE_EQ(cpCircleShapeGetRadius(shape), 16.0);
    // The picture is larger than the body, so the kind can be told at a glance.
    EXPECT_GE(prop->pNode->getContentSize().width, 50.f);
    // prop is a reference into vProp, so nothing may be added to or removed from that list during
    // the run: no brick may break and the prop must still be in the air.
    const float y = prop->pNode->getPositionY();
    driver->run(0.5f);
    EXPECT_NEAR(prop->pNode->getPositionY(), y - 50.f, 2.f) << "falls 100 units a second";
}

struct LifeDropCase {
    const char* name;
    int lives;
    // Becomes nLifeDropTm, counted back from now. 30 is the first value that allows another life;
    // 29 is still too soon.
    int secondsSinceLifeDrop;
    // A life prop is already on its way down. It counts towards the cap of two as if it were
    // caught.
    bool lifeFalling;
    bool infinite;
    bool dropsLife;
};

class LifeDrop : public PropsTest, public testing::WithParamInterface<LifeDropCase> {};

TEST_P(LifeDrop, OnlyBelowTheCapAndNotTwiceInThirtySeconds) {
    const LifeDropCase& c = GetParam();
    Boot(SealedLevel());
    LaunchSealed();
    GamePlayTest::tagData& d = Data();
    // Read once and used for every time below. The last check expects the drop to record this same
    // value, so the clock must not move on during the test.
    const int64_t now = DataManager::GetTimestamps();
    d.nLives = c.lives;
    d.bInfiniteLife = c.infinite;
    d.nLifeDropTm = now - c.secondsSinceLifeDrop;
    // Both times are first set far back so that CreateProp yields a life. The case's own time is
    // then put back; otherwise the 30-second rule would block the next life and hide whether the
    // falling one counts.
    if (c.lifeFalling) {
        d.nLives = c.lives;
        d.nLifeDropTm = now - 100;
        d.nPropDropTm = now - 100;
        Game().CreateProp(AsideOfPaddle());
        ASSERT_EQ(d.vProp.size(), 1u);
        ASSERT_EQ(d.vProp.back()->nType, ITEM_PROP_LIFE);
        d.nLifeDropTm = now - c.secondsSinceLifeDrop;
    }
    // Many drops, so a wrongly allowed life would show among them.
    for (int i = 0; i < 12; ++i) {
        // Each drop restarts the wait, so the time is set back before every call. 100 seconds
        // exceeds the longest default wait of four, so each call can drop.
        d.nPropDropTm = now - 100;
        Game().CreateProp(AsideOfPaddle());
    }
    int lifeDrops = 0;
    // New props go to the back of vProp, so index 0 is the life made during the setup and is left
    // out of the count.
    for (size_t i = c.lifeFalling ? 1 : 0; i < d.vProp.size(); ++i)
        if (d.vProp[i]->nType == ITEM_PROP_LIFE) ++lifeDrops;
    // With no life left, the first drop raises lives in hand and falling to one, still under the
    // cap. There the 30-second rule alone holds back a second life.
    EXPECT_EQ(lifeDrops, c.dropsLife ? 1 : 0) << "a life at most once in 30 s";
    if (c.dropsLife) {
        EXPECT_EQ(d.vProp.front()->nType, ITEM_PROP_LIFE) << "the first drop is the life";
        EXPECT_EQ(d.nLifeDropTm, now);
    }
}

INSTANTIATE_TEST_SUITE_P(Props, LifeDrop,
                         testing::Values(LifeDropCase{"TwoLivesAtTheStart", 2, 100, false, false, false},
                                         LifeDropCase{"OneLifeAfterThirtySeconds", 1, 30, false, false, true},
                                         LifeDropCase{"OneLifeTooSoon", 1, 29, false, false, false},
                                         LifeDropCase{"NoLifeLeft", 0, 100, false, false, true},
                                         LifeDropCase{"OneFallingCountsAsInHand", 1, 100, true, false, false},
                                         LifeDropCase{"InfiniteLives", 0, 100, false, true, false}),
                         [](const testing::TestParamInfo<LifeDropCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PropsTest, ProtectIsNotOfferedWhileTheBorderIsUp) {
    Boot(SealedLevel());
    LaunchSealed();
    Game().TriggerProp(Prop(ITEM_PROP_PROTECT));
    const int64_t now = DataManager::GetTimestamps();
    // Forty drops, because a single one could be another kind without showing that this kind is
    // barred.
    for (int i = 0; i < 40; ++i) {
        Data().nPropDropTm = now - 100;
        Game().CreateProp(AsideOfPaddle());
    }
    for (const auto& prop : Data().vProp) EXPECT_NE(prop->nType, ITEM_PROP_PROTECT);
}

// --- Catching ---------------------------------------------------------------------

struct CatchCase {
    const char* name;
    int column;
    bool caught;
};

class CatchOrMiss : public PropsTest, public testing::WithParamInterface<CatchCase> {};

TEST_P(CatchOrMiss, OnlyACaughtPropActs) {
    const CatchCase& c = GetParam();
    Boot(SealedLevel());
    LaunchSealed();
    // One life in hand and a long flight: the next drop is a life.
    Data().nLives = 1;
    // 31 seconds clears both the 30-second gap between lives and the default wait of at most four.
    // The sealed ball cannot be lost meanwhile.
    driver->run(31.f);
    const int soundsBefore = Played(AUDIO_LIFE_ADD);
    DestroyBrick(c.column);
    ASSERT_EQ(Data().vProp.size(), 1u);
    ASSERT_EQ(Data().vProp.front()->nType, ITEM_PROP_LIFE);
    // At 100 units a second this is 500 units of fall, enough to reach the paddle or pass it.
    driver->run(5.f);
    EXPECT_TRUE(Data().vProp.empty()) << "caught or lost, the prop is gone";
    EXPECT_EQ(Data().nLives, c.caught ? 2 : 1);
    EXPECT_EQ(Played(AUDIO_LIFE_ADD) - soundsBefore, c.caught ? 1 : 0);
    EXPECT_FALSE(driver->lost());
}

INSTANTIATE_TEST_SUITE_P(Props, CatchOrMiss,
                         testing::Values(CatchCase{"OnThePaddle", 4, true},
                                         CatchCase{"PastThePaddle", 0, false}),
                         [](const testing::TestParamInfo<CatchCase>& info) {
                             return std::string(info.param.name);
                         });

// --- Effects ----------------------------------------------------------------------

struct SplitCase {
    const char* name;
    int balls;
    int after;
};

class SplitBalls : public PropsTest, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitBalls, EveryBallSendsThreeUpToTheCap) {
    const SplitCase& c = GetParam();
    Boot(SealedLevel());
    LaunchSealed();
    // Starts at 1 because the launched ball is the first one.
    for (int i = 1; i < c.balls; ++i) driver->addBall(Data().vCellPos[5][2], pf::Vec2(-0.6f, 0.8f) * 420.f);
    ASSERT_EQ(Data().vBall.size(), static_cast<size_t>(c.balls));
    const int sounds = Played(AUDIO_PROP_ADD);
    Game().TriggerProp(Prop(ITEM_PROP_SPLIT));
    EXPECT_EQ(Data().vBall.size(), static_cast<size_t>(c.after));
    EXPECT_EQ(Played(AUDIO_PROP_ADD) - sounds, 1);
    // A split changes direction only; old and new balls all keep the speed of 420.
    for (const auto& b : driver->balls()) EXPECT_NEAR(b.velocity.length(), 420.f, 0.5f);
}

// The cap of 800 is checked before each ball splits, not for each new ball, so the total can end
// slightly above it. From 300, 166 splits give 798, one more gives 801, and the rest are refused.
// From 200, all split and reach 800 exactly.
INSTANTIATE_TEST_SUITE_P(Props, SplitBalls,
                         testing::Values(SplitCase{"One", 1, 4}, SplitCase{"Three", 3, 12},
                                         SplitCase{"ExactlyToTheCap", 200, 800},
                                         SplitCase{"StopsPastTheCap", 300, 801}),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PropsTest, SplitSendsLeftBackAndRightOfEachLiveBall) {
    Boot(SealedLevel());
    LaunchSealed();
    driver->addBall(Data().vCellPos[5][2], pf::Vec2(-0.6f, 0.8f) * 420.f);
    Data().vBall.back()->bDead = true;  // lost, not yet removed: it does not split
    const pf::Vec2 from = Data().vBall.front()->pNode->getPosition();
    Game().TriggerProp(Prop(ITEM_PROP_SPLIT));
    // Two balls plus three from the live one; the dead ball is still in the list.
    ASSERT_EQ(Data().vBall.size(), 5u);

    const double theta = std::atan2(0.8, 0.6);
    int inWindow[3] = {0, 0, 0};
    for (const auto& b : driver->balls()) {
        // Leaves out the dead ball and the original, which keeps its velocity, so only the three
        // new balls are sorted below.
        if (b.dead || (b.velocity - pf::Vec2(0.6f, 0.8f) * 420.f).length() < 1.f) continue;
        EXPECT_NEAR(b.position.distance(from), 0.f, 1.f) << "split balls start at the ball";
        double rel = std::atan2(b.velocity.y, b.velocity.x) - theta;
        // The difference of two angles can be negative and fmod keeps the sign, so 4 pi is added
        // first. The result lies in 0 to 2 pi, counted counterclockwise from the original
        // direction.
        rel = std::fmod(rel + 4 * kPi, 2 * kPi);
        // The windows are centred on 90, 180 and 270 degrees and reach 30 degrees each way, so
        // they cannot overlap. A ball turned by 100 degrees falls in the first. The 1e-4 covers
        // float rounding at the edges.
        for (int k = 0; k < 3; ++k)
            if (std::fabs(rel - (k + 1) * kPi / 2) <= kPi / 6 + 1e-4) ++inWindow[k];
    }
    EXPECT_EQ(inWindow[0], 1) << "one to the left";
    EXPECT_EQ(inWindow[1], 1) << "one back";
    EXPECT_EQ(inWindow[2], 1) << "one to the right";
}

TEST_F(PropsTest, ThreeBallsLeaveThePaddleUpAndToEachSide) {
    Boot(SealedLevel());
    LaunchSealed();
    // Drags the paddle 50 units left, so that balls starting at the paddle can be told from balls
    // starting at the launch point.
    driver->touchDown(driver->launchPoint() - pf::Vec2(0.f, 60.f));
    driver->touchMove(driver->launchPoint() - pf::Vec2(50.f, 60.f));
    driver->touchUp(driver->launchPoint() - pf::Vec2(50.f, 60.f));
    const float paddleX = driver->paddle().x;
    ASSERT_NE(paddleX, driver->launchPoint().x) << "the paddle was dragged aside";
    Game().TriggerProp(Prop(ITEM_PROP_ADD3));
    ASSERT_EQ(Data().vBall.size(), 4u);
    const auto balls = driver->balls();
    const pf::Vec2 dirs[3] = {pf::Vec2(1.f, 1.f).getNormalized(), pf::Vec2(0.f, 1.f),
                              pf::Vec2(-1.f, 1.f).getNormalized()};
    for (int k = 0; k < 3; ++k) {
        // Index 0 is the ball already in flight. The new ones follow in the order of dirs: up
        // right, straight up, up left.
        const test::BallView& b = balls[static_cast<size_t>(k + 1)];
        EXPECT_NEAR(b.position.x, paddleX, 0.5f);
        EXPECT_NEAR(b.position.y, Data().v2BallRest.y, 0.5f);
        EXPECT_NEAR((b.velocity - dirs[k] * 420.f).length(), 0.f, 0.5f) << "ball " << k;
    }
}

TEST_F(PropsTest, LifePropAddsALifeUnlessLivesAreInfinite) {
    Boot(SealedLevel());
    LaunchSealed();
    const int lives = Data().nLives;
    Game().TriggerProp(Prop(ITEM_PROP_LIFE));
    EXPECT_EQ(Data().nLives, lives + 1);
    Data().bInfiniteLife = true;
    Game().TriggerProp(Prop(ITEM_PROP_LIFE));
    EXPECT_EQ(Data().nLives, lives + 1);
    // An absolute count, so no life sound may have played earlier in this test.
    EXPECT_EQ(Played(AUDIO_LIFE_ADD), 2) << "the sound plays either way";
}

class ProtectBorder : public PropsTest {
protected:
    pf::PhysicsSprite& Border() { return *Data().pProtect; }
    /// A new ball left of the paddle, heading down past it.
    size_t DropBallBesidePaddle() {
        driver->addBall(pf::Vec2(120.f, driver->launchPoint().y + 10.f),
                        pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
        // This index goes stale once dead balls are removed, so the tests copy the pointer right
        // after the call.
        return Data().vBall.size() - 1;
    }
};

TEST_F(ProtectBorder, ReflectsABallShrinksAndGoesAway) {
    Boot(SealedLevel());
    LaunchSealed();
    Game().TriggerProp(Prop(ITEM_PROP_PROTECT));
    driver->step(1);
    ASSERT_TRUE(Border().isVisible());
    EXPECT_NEAR(Border().getPositionY(), driver->launchPoint().y - 16.f, 0.01f);
    EXPECT_NEAR(ShapeWidth(Border().getBody()), 720.f, 0.5f);

    const size_t i = DropBallBesidePaddle();
    auto ball = Data().vBall[i];
    driver->run(0.3f);
    ASSERT_FALSE(ball->bDead) << "the border saves the ball";
    ASSERT_NE(ball->pBody, nullptr);
    EXPECT_GT(cpBodyGetVelocity(ball->pBody).y, 0.) << "and sends it back up";

    // The border keeps full width for three seconds, then shrinks for five. At 5.5 seconds half
    // the shrink is done: 360 of 720. The 0.3 seconds already run are taken off.
    driver->run(3.f + 2.5f - 0.3f);
    EXPECT_NEAR(ShapeWidth(Border().getBody()), 360.f, 15.f) << "halfway through the shrink";

    driver->run(3.f);
    EXPECT_FALSE(Border().isVisible());
    // Being hidden would not stop its shape from colliding, so the border must also be moved far
    // below the field.
    EXPECT_LT(Border().getPositionY(), -9999.f);
    const size_t j = DropBallBesidePaddle();
    auto lost = Data().vBall[j];
    driver->run(0.3f);
    // By now the ball is either marked dead or already stripped of its body; both mean it was
    // lost.
    EXPECT_TRUE(lost->bDead || !lost->pBody) << "with the border gone the ball is lost";
}

TEST_F(ProtectBorder, ASecondCatchRestoresFullWidthAndRestartsTheTime) {
    Boot(SealedLevel());
    LaunchSealed();
    Game().TriggerProp(Prop(ITEM_PROP_PROTECT));
    driver->run(5.5f);
    ASSERT_LT(ShapeWidth(Border().getBody()), 500.f);
    Game().TriggerProp(Prop(ITEM_PROP_PROTECT));
    driver->step(1);
    EXPECT_FLOAT_EQ(Border().getScaleX(), 1.f);
    EXPECT_NEAR(ShapeWidth(Border().getBody()), 720.f, 0.5f);
    // 12.5 seconds after the first catch but only seven after the second, so the border is still
    // up only if the time was restarted. The next 1.5 seconds pass the eighth.
    driver->run(7.f);
    EXPECT_TRUE(Border().isVisible()) << "eight seconds from the second catch, not the first";
    driver->run(1.5f);
    EXPECT_FALSE(Border().isVisible());
}

// --- Start props ------------------------------------------------------------------

TEST_F(PropsTest, FireBallActsOnceAndTheWidePaddleStays) {
    Boot(SealedLevel());
    // GetStartProps returns a reference, so this replaces the whole list. UpdateStartProps then
    // applies it and takes out the props that act once.
    Game().GetStartProps() = {ITEM_PROP_FIRE_BALL, ITEM_PROP_CONTROL_ADD};
    Game().UpdateStartProps();
    EXPECT_EQ(Game().GetStartProps(), std::vector<eItemType>{ITEM_PROP_CONTROL_ADD});

    const auto& ball = Data().vBall.front();
    EXPECT_EQ(ball->nType, ITEM_FIRE_BALL);
    cpShape* shape = GamePlayTest::FirstShape(ball->pBody);
    EXPECT_EQ(cpShapeGetCollisionType(shape), static_cast<cpCollisionType>(ITEM_FIRE_BALL));
    EXPECT_EQ(cpShapeGetFilter(shape).categories, 0x40u);
    // 0xAE leaves out 0x10 and 0x40, so a fire ball passes through falling props and other fire
    // balls.
    EXPECT_EQ(cpShapeGetFilter(shape).mask, 0xAEu);
    // The flames sit on the ball: their emitter is at the ball's centre on screen.
    const pf::Node* fire = nullptr;
    for (const auto& child : ball->pNode->getChildren())
        if (dynamic_cast<const pf::ParticleSystem*>(child.get())) fire = child.get();
    ASSERT_NE(fire, nullptr);
    const pf::Size box = ball->pNode->getContentSize();
    const pf::Vec2 centre = ball->pNode->convertToWorldSpace(pf::Vec2(0.5f * box.width, 0.5f * box.height));
    // A node's position is given in its parent's coordinates, so the emitter's must be converted
    // through the parent. The ball's centre above is in the ball's own coordinates and goes
    // through the ball.
    const pf::Vec2 flames = fire->getParent()->convertToWorldSpace(fire->getPosition());
    EXPECT_NEAR(flames.x, centre.x, 0.5f);
    EXPECT_NEAR(flames.y, centre.y, 0.5f);

    EXPECT_EQ(Data().pControl->getContentSize().width, 150.f);
    EXPECT_NEAR(ShapeWidth(Data().pControl->getBody()), 150.f, 0.5f);
}

struct LifeRule {
    const char* name;
    bool infinite;
};

class InfiniteLife : public PropsTest, public testing::WithParamInterface<LifeRule> {};

TEST_P(InfiniteLife, KeepsTheRoundFromBeingLost) {
    const bool infinite = GetParam().infinite;
    // The two bricks sit in the top corners, away from a ball sent downwards, so the level is not
    // won while balls are being lost.
    Boot(LevelJson(9, 9, {Brick(0, 8), Brick(8, 8)}));
    if (infinite) {
        Game().GetStartProps() = {ITEM_PROP_INFINITE_LIFE};
        Game().UpdateStartProps();
    }
    const int lives = Data().nLives;
    // Four rounds must be enough to use up the counted lives; a larger starting number needs more
    // rounds here.
    for (int round = 0; round < 4 && !driver->lost(); ++round) {
        Launch();
        driver->placeBall(0, pf::Vec2(120.f, Data().v2Launch.y - 30.f),
                          pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
        // Within these steps the ball must be lost and the next one made ready, or the Launch of
        // the next round fails.
        driver->step(4);
    }
    EXPECT_EQ(driver->lost(), !infinite);
    if (infinite) {
        EXPECT_EQ(Data().nLives, lives);
        pf::Node* mark = driver->find("Top/Heart/InfiniteLife");
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Props, InfiniteLife,
                         testing::Values(LifeRule{"Infinite", true}, LifeRule{"Counted", false}),
                         [](const testing::TestParamInfo<LifeRule>& info) {
                             return std::string(info.param.name);
                         });

// --- Stock buttons ------------------------------------------------------------------

struct ButtonCase {
    const char* name;
    const char* button;
    eItemType kind;
    int stock;
    bool launched;
    int stockAfter;
    int ballsAfter;  // from one ball in play
};

class StockButton : public PropsTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(StockButton, SpendsStockAndRefusesAtZero) {
    const ButtonCase& c = GetParam();
    Boot(SealedLevel());
    SetStock(c.kind, c.stock);
    if (c.launched) LaunchSealed();
    ASSERT_TRUE(driver->tap(c.button));
    DataManager& dm = *DataManager::GetInstance();
    EXPECT_EQ(dm.GetPropCt(c.kind), c.stockAfter);
    EXPECT_EQ(Data().vBall.size(), static_cast<size_t>(c.ballsAfter));

    pf::Node* add = driver->find(std::string(c.button) + "/Add");
    auto* text = dynamic_cast<pf::Text*>(driver->find(std::string(c.button) + "/Text"));
    ASSERT_NE(add, nullptr);
    // The cast also gives null if the node is not a Text, so this covers a wrong type as well as a
    // missing node.
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(add->isVisible(), c.stockAfter < 1) << "the buy badge shows only without stock";
    EXPECT_EQ(text->isVisible(), c.stockAfter >= 1);
    if (c.stockAfter >= 1) {
        // The sign is the multiplication sign, not the letter x, and the strings are compared byte
        // by byte.
        EXPECT_EQ(text->getString(), "×" + std::to_string(c.stockAfter));
    }
}

// In flight both kinds turn one ball into four: three added, or one split. While the ball waits,
// stock drops from 3 to 2 at once but the count stays at one. Without stock, neither number
// changes.
INSTANTIATE_TEST_SUITE_P(
    Props, StockButton,
    testing::Values(ButtonCase{"Add3InFlight", "BtnAdd3", ITEM_PROP_ADD3, 3, true, 2, 4},
                    ButtonCase{"Split3InFlight", "BtnSplit3", ITEM_PROP_SPLIT, 1, true, 0, 4},
                    // Used at once, it acts when the waiting ball is launched.
                    ButtonCase{"Add3WhileWaiting", "BtnAdd3", ITEM_PROP_ADD3, 3, false, 2, 1},
                    ButtonCase{"Add3WithoutStock", "BtnAdd3", ITEM_PROP_ADD3, 0, true, 0, 1},
                    ButtonCase{"Split3WithoutStock", "BtnSplit3", ITEM_PROP_SPLIT, 0, true, 0, 1}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(PropsTest, BoughtInFlightOneIsUsedAtOnce) {
    Boot(SealedLevel());
    SetStock(ITEM_PROP_SPLIT, 0);
    LaunchSealed();
    Data().bPause = true;  // as the buy dialog leaves it
    // The dialog credits the pack of three, then reports 73.
    DataManager::GetInstance()->UpdatePropCt(ITEM_PROP_SPLIT, 3);
    // The callback does not credit the pack; it spends one of the three at once, leaving 2, and
    // the single ball becomes four.
    Game().BuyPropCallBack(73, ITEM_PROP_SPLIT);
    EXPECT_FALSE(Data().bPause);
    EXPECT_EQ(DataManager::GetInstance()->GetPropCt(ITEM_PROP_SPLIT), 2);
    EXPECT_EQ(Data().vBall.size(), 4u);
    EXPECT_EQ(dynamic_cast<pf::Text*>(driver->find("BtnSplit3/Text"))->getString(), "×2");

    Data().bPause = true;
    // Two are still in stock, so this shows that closing the dialog ends the pause without using
    // one up.
    Game().BuyPropCallBack(72, ITEM_PROP_SPLIT);
    EXPECT_FALSE(Data().bPause);
    EXPECT_EQ(DataManager::GetInstance()->GetPropCt(ITEM_PROP_SPLIT), 2) << "closed without buying";
}
