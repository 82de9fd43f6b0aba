// Level files a player never gets from us but the game must survive: numbers at
// the ends of int in a prop rule, and files beyond what a level may hold (120
// cells a side, as many items as cells, 100 rules, 1 MiB), which are refused
// with one line and leave an empty round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Node.h"
#include "tests/game/GameFixture.h"
#include "tests/support/LevelFiles.h"

namespace {

class HostileLevelTest : public GameFixture {
protected:
    void Launch() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
    }
};

TEST_F(HostileLevelTest, APropRuleSpanningAllOfIntDrawsAWaitInsideIt) {
    std::vector<std::string> bricks;
    for (int c = 0; c < 9; ++c) bricks.push_back(test::Brick(c, 8));
    Boot(test::LevelJson(9, 9, bricks, {"0,-2147483648,2147483647"}));
    Launch();
    for (size_t i = 0; i < 4; ++i) driver->killBrick(i);
    driver->run(0.5f);
    const float wait = Data().fPropWait;
    EXPECT_TRUE(std::isfinite(wait));
    EXPECT_GE(wait, -2147483648.f);
    EXPECT_LE(wait, 2147483648.f);
    EXPECT_FALSE(Data().bLose);
}

TEST_F(HostileLevelTest, TheLargestLevelLoadsWhole) {
    std::vector<std::string> bricks;
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 120; ++c) bricks.push_back(test::Brick(c, r, ITEM_BRICK, (c + r) % 17 + 1));
    Boot(test::LevelJson(120, 120, bricks, std::vector<std::string>(100, "0,1,3")));
    EXPECT_EQ(driver->bricks().size(), 14400u);
    EXPECT_EQ(Data().vPropTime.size(), 100u);
    driver->run(0.2f);
    EXPECT_EQ(driver->bricksLeft(), 14400);
}

TEST_F(HostileLevelTest, LevelsBeyondTheBoundsAreRefused) {
    struct Case {
        const char* name;
        std::string json;
        const char* said;
    };
    const std::vector<std::string> row = {test::Brick(0, 0)};
    const Case cases[] = {
        {"TooWide", test::LevelJson(121, 10, row), "the grid is 121 x 10 cells; no side may exceed 120"},
        {"TooHigh", test::LevelJson(4, 1000000, row),
         "the grid is 4 x 1000000 cells; no side may exceed 120"},
        {"MoreItemsThanCells", test::LevelJson(120, 120, std::vector<std::string>(14401, test::Brick(1, 1))),
         "\"vBrick\" lists 14401 items, more than the 14400 cells of the largest grid"},
        {"MoreRules", test::LevelJson(9, 9, row, std::vector<std::string>(101, "0,1,2")),
         "\"vPropTime\" lists 101 rules, more than the 100 a level may have"},
        {"LargerThanAFile", test::LevelJson(9, 9, row) + std::string((1 << 20) + 1, ' '),
         "bytes, more than the 1048576 a level may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        Boot(c.json);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("level data/1.json: "), std::string::npos) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(driver->bricks().empty());
        EXPECT_EQ(Data().nWidth, 0);
        // The empty round still runs: a ball on the paddle, nothing to break.
        Launch();
        driver->run(1.f);
        EXPECT_FALSE(driver->balls().empty());
        driver.reset();
    }
}

}  // namespace

namespace {

// "levels_ct" asking for more levels than a pack may have: the catalogue is
// empty, so the map opens with nothing to press, and the game keeps going.
TEST(HostileCatalogue, AnImpossiblePackOpensAnEmptyMap) {
    test::LevelFiles files;
    files.writeConfig(2147483647);
    test::DriverOptions options;
    options.extraAssetRoots.push_back(files.root());
    testing::internal::CaptureStderr();
    test::Driver driver(options);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(driver.started());
    EXPECT_NE(said.find("data/Config.json: pack 1 has 2147483647 levels"), std::string::npos) << said;
    ASSERT_TRUE(driver.tap("BtnLevel"));
    driver.run(0.5f);
    pf::Node* list = driver.find("sv");
    ASSERT_NE(list, nullptr) << "the level map is open";
    EXPECT_EQ(list->findDescendant("btn_level"), nullptr) << "no level to press";
    ASSERT_TRUE(driver.tap("Top/BtnBack"));
    driver.run(0.5f);
    EXPECT_NE(driver.find("BtnPlay"), nullptr) << "back on the home screen";
}

}  // namespace
