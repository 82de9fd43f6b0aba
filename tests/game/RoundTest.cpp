// The course of a round: the time bar and the stars of a win, lives and the
// lose path, the skip button, and the once-only level-start events.
#include <fstream>

#include "data/DataManager.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/game/GameFixture.h"

namespace {

using test::Brick;
using test::LevelJson;

// Nine by nine: one destructible brick on row 0 under a grey floor on row 1.
// A ball moved above the floor flies for as long as the test likes and never
// reaches that brick; the test ends the round by destroying it.
std::string SealedLevel(int extraGrey = 0) {
    std::vector<std::string> items = {Brick(0, 0)};
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    for (int i = 0; i < extraGrey; ++i) items.push_back(Brick(i, 8, ITEM_GRAY_BRICK));
    return LevelJson(9, 9, items);
}

// Open above the paddle: a ball sent down is lost at once.
std::string OpenLevel() {
    return LevelJson(9, 9, {Brick(0, 8), Brick(8, 8)});
}

}  // namespace

class RoundTest : public GameFixture {
protected:
    void Launch() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
    }
    /// Launches and moves the ball above the grey floor of SealedLevel.
    void LaunchSealed() {
        Launch();
        driver->placeBall(0, Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    }
    /// Sends ball i into the bottom.
    void LoseBall(size_t i = 0) {
        // Well left of the paddle, already touching the bottom.
        driver->placeBall(i, pf::Vec2(120.f, Data().v2Launch.y - 30.f),
                          pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
        driver->step(4);
    }
    bool HeartFull(int k) {
        pf::Node* active = driver->find("Top/Heart/" + std::to_string(k) + "/Active");
        return active && active->isVisible();
    }
};

struct StarCase {
    float waitSeconds;  // with the ball on the paddle, before the launch
    float flightSeconds;
    int stars;
};

class StarsFromFlightTime : public RoundTest, public testing::WithParamInterface<StarCase> {};

TEST_P(StarsFromFlightTime, TheTimeBarSetsTheStarsOfTheWin) {
    const StarCase& c = GetParam();
    Boot(SealedLevel());
    DataManager::GetInstance()->SetLoseCt(3);
    driver->run(c.waitSeconds);
    EXPECT_FLOAT_EQ(driver->timeBar(), 100.f) << "waiting on the paddle does not drain the bar";
    LaunchSealed();
    driver->run(c.flightSeconds);
    // Half a percent per second of flight, never down to 0.
    EXPECT_NEAR(driver->timeBar(), std::max(100.f - 0.5f * c.flightSeconds, 0.05f), 0.1f);
    EXPECT_GT(driver->timeBar(), 0.f);
    EXPECT_EQ(driver->litStars(), c.stars);
    EXPECT_FALSE(driver->won());

    driver->killBrick(0);
    driver->step(3);
    ASSERT_TRUE(driver->won());
    EXPECT_EQ(DataManager::GetInstance()->GetLevelStars(), c.stars);
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), 0) << "a win starts the lose count again";
}

// Three stars above 70 % (60 s of flight), two above 35 % (130 s), else one.
INSTANTIATE_TEST_SUITE_P(Flights, StarsFromFlightTime,
                         testing::Values(StarCase{0.f, 1.f, 3}, StarCase{0.f, 59.5f, 3},
                                         StarCase{0.f, 60.5f, 2}, StarCase{0.f, 129.5f, 2},
                                         StarCase{0.f, 130.5f, 1}, StarCase{0.f, 300.f, 1},
                                         StarCase{100.f, 59.5f, 3}));

TEST_F(RoundTest, WinIsFinal) {
    Boot(SealedLevel());
    LaunchSealed();
    driver->run(2.f);
    driver->killBrick(0);
    driver->step(3);
    ASSERT_TRUE(driver->won());
    const float bar = driver->timeBar();
    const pf::Vec2 paddle = driver->paddle();
    // Touches are ignored, the bar stops, the balls fly on.
    driver->touchDown(driver->launchPoint() - pf::Vec2(0.f, 40.f));
    driver->touchMove(driver->launchPoint() - pf::Vec2(100.f, 40.f));
    driver->touchUp(driver->launchPoint() - pf::Vec2(100.f, 40.f));
    const pf::Vec2 ball = driver->balls().front().position;
    driver->run(5.f);
    EXPECT_EQ(driver->paddle(), paddle);
    EXPECT_FLOAT_EQ(driver->timeBar(), bar);
    EXPECT_NE(driver->balls().front().position, ball);
    EXPECT_TRUE(driver->won());
    EXPECT_FALSE(driver->lost());
}

TEST_F(RoundTest, GreyBricksDoNotCountForTheWin) {
    Boot(LevelJson(9, 9, {Brick(0, 8), Brick(4, 4, ITEM_GRAY_BRICK), Brick(8, 8, ITEM_GRAY_BRICK)}));
    Launch();
    driver->killBrick(0);
    driver->step(3);
    EXPECT_TRUE(driver->won());
    EXPECT_EQ(driver->bricks().size(), 2u) << "the grey bricks stay";
}

