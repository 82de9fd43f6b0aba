// levelcheck's trap shapes on small grids drawn here: the gap under the ceiling that wedged balls,
// the grey rooms balls never left, and open fields that must pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/TrapCheck.h"

namespace {

// A level from rows drawn top row first: '.' empty, 'o' brick, '#' grey.
std::string levelOf(const std::vector<std::string>& rows) {
    const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
    std::string bricks;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (c == '.') continue;
            bricks += std::string(bricks.empty() ? "" : ", ") + "\"" + std::to_string(x) + "," +
                      std::to_string(h - 1 - y) + "," + (c == '#' ? "1" : "0") + ",0,3\"";
        }
    }
    return "{\"nWidth\": " + std::to_string(w) + ", \"nHeight\": " + std::to_string(h) +
           ", \"nBallCt\": 1, \"vBrick\": [" + bricks + "], \"vPropTime\": [\"0,3,7\"]}";
}

// Rows of `width` cells: the given top rows, then bricks in a checker, then empty rows at the bottom.
std::vector<std::string> withBody(std::vector<std::string> top, int width, int height) {
    while (static_cast<int>(top.size()) < height - 3) {
        std::string row(static_cast<size_t>(width), '.');
        for (int x = static_cast<int>(top.size()) % 2; x < width; x += 2) row[static_cast<size_t>(x)] = 'o';
        top.push_back(row);
    }
    while (static_cast<int>(top.size()) < height) top.emplace_back(static_cast<size_t>(width), '.');
    return top;
}

std::vector<std::string> gapLines(const levelcheck::LevelReport& r) {
    std::vector<std::string> out;
    for (const levelcheck::Warning& w : r.warnings)
        if (w.brick >= 0) out.push_back(levelcheck::formatWarning("L.json", w));
    return out;
}

int pockets(const levelcheck::LevelReport& r) {
    int n = 0;
    for (const levelcheck::Warning& w : r.warnings) n += w.brick < 0 && w.what.rfind("pocket", 0) == 0;
    return n;
}

// The corners of level 182 as it shipped: 17 x 16 leaves 29.5 units over the top row for a 28-unit
// ball, which wedged there in the sweep.
TEST(TrapCheck, GreyUnderTheCeilingOfAGridOneWiderThanTallCatchesBalls) {
    const levelcheck::LevelReport r =
        levelcheck::checkLevelText(levelOf(withBody({"###.ooo.o.ooo.###", "#...............#"}, 17, 16)));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(
        gapLines(r),
        (std::vector<std::string>{
            "L.json: warning: brick 0 (0, 15): the ceiling lies 29.5 units from this grey brick and the "
            "2 beside it: a ball of 28.0 units gets caught in a gap that tight",
            "L.json: warning: brick 10 (14, 15): the ceiling lies 29.5 units from this grey brick and the "
            "2 beside it: a ball of 28.0 units gets caught in a gap that tight"}));
}

