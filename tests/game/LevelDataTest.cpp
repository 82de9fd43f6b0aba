// Reading a level file into the round data, the grid geometry derived from it,
// and level files that are missing, truncated or carry bad items.
#include <cmath>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "tests/game/GameFixture.h"

namespace {

using test::Brick;
using test::LevelJson;

struct GridCase {
    int width, height;
    int frameW, frameH;
    float side;          // cell side
    pf::Vec2 firstCell;  // vCellPos[0][0]
    pf::Vec2 launch;     // v2Launch
};

// 720 / 12.2 for ten cells; 720 / 72.2 for sixty.
constexpr float kSide10 = 720.f / 12.2f;
constexpr float kSide60 = 720.f / 72.2f;
// A first cell centre lies side / 2 + gap inside the block.
constexpr float kIn10 = 0.7f * kSide10;
constexpr float kIn60 = 0.7f * kSide60;
// Five cells of the side of ten leave this much on either side.
constexpr float kMargin5 = (720.f - 6.2f * kSide10) / 2;
// The band's bottom: 205 + 720 below the top of a 1280-high screen.
constexpr float kBand = 355.f;

}  // namespace

class LevelGeometry : public GameFixture, public testing::WithParamInterface<GridCase> {};

TEST_P(LevelGeometry, CellsBallAndPaddleFollowTheGridAndScreen) {
    const GridCase& c = GetParam();
    test::DriverOptions o;
    o.width = c.frameW;
    o.height = c.frameH;
    Boot(LevelJson(c.width, c.height, {}), 1, o);
    const auto& d = Data();
    const float gap = 0.2f * c.side;
    EXPECT_NEAR(d.szCell.width, c.side, 1e-3f);
    EXPECT_NEAR(d.szCell.height, c.side, 1e-3f);
    EXPECT_NEAR(d.v2Gap.x, gap, 1e-3f);
    EXPECT_NEAR(d.v2Gap.y, gap, 1e-3f);
    const float ball = std::max(c.side, 10.f);
    EXPECT_NEAR(d.szBall.width, ball, 1e-3f);
    EXPECT_NEAR(d.szBall.height, ball, 1e-3f);

    ASSERT_EQ(d.vCellPos.size(), static_cast<size_t>(c.height));
    ASSERT_EQ(d.vCellPos[0].size(), static_cast<size_t>(c.width));
    EXPECT_NEAR(d.vCellPos[0][0].x, c.firstCell.x, 1e-2f);
    EXPECT_NEAR(d.vCellPos[0][0].y, c.firstCell.y, 1e-2f);
    // Neighbouring cells stand one gap apart; row 0 is the lowest.
    const size_t lastRow = d.vCellPos.size() - 1, lastCol = d.vCellPos[0].size() - 1;
    EXPECT_NEAR(d.vCellPos[lastRow][lastCol].x - d.vCellPos[0][0].x, lastCol * (c.side + gap), 1e-2f);
    EXPECT_NEAR(d.vCellPos[lastRow][lastCol].y - d.vCellPos[0][0].y, lastRow * (c.side + gap), 1e-2f);
    // The block is centred in the design width.
    EXPECT_NEAR(d.vCellPos[0][0].x + d.vCellPos[0][lastCol].x, 2.f * (g_v2Origin.x + 360.f), 1e-2f);

    EXPECT_FLOAT_EQ(d.v2Launch.x, c.launch.x);
    EXPECT_FLOAT_EQ(d.v2Launch.y, c.launch.y);
    EXPECT_EQ(d.szControl, pf::Size(122.f, 20.f));
    EXPECT_EQ(d.szControlAdd, pf::Size(150.f, 20.f));
    EXPECT_FLOAT_EQ(d.v2BallRest.x, c.launch.x);
    EXPECT_NEAR(d.v2BallRest.y, c.launch.y + ball * 0.5f + 16.f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, LevelGeometry,
    testing::Values(
        // 10 × 10 on a 9:16 frame: the block fills the design width.
        GridCase{10, 10, 450, 800, kSide10, {kIn10, kBand + kIn10}, {360.f, 200.f}},
        // 10 wide, 5 high: the side comes from the columns; the rows sit in the band's middle.
        GridCase{10, 5, 450, 800, kSide10, {kIn10, kBand + kMargin5 + kIn10}, {360.f, 200.f}},
        // 5 wide, 10 high: from the rows, centred across.
        GridCase{5, 10, 450, 800, kSide10, {kMargin5 + kIn10, kBand + kIn10}, {360.f, 200.f}},
        // Sixty cells: a side below 10 and a 10 × 10 ball.
        GridCase{60, 60, 450, 800, kSide60, {kIn60, kBand + kIn60}, {360.f, 200.f}},
        // A tall phone: 720 × 1560 visible, origin (0, 140).
        GridCase{10, 10, 1080, 2340, kSide10, {kIn10, kBand + 280.f + kIn10}, {360.f, 340.f}},
        // A 4:3 tablet: 960 × 1280 visible, origin (120, 0).
        GridCase{10, 10, 1536, 2048, kSide10, {120.f + kIn10, kBand + kIn10}, {480.f, 200.f}}));

using LevelDataTest = GameFixture;

TEST_F(LevelDataTest, TenByTenCellIsAbout59AndGapAbout11_8) {
    Boot(LevelJson(10, 10, {}));
    EXPECT_NEAR(Data().szCell.width, 59.02f, 0.005f);
    EXPECT_NEAR(Data().v2Gap.x, 11.80f, 0.005f);
    EXPECT_NEAR(Data().szBall.width, 59.02f, 0.005f);
}

TEST_F(LevelDataTest, ItemsKeepTheirFieldsInFileOrder) {
    Boot(LevelJson(6, 4, {"2,3,1,7,4", " 5 , 0 , 0 , -2 , 3 "}, {"0,3,7", "2,1,3"}));
    const auto& v = Data().vBrick;
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->nCol, 2);
    EXPECT_EQ(v[0]->nRow, 3);
    EXPECT_EQ(v[0]->nType, ITEM_GRAY_BRICK);
    EXPECT_EQ(v[0]->nExtra, 7);
    EXPECT_EQ(v[0]->nColorIdx, 4);
    EXPECT_EQ(v[1]->nCol, 5);  // leading spaces are skipped
    EXPECT_EQ(v[1]->nType, ITEM_BRICK);
    EXPECT_EQ(v[1]->nExtra, -2);
    EXPECT_EQ(v[1]->c3Color, pf::Color3B(27, 226, 255));  // palette entry 2
    ASSERT_EQ(Data().vPropTime.size(), 2u);
    EXPECT_EQ(Data().vPropTime[0], (std::array<int32_t, 3>{0, 3, 7}));
    EXPECT_EQ(Data().vPropTime[1], (std::array<int32_t, 3>{2, 1, 3}));
    // Every brick of the file is on the field, at its cell.
    const auto bricks = driver->bricks();
    ASSERT_EQ(bricks.size(), 2u);
    EXPECT_EQ(bricks[0].position, Data().vCellPos[3][2]);
    EXPECT_TRUE(bricks[0].inSpace);
}