TEST_F(RoundTest, EachLastBallLostCostsALifeUntilTheRoundIsLost) {
    Boot(OpenLevel());
    const int loseCt = DataManager::GetInstance()->GetLoseCt();
    // The first ball in play has taken a life already.
    EXPECT_EQ(driver->lives(), 2);
    EXPECT_TRUE(HeartFull(1));
    EXPECT_TRUE(HeartFull(2));
    EXPECT_FALSE(HeartFull(3));
    for (int lives = 1; lives >= 0; --lives) {
        Launch();
        driver->touchDown(driver->launchPoint() - pf::Vec2(0.f, 40.f));
        driver->touchMove(driver->launchPoint() + pf::Vec2(80.f, -40.f));  // the paddle goes aside
        driver->touchUp(driver->launchPoint() + pf::Vec2(80.f, -40.f));
        ASSERT_NE(driver->paddle(), driver->launchPoint());
        LoseBall();
        EXPECT_EQ(driver->lives(), lives);
        for (int k = 1; k <= 3; ++k) EXPECT_EQ(HeartFull(k), lives > k - 1) << "heart " << k;
        // A new ball waits on a paddle back at its rest point.
        EXPECT_FALSE(driver->launched());
        ASSERT_EQ(driver->balls().size(), 1u);
        EXPECT_EQ(driver->balls().front().position, Data().v2BallRest);
        EXPECT_EQ(driver->balls().front().velocity, pf::Vec2());
        EXPECT_EQ(driver->paddle(), driver->launchPoint());
        EXPECT_FALSE(driver->lost());
        EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt);
    }
    // The third: no video is ready, so it is the lose path, and it counts.
    Launch();
    LoseBall();
    EXPECT_EQ(driver->lives(), -1);
    EXPECT_TRUE(driver->lost());
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt + 1);
    // A lost round takes no touches.
    driver->touchDown(driver->launchPoint());
    driver->touchMove(driver->launchPoint() + pf::Vec2(100.f, 0.f));
    driver->touchUp(driver->launchPoint() + pf::Vec2(100.f, 0.f));
    EXPECT_EQ(driver->paddle(), driver->launchPoint());
    EXPECT_FALSE(driver->launched());
    driver->run(1.f);
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt + 1) << "counted once";
}

TEST_F(RoundTest, OnlyTheLastBallCostsALife) {
    Boot(OpenLevel());
    Launch();
    driver->addBall(Data().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    LoseBall(0);
    EXPECT_EQ(driver->balls().size(), 1u);
    EXPECT_EQ(driver->lives(), 2);
    EXPECT_TRUE(driver->launched());
    LoseBall(0);
    EXPECT_EQ(driver->lives(), 1);
    EXPECT_FALSE(driver->launched());
}

TEST_F(RoundTest, InfiniteLifeNeverLoses) {
    Boot(OpenLevel());
    Data().bInfiniteLife = true;
    for (int i = 0; i < 5; ++i) {
        Launch();
        LoseBall();
        EXPECT_FALSE(driver->launched());
    }
    EXPECT_EQ(driver->lives(), 2);
    EXPECT_FALSE(driver->lost());
}

struct SkipCase {
    int extraGrey;  // level items beyond the ten of the sealed level
    float flight;
    bool shown;
};

class SkipButton : public RoundTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkipButton, ShowsAfterTwentySecondsOfFlightWithFewItemsLeft) {
    Boot(SealedLevel(GetParam().extraGrey));
    pf::Node* skip = driver->scene()->getChildByName("BtnVideoSkip");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->isVisible());
    driver->run(30.f);  // on the paddle: does not count
    EXPECT_FALSE(skip->isVisible());
    LaunchSealed();
    driver->run(GetParam().flight);
    EXPECT_EQ(skip->isVisible(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Items, SkipButton,
                         testing::Values(SkipCase{0, 19.8f, false}, SkipCase{0, 20.2f, true},
                                         SkipCase{4, 20.2f, true},    // 14 items
                                         SkipCase{5, 40.f, false}));  // 15 items

TEST_F(RoundTest, LevelStartEventsAreSentOnceEver) {
    test::DriverOptions o;
    o.saveDir = files.root() + "/save";
    // The first app start plays level 2: the level-1 event stays unsent.
    Boot(OpenLevel(), 2, o);
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    EXPECT_FALSE(store.getBoolForKey("1_lv2_start_lv", true));
    EXPECT_TRUE(store.getBoolForKey("1_lv1_start_lv", true));
    driver.reset();
    // The second start plays level 1: not the first run any more, so still unsent.
    Boot(OpenLevel(), 1, o);
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey("vantrelplaycount", 0), 2);
    EXPECT_FALSE(pf::KeyValueStore::getInstance().hasKey("1_lv1_start_lv"));
    driver.reset();
    // Level 3 and beyond ten.
    Boot(OpenLevel(), 3, o);
    EXPECT_FALSE(pf::KeyValueStore::getInstance().getBoolForKey("1_lv3_start_lv", true));
    driver.reset();
    files.writeConfig(20);
    Boot(OpenLevel(), 11, o);
    EXPECT_FALSE(pf::KeyValueStore::getInstance().hasKey("1_lv11_start_lv"));
}

TEST_F(RoundTest, LevelOneEventOnTheFirstStartEver) {
    Boot(OpenLevel(), 1);
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey("vantrelplaycount", 0), 1);
    EXPECT_FALSE(pf::KeyValueStore::getInstance().getBoolForKey("1_lv1_start_lv", true));
}

TEST_F(RoundTest, DriverFindsWidgetsAndTakesScreenshots) {
    Boot(OpenLevel());
    EXPECT_NE(driver->find("Top/BtnPause"), nullptr);
    EXPECT_NE(driver->find("Top/Progress/LoadingBar"), nullptr);
    EXPECT_TRUE(driver->tap("Top/BtnPause"));
    EXPECT_FALSE(driver->tap("Top/NoSuchButton"));
    const std::string png = files.root() + "/field.png";
    ASSERT_TRUE(driver->screenshot(png));
    std::ifstream in(png, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}