// Level 12's bottom corners: 11 x 12 leaves 34.5 units beside the block for a 39.5-unit ball, which
// can wedge at the mouth of that gap above a grey brick.
TEST(TrapCheck, GreyBesideTheWallOfAGridOneTallerThanWideCatchesBalls) {
    std::vector<std::string> rows = withBody({}, 11, 11);
    rows.push_back("#..#####..#");
    const levelcheck::LevelReport r = levelcheck::checkLevelText(levelOf(rows));
    ASSERT_TRUE(r.ok());
    const std::vector<std::string> lines = gapLines(r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(
        lines[0].find("(0, 0): the left wall lies 34.5 units from this grey brick: a ball of 39.5 units"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("(10, 0): the right wall lies 34.5 units"), std::string::npos) << lines[1];
}

struct GapCase {
    const char* name;
    int width, height;
};

class NoCatchingGap : public testing::TestWithParam<GapCase> {};

// A square or tall grid reaches the top of the band (5 units under the ceiling: no ball gets in); two
// columns wider than tall leaves room for a ball to pass freely.
TEST_P(NoCatchingGap, GreyTopRowIsFine) {
    const GapCase c = GetParam();
    std::string top(static_cast<size_t>(c.width), '#');
    top[static_cast<size_t>(c.width / 2)] = '.';
    const levelcheck::LevelReport r = levelcheck::checkLevelText(levelOf(withBody({top}, c.width, c.height)));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(gapLines(r).empty()) << gapLines(r).front();
}

INSTANTIATE_TEST_SUITE_P(Grids, NoCatchingGap,
                         testing::Values(GapCase{"Square", 16, 16}, GapCase{"Tall", 13, 16},
                                         GapCase{"TwoWider", 18, 16}),
                         [](const testing::TestParamInfo<GapCase>& i) { return std::string(i.param.name); });

struct PocketCase {
    const char* name;
    std::vector<std::string> rows;
    bool trapped;
};

class Pockets : public testing::TestWithParam<PocketCase> {};

TEST_P(Pockets, BallsShutInARoomAreFound) {
    const levelcheck::LevelReport r = levelcheck::checkLevelText(levelOf(GetParam().rows));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(pockets(r) > 0, GetParam().trapped) << (r.warnings.empty() ? "" : r.warnings.front().what);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, Pockets,
    testing::Values(
        // Two grey walls from wall to wall with a one-cell door each: the band between is a room.
        PocketCase{"WallsWithOneCellDoors",
                   {"ooooooooooo", "ooooooooooo", "##.########", "ooooooooooo", "ooooooooooo", "ooooooooooo",
                    "########.##", "ooooooooooo", "ooooooooooo", "ooooooooooo", "..........."},
                   true},
        // A closed grey ring with one door at the bottom of a vault.
        PocketCase{"VaultWithOneDoor",
                   {"ooooooooooo", "o#########o", "o#ooooooo#o", "o#ooooooo#o", "o#ooooooo#o", "o#ooooooo#o",
                    "o#ooooooo#o", "o#ooooooo#o", "o####.####o", "ooooooooooo", "..........."},
                   true},
        // The same walls with wide openings let the balls out.
        PocketCase{"WallsWithWideOpenings",
                   {"ooooooooooo", "ooooooooooo", "#....#....#", "ooooooooooo", "ooooooooooo", "ooooooooooo",
                    "...#####...", "ooooooooooo", "ooooooooooo", "ooooooooooo", "..........."},
                   false},
        PocketCase{"NoGrey",
                   {"ooooooooooo", "o.o.o.o.o.o", "ooooooooooo", "o.o.o.o.o.o", "ooooooooooo", "...........",
                    "...........", "...........", "...........", "...........", "..........."},
                   false}),
    [](const testing::TestParamInfo<PocketCase>& i) { return std::string(i.param.name); });

TEST(TrapCheck, BallsComeDownSoonerFromAnOpenFieldThanFromBehindWalls) {
    const levelcheck::LevelReport open = levelcheck::checkLevelText(levelOf(withBody({}, 11, 11)));
    const levelcheck::LevelReport walled = levelcheck::checkLevelText(
        levelOf({"ooooooooooo", "ooooooooooo", "####...####", "ooooooooooo", "ooooooooooo", "#..#####..#",
                 "ooooooooooo", "ooooooooooo", "####...####", "ooooooooooo", "..........."}));
    EXPECT_LT(open.escapeSeconds, 6.0);
    EXPECT_GT(walled.escapeSeconds, 2 * open.escapeSeconds);
}

TEST(TrapCheck, LevelWithProblemsIsNotLookedAt) {
    const levelcheck::LevelReport r = levelcheck::checkLevelText(
        "{\"nWidth\": 17, \"nHeight\": 16, \"nBallCt\": 1, \"vBrick\": [\"0,15,1,0,1\", \"99,0,0,0,1\"], "
        "\"vPropTime\": []}");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.warnings.empty());
}

}  // namespace