struct ColourCase {
    const char* item;
    pf::Color3B colour;
};

class BrickColour : public GameFixture, public testing::WithParamInterface<ColourCase> {};

TEST_P(BrickColour, ComesFromThePaletteOrTheSixthField) {
    Boot(LevelJson(4, 4, {GetParam().item}));
    ASSERT_EQ(Data().vBrick.size(), 1u);
    EXPECT_EQ(Data().vBrick[0]->c3Color, GetParam().colour);
    // The sprite is tinted with it.
    EXPECT_EQ(Data().vBrick[0]->pNode->getColor(), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(
    Items, BrickColour,
    testing::Values(ColourCase{"0,0,0,0,1", {252, 178, 0}},    // index 1 is entry 0
                    ColourCase{"0,0,0,0,17", {55, 70, 219}},   // entry 16
                    ColourCase{"0,0,0,0,18", {252, 178, 0}},   // wraps to entry 0
                    ColourCase{"0,0,0,0,36", {81, 229, 12}},   // twice round, entry 1
                    ColourCase{"0,0,0,0,0", {55, 70, 219}},    // below 1 wraps backwards
                    ColourCase{"0,0,0,0,-1", {147, 192, 26}},  // entry 15
                    ColourCase{"0,0,0,0,-2147483648", GamePlayTest::PaletteColor(-2147483647 - 1)},
                    // Red in the top byte wins over the palette; the low byte is ignored.
                    ColourCase{"0,0,0,0,5,4278190080", {255, 0, 0}},
                    ColourCase{"0,0,0,0,5,4278190335", {255, 0, 0}},
                    ColourCase{"0,0,0,0,9,287454020", {0x11, 0x22, 0x33}},  // 0x11223344
                    ColourCase{"0,0,0,0,9,0", {0, 0, 0}}));

TEST_F(LevelDataTest, PaletteWrapsEveryIndexIntoRange) {
    EXPECT_EQ(GamePlayTest::PaletteColor(1), pf::Color3B(252, 178, 0));
    for (int i = -40; i <= 40; ++i)
        EXPECT_EQ(GamePlayTest::PaletteColor(i), GamePlayTest::PaletteColor(i + 17)) << i;
    EXPECT_EQ(GamePlayTest::PaletteColor(2147483647), GamePlayTest::PaletteColor(2147483647 % 17 + 17));
}

TEST_F(LevelDataTest, MissingBallCountReadsZero) {
    Boot(R"({"nWidth": 3, "nHeight": 3, "vBrick": ["1,1,0,0,1"]})");
    EXPECT_EQ(Data().nBallCt, 0);
    EXPECT_EQ(Data().vBrick.size(), 1u);
}

TEST_F(LevelDataTest, BallCountIsKept) {
    Boot(R"({"nWidth": 3, "nHeight": 3, "nBallCt": 4})");
    EXPECT_EQ(Data().nBallCt, 4);
}

TEST_F(LevelDataTest, TrailingDataAfterTheDocumentIsIgnored) {
    Boot(LevelJson(3, 3, {Brick(1, 1)}) + "\n}}} not json at all [[[");
    EXPECT_EQ(Data().nWidth, 3);
    EXPECT_EQ(Data().vBrick.size(), 1u);
}

TEST_F(LevelDataTest, LevelBeyondThePackReadsItsLastLevel) {
    files.writeConfig(3);
    Boot(LevelJson(7, 2, {}), 3);
    // --level refuses a level past the pack, so the current level is set as a scene would.
    DataManager::GetInstance()->SetCurLevel(5);
    SwitchScene(GamePlayTest::createScene());
    driver->step(2);
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_EQ(Data().nWidth, 7);
    EXPECT_EQ(Data().nHeight, 2);
}

TEST_F(LevelDataTest, PropButtonsStandBesideTheLaunchLine) {
    Boot(LevelJson(10, 10, {}));
    pf::Node* add3 = driver->scene()->getChildByName("BtnAdd3");
    pf::Node* split3 = driver->scene()->getChildByName("BtnSplit3");
    ASSERT_NE(add3, nullptr) << "BtnAdd3 is not a direct child of the scene";
    ASSERT_NE(split3, nullptr) << "BtnSplit3 is not a direct child of the scene";
    const float h = add3->getContentSize().height * add3->getScaleY();
    const float centre = Data().v2Launch.y - 0.5f * h;
    EXPECT_NEAR(driver->centreOf(add3).y, centre, 1e-3f);
    EXPECT_NEAR(driver->centreOf(split3).y, centre - 100.f, 1e-3f);
}

// Files that cannot be a level leave the round empty; the scene still runs.
class UnreadableLevel : public GameFixture, public testing::WithParamInterface<const char*> {};

TEST_P(UnreadableLevel, LeavesAnEmptyRoundThatStillRuns) {
    Boot(GetParam());
    const auto& d = Data();
    EXPECT_EQ(d.nWidth, 0);
    EXPECT_EQ(d.nHeight, 0);
    EXPECT_TRUE(d.vBrick.empty());
    EXPECT_TRUE(d.vPropTime.empty());
    EXPECT_TRUE(d.vCellPos.empty());
    // A paddle and a ball of a 10 × 10 grid's size still stand ready.
    EXPECT_NE(d.pControl, nullptr);
    ASSERT_EQ(d.vBall.size(), 1u);
    EXPECT_GT(d.szBall.width, 10.f);
    // Play on: launch, drag, let time pass.
    driver->touchDown(d.v2Launch);
    driver->touchMove(d.v2Launch + pf::Vec2(50.f, 0.f));
    driver->touchUp(d.v2Launch + pf::Vec2(50.f, 0.f));
    driver->run(2.f);
    EXPECT_FALSE(driver->won());
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableLevel,
                         testing::Values("",                                        // empty
                                         R"({"nWidth": 10, "nHeight": 10, "vBri)",  // truncated
                                         "\x89PNG\r\n\x1a\n\0\0\0\rIHDR",           // garbage bytes
                                         "[1, 2, 3]",                               // not an object
                                         "\"level\"",
                                         R"({"nWidth": 100000, "nHeight": 100000})"  // beyond any grid
                                         ));

TEST_F(LevelDataTest, DeeplyNestedFileLeavesAnEmptyRound) {
    Boot(std::string(1000000, '['));
    EXPECT_TRUE(Data().vBrick.empty());
    EXPECT_EQ(Data().nWidth, 0);
}

TEST_F(LevelDataTest, MissingFileLeavesAnEmptyRound) {
    // A level number no asset root holds.
    files.writeConfig(4999);
    test::DriverOptions o;
    o.level = 4999;
    o.extraAssetRoots.push_back(files.root());
    driver = std::make_unique<test::Driver>(o);
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_TRUE(Data().vBrick.empty());
    driver->run(1.f);
}

TEST_F(LevelDataTest, MembersOfTheWrongTypeReadAsMissing) {
    Boot(R"({"nWidth": "ten", "nHeight": 4.9, "nBallCt": null, "vBrick": "0,0,0,0,1",
             "vPropTime": [1, ["0,1,2"], "1,2,3"]})");
    EXPECT_EQ(Data().nWidth, 0);
    EXPECT_EQ(Data().nHeight, 4);
    EXPECT_EQ(Data().nBallCt, 0);
    EXPECT_TRUE(Data().vBrick.empty());
    ASSERT_EQ(Data().vPropTime.size(), 1u);
    EXPECT_EQ(Data().vPropTime[0], (std::array<int32_t, 3>{1, 2, 3}));
}

// Items a hand-edited file might hold: none may index outside the grid or palette.
TEST_F(LevelDataTest, BadItemsAreSkippedOrReadAsZero) {
    Boot(LevelJson(4, 3,
                   {
                       "4,0,0,0,1",            // column past the grid: skipped
                       "0,3,0,0,1",            // row past the grid: skipped
                       "-1,0,0,0,1",           // skipped
                       "0,-1,0,0,1",           // skipped
                       "2,1",                  // kind, extra and palette read as 0
                       "3,2,1",                // a grey brick with palette 0
                       "x,y,z,w,v",            // no digits anywhere: a brick at (0, 0)
                       "",                     // one empty field: a brick at (0, 0)
                       "1,1,0,0,-40",          // palette below 1: wrapped
                       "99999999999,0,0,0,1",  // too large for 32 bits: clamped, then outside
                   },
                   {"5", ""}));
    const auto& v = Data().vBrick;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0]->nCol, 2);
    EXPECT_EQ(v[0]->nRow, 1);
    EXPECT_EQ(v[0]->nType, ITEM_BRICK);
    EXPECT_EQ(v[0]->nColorIdx, 0);
    EXPECT_EQ(v[0]->c3Color, GamePlayTest::PaletteColor(0));
    EXPECT_EQ(v[1]->nType, ITEM_GRAY_BRICK);
    EXPECT_EQ(v[2]->nCol, 0);
    EXPECT_EQ(v[2]->nRow, 0);
    EXPECT_EQ(v[3]->nCol, 0);
    EXPECT_EQ(v[4]->c3Color, GamePlayTest::PaletteColor(-40));
    // Short prop rules read their missing numbers as 0.
    ASSERT_EQ(Data().vPropTime.size(), 2u);
    EXPECT_EQ(Data().vPropTime[0], (std::array<int32_t, 3>{5, 0, 0}));
    EXPECT_EQ(Data().vPropTime[1], (std::array<int32_t, 3>{0, 0, 0}));
    // Each kept item stands on its own cell.
    for (const auto& b : driver->bricks()) EXPECT_EQ(b.position, Data().vCellPos[b.row][b.col]);
}

TEST_F(LevelDataTest, ItemsOfOtherKindsNeitherCrashNorCountForTheWin) {
    Boot(LevelJson(3, 3, {"0,2,7,0,1", "1,2,999,0,1", "2,2,-3,0,1", Brick(1, 0)}));
    ASSERT_EQ(driver->bricksLeft(), 1);
    driver->killBrick(3);
    driver->touchDown(Data().v2Launch);
    driver->touchUp(Data().v2Launch);
    driver->run(0.2f);
    EXPECT_TRUE(driver->won());
}
