// The level generator: the shipped files are its output, and the levels follow the difficulty curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/LevelGrid.h"
#include "tools/levelgen/Patterns.h"
#include "tools/levelgen/TrapRepair.h"

namespace {

using levelcheck::CellKind;
using levelgen::Grid;
using levelgen::Level;

// Built on first use and then shared, as nearly every test walks the whole set. The list is in
// level order, so level n sits at index n - 1, and references into it stay valid until the program
// ends.
const std::vector<Level>& levels() {
    static const std::vector<Level> all = levelgen::buildAll();
    return all;
}

// Grids drawn top row first: '.' empty, 'o' brick, '#' grey.
Grid gridOf(const std::vector<std::string>& art) {
    // The width comes from the first row alone. Characters other than 'o' and '#' leave the cell
    // as the constructor made it.
    Grid g(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            if (art[y][x] == 'o') g.brick(x, y, 3);
            if (art[y][x] == '#') g.grey(x, y);
        }
    }
    return g;
}

// A file that can't be opened reads as an empty string, so a comparison against it fails without
// an exception. Binary mode keeps the bytes exact.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Compares byte for byte, so a change to the generator or to its JSON format fails here until the
// asset files are written again.
TEST(LevelGen, ShippedFilesAreTheGeneratorsOutput) {
    const std::string data = std::string(BF_ASSET_DIR) + "/data/";
    ASSERT_EQ(levels().size(), 300u);
    EXPECT_EQ(readFile(data + "Config.json"), levelgen::configJson());
    for (const Level& level : levels()) {
        const std::string name = std::to_string(level.number) + ".json";
        EXPECT_EQ(readFile(data + name), levelgen::levelJson(level))
            << "assets/data/" << name << " is not what levelgen writes now: run levelgen assets";
    }
}

TEST(LevelGen, GreyBricksStartAtLevelEightAndGrow) {
    for (const Level& level : levels()) {
        if (level.number < levelgen::kFirstGreyLevel) {
            EXPECT_EQ(level.grid.count(CellKind::Grey), 0) << "level " << level.number;
        }
    }
    // Level kFirstGreyLevel itself must have grey. With the loop above, this pins the constant
    // from both sides.
    EXPECT_GT(levels()[levelgen::kFirstGreyLevel - 1].grid.count(CellKind::Grey), 0);
    // Later levels carry more grey structure and more bricks on larger grids.
    auto mean = [](int from, int to, auto f) {
        // from and to are level numbers and both count, hence the index n - 1 and the + 1 in the
        // divisor: 8 to 50 averages 43 levels.
        double sum = 0;
        for (int n = from; n <= to; ++n) sum += f(levels()[n - 1]);
        return sum / (to - from + 1);
    };
    auto grey = [](const Level& l) { return l.grid.count(CellKind::Grey); };
    auto bricks = [](const Level& l) { return l.grid.count(CellKind::Brick); };
    auto cells = [](const Level& l) { return l.grid.width() * l.grid.height(); };
    EXPECT_LT(mean(8, 50, grey), mean(251, 300, grey));
    // Bricks and cells must more than double between the two ranges, while grey only has to grow.
    EXPECT_LT(2 * mean(3, 50, bricks), mean(251, 300, bricks));
    EXPECT_LT(2 * mean(3, 50, cells), mean(251, 300, cells));
}

// A design the sweep turned down is built again with the next salt; the others stay.
TEST(LevelGen, TurnedDownDesignIsBuiltAgain) {
    const Level& kept = levels()[8];
    const Level& later = levels()[120];
    // Starting from the shipped verdicts leaves the two added ones as the only difference from
    // that list.
    std::vector<levelgen::Verdict> verdicts = levelgen::shippedVerdicts();
    // A verdict names the level by number, so index 8 is level 9, and ties itself to one design
    // through the hash of its JSON.
    verdicts.push_back({9, levelgen::designHash(levelgen::levelJson(kept)), "uneven"});
    verdicts.push_back({121, levelgen::designHash(levelgen::levelJson(later)), "stall"});
    const std::vector<Level> again = levelgen::buildAll(verdicts);
    // Asks for a larger salt and not for exactly the next one, since the next design may be turned
    // down as well.
    EXPECT_GT(again[8].salt, kept.salt);
    EXPECT_GT(again[120].salt, later.salt);
    EXPECT_EQ(levelgen::brokenRule(again[8]), "");
    // Level 2 lies before both rebuilt levels and level 201 after both, so a rebuild that spilled
    // over in either direction would show.
    EXPECT_EQ(levelgen::levelJson(again[1]), levelgen::levelJson(levels()[1]));
    EXPECT_EQ(levelgen::levelJson(again[200]), levelgen::levelJson(levels()[200]));
}

TEST(LevelGen, TutorialLevelsAreSmallAndSparse) {
    for (int n : {1, 2}) {
        const Grid& g = levels()[n - 1].grid;
        EXPECT_LE(std::max(g.width(), g.height()), 7) << "level " << n;
        EXPECT_LE(g.count(CellKind::Brick), 30) << "level " << n;
    }
}

TEST(LevelGen, PropsDropMoreOftenAfterEachLoss) {
    for (const Level& level : levels()) {
        const std::vector<levelcheck::PropRule>& r = level.rules;
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r[0].loses, 0) << "level " << level.number << " has no rule for a first try";
        for (size_t k = 1; k < r.size(); ++k) {
            EXPECT_GT(r[k].loses, r[k - 1].loses) << "level " << level.number;
            // lo + hi is twice the middle of the range, compared without dividing. Going from 4..6
            // (sum 10) to 3..6 (sum 9) passes; going to 2..8 (sum 10) does not.
            EXPECT_LT(r[k].lo + r[k].hi, r[k - 1].lo + r[k - 1].hi)
                << "level " << level.number << " rule " << k;
            EXPECT_GE(r[k].lo, 1) << "level " << level.number << " rule " << k;
        }
    }
}

TEST(LevelGen, NoTwoLevelsShareALayoutAndNeighboursDifferInDesign) {
    std::set<std::string> seen;
    for (const Level& level : levels()) {
        // The size leads the key so that a 2x3 and a 3x2 grid with the same run of cells stay
        // distinct. Each cell adds one character, picked by the numeric value of its kind, so a
        // further kind would need a further character. Colours are left out: recolouring a layout
        // does not make it a new one.
        std::string key = std::to_string(level.grid.width()) + "x" + std::to_string(level.grid.height());
        for (int y = 0; y < level.grid.height(); ++y) {
            for (int x = 0; x < level.grid.width(); ++x)
                key += "._#"[static_cast<int>(level.grid.at(x, y).kind)];
        }
        EXPECT_TRUE(seen.insert(key).second) << "level " << level.number << " repeats an earlier layout";
    }
    // The first pair compared is levels 3 and 4. Text and Finale levels are excused only as the
    // later of a pair; the level that follows one is still compared with it.
    for (size_t k = 3; k < levels().size(); ++k) {
        if (levels()[k].family == levelgen::Family::Text || levels()[k].family == levelgen::Family::Finale)
            continue;
        EXPECT_NE(levels()[k].family, levels()[k - 1].family) << "levels " << k << " and " << k + 1;
    }
}

TEST(LevelGen, NoTwoLevelsOfOneSizeShareNinetyPercentOfTheirCells) {
    for (size_t a = 0; a < levels().size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a level with itself. For 300
        // levels that makes 44,850 comparisons.
        for (size_t b = a + 1; b < levels().size(); ++b) {
            const double shared = levelgen::sharedCells(levels()[a].grid, levels()[b].grid);
            EXPECT_LT(shared, levelgen::kMaxSharedCells)
                << "levels " << a + 1 << " and " << b + 1 << " share " << 100 * shared << " % of their cells";
        }
    }
}

// The same design on a larger grid, shifted or mirrored, is a twin however much empty border it has.
TEST(LevelGen, NoTwoLevelsAreTwinsOnceCroppedToTheirBricks) {
    for (size_t a = 0; a < levels().size(); ++a) {
        for (size_t b = a + 1; b < levels().size(); ++b) {
            // Takes the whole levels where the test above takes only their grids, but holds the
            // result to the same limit.
            const double alike = levelgen::likeness(levels()[a], levels()[b]);
            EXPECT_LT(alike, levelgen::kMaxSharedCells)
                << "levels " << a + 1 << " and " << b + 1 << " share " << 100 * alike << " % of their design";
        }
    }
}

TEST(LevelGen, EveryLevelKeepsEveryRule) {
    // Comparing the returned text, not just a flag, makes a failure print which rule broke.
    for (const Level& level : levels()) EXPECT_EQ(levelgen::brokenRule(level), "");
}

TEST(LevelGen, NoGridSideLongerThanTheBricksAllow) {
    for (const Level& level : levels())
        EXPECT_LE(std::max(level.grid.width(), level.grid.height()), levelgen::kMaxSide)
            << "level " << level.number;
}

// Walls keep every grey brick of their walls; their grey reads as walls, not as a stud here and there.
TEST(LevelGen, WallsKeepTheirGrey) {
    int walls = 0;
    for (const Level& level : levels()) {
        if (level.family != levelgen::Family::Walls) continue;
        ++walls;
        // A Level carries its design beside its final grid, so grey lost on the way from one to
        // the other shows up as a lower count.
        EXPECT_EQ(level.grid.count(CellKind::Grey), level.design.count(CellKind::Grey))
            << "level " << level.number;
        int greyRows = 0;
        for (int y = 0; y < level.grid.height(); ++y) {
            int grey = 0;
            for (int x = 0; x < level.grid.width(); ++x) grey += level.grid.isGrey(x, y);
            // A row counts as wall when about a quarter of it is grey. At width 11 the right side
            // is 11 / 2 = 5, so three grey cells (6) are enough and two (4) are not.
            greyRows += 2 * grey >= level.grid.width() / 2;
        }
        // One such row is enough before level 25; from there on two are needed.
        EXPECT_GE(greyRows, level.number < 25 ? 1 : 2) << "level " << level.number;
    }
    // The loop skips other families, so without this count the test would pass even if the
    // generator made no Walls levels.
    EXPECT_GT(walls, 15);
}

TEST(LevelGen, MilestonesEveryFiftyLevelsShowTheirNumber) {
    for (const Level& level : levels()) {
        if (level.number % 50 != 0) continue;
        EXPECT_TRUE(level.family == levelgen::Family::Text || level.family == levelgen::Family::Finale)
            << "level " << level.number;
        // The quotes are part of the search, so level 50 is not satisfied by a detail that spells
        // "150".
        EXPECT_NE(level.detail.find('"' + std::to_string(level.number) + '"'), std::string::npos)
            << "level " << level.number << ": " << level.detail;
    }
}

TEST(LevelGen, WordLevelsSpellNoWordTwice) {
    std::set<std::string> words;
    int wordLevels = 0;
    for (const Level& level : levels()) {
        if (level.family != levelgen::Family::Text) continue;
        // The detail starts with what the level spells in quotes; milestones spell their number.
        const size_t open = level.detail.find('"'), close = level.detail.find('"', open + 1);
        // One check covers both quotes: with no quote at all, open is npos, open + 1 wraps to 0
        // and the second search fails too.
        ASSERT_NE(close, std::string::npos) << "level " << level.number << ": " << level.detail;
        std::istringstream spelled(level.detail.substr(open + 1, close - open - 1));
        for (std::string word; spelled >> word;) {
            // The level's own number is skipped before the checks below, because "50" would fail
            // the three-letter minimum.
            if (word == std::to_string(level.number)) continue;
            // The set spans all levels, so a word repeated within one level is caught as well as
            // one reused later. Phrases are split at blanks and judged word by word.
            EXPECT_TRUE(words.insert(word).second)
                << "level " << level.number << " spells " << word << " again";
            EXPECT_GE(word.size(), 3u) << "level " << level.number << " spells the short word " << word;
            // Only the last level may read as the end of the game or a win.
            for (const char* over :
                 {"WIN", "WON", "END", "OVER", "BYE", "DONE", "GG", "YAY", "ACE", "TOP", "OUT"})
                EXPECT_TRUE(word != over || level.number == levelgen::kLevelCount)
                    << "level " << level.number << " spells " << word;
        }
        ++wordLevels;
    }
    EXPECT_GT(wordLevels, 20);
}

// Two drawings and the range their likeness must fall in. Where low equals high the result is
// known exactly; a wider range only bounds it.
struct Likeness {
    const char* name;
    std::vector<std::string> a, b;
    double low, high;  // the likeness lies in [low, high]
};

class DesignLikeness : public ::testing::TestWithParam<Likeness> {};

TEST_P(DesignLikeness, ComparesTheCroppedDesigns) {
    const double alike = levelgen::designLikeness(gridOf(GetParam().a), gridOf(GetParam().b));
    EXPECT_GE(alike, GetParam().low);
    EXPECT_LE(alike, GetParam().high);
    // The pairwise tests above visit each pair in one order only, so a measure that depended on
    // the order could miss a twin.
    EXPECT_DOUBLE_EQ(alike, levelgen::designLikeness(gridOf(GetParam().b), gridOf(GetParam().a)))
        << "symmetric";
}

// The exact values follow from counting cells. OneCellOfTwenty has 5 x 4 cells and differs in one,
// so 19 / 20 = 0.95. SmallInsideLarge matches 4 bricks of 16, so 0.25.
INSTANTIATE_TEST_SUITE_P(
    Grids, DesignLikeness,
    ::testing::Values(
        Likeness{"SameOnALargerGrid", {"oo.", "o#o"}, {".....", ".oo..", ".o#o.", "....."}, 1.0, 1.0},
        Likeness{"Mirrored", {"ooo.", "o...", "o#.o"}, {".ooo", "...o", "o.#o", "...."}, 1.0, 1.0},
        // Grey outside the bricks is no part of the design.
        Likeness{"GreyBorderCroppedAway", {"#####", "#ooo#", "#o.o#", "#####"}, {"ooo", "o.o"}, 1.0, 1.0},
        Likeness{"OneCellOfTwenty",
                 {"ooooo", "o...o", "o.#.o", "ooooo"},
                 {"ooooo", "o...o", "o...o", "ooooo"},
                 0.95,
                 0.95},
        // A small design inside a large one: the cells outside it are empty in the one, bricks in the other.
        Likeness{"SmallInsideLarge", {"oo", "oo"}, {"oooo", "oooo", "oooo", "oooo"}, 0.25, 0.25},
        Likeness{"Different", {"o.o.o", ".o.o.", "o.o.o"}, {"ooooo", "#####", "ooooo"}, 0.0, 0.5},
        Likeness{"NoBrickIsLikeNothing", {"###", "#.#"}, {"ooo"}, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<Likeness>& info) { return std::string(info.param.name); });

struct Contrast {
    const char* name;
    int a, b;
    bool apart;
};

class ColorContrast : public ::testing::TestWithParam<Contrast> {};

TEST_P(ColorContrast, TellsColoursThatReadApart) {
    // A distance of exactly kMinContrast still counts as apart.
    EXPECT_EQ(levelgen::colorDistance(GetParam().a, GetParam().b) >= levelgen::kMinContrast,
              GetParam().apart);
    EXPECT_DOUBLE_EQ(levelgen::colorDistance(GetParam().a, GetParam().b),
                     levelgen::colorDistance(GetParam().b, GetParam().a));
}

// Palette indices: 1 amber, 3 cyan, 4 yellow, 5 red, 8 blue, 11 orange red, 12 indigo, 17 blue.
INSTANTIATE_TEST_SUITE_P(
    Palette, ColorContrast,
    ::testing::Values(Contrast{"YellowOnIndigo", 4, 12, true}, Contrast{"AmberOnBlue", 1, 8, true},
                      Contrast{"BlueOnBlue", 8, 17, false}, Contrast{"RedOnOrangeRed", 5, 11, false},
                      Contrast{"SameColour", 3, 3, false}),
    [](const ::testing::TestParamInfo<Contrast>& info) { return std::string(info.param.name); });

TEST(Verdicts, FileReadsBackAndARuleOfItsOwnIsRefused) {
    const std::string path = ::testing::TempDir() + "/verdicts.txt";
    const std::string text = levelgen::levelJson(levels()[40]);
    // Written with level 41 before level 7, so reading them back shows the sorting. The first
    // reason has a colon and blanks in it, which must survive the round trip.
    const std::vector<levelgen::Verdict> written = {
        {41, levelgen::designHash(text), "uneven: slowest run 3.2 times"}, {7, 0xabcdefull, "stall"}};
    std::string error;
    ASSERT_TRUE(levelgen::writeVerdicts(path, written, error)) << error;
    std::vector<levelgen::Verdict> read;
    ASSERT_TRUE(levelgen::readVerdicts(path, read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].level, 7) << "in order of level";
    EXPECT_EQ(read[1].why, "uneven: slowest run 3.2 times");
    EXPECT_TRUE(levelgen::turnedDown(read, 41, text));
    EXPECT_FALSE(levelgen::turnedDown(read, 42, text)) << "a verdict is for its own level";
    // One added blank changes the text and with it the hash, so the verdict no longer applies.
    EXPECT_FALSE(levelgen::turnedDown(read, 41, text + " ")) << "and for that design only";
    // Each line breaks one part: no hash or reason, a level that is no number, a hash with letters
    // beyond hex, and level 0.
    for (const char* bad : {"41\n", "x 12ab why\n", "41 12xz why\n", "0 12ab why\n"}) {
        std::ofstream(path, std::ios::trunc) << "# a comment\n" << bad;
        EXPECT_FALSE(levelgen::readVerdicts(path, read, error)) << bad;
        EXPECT_NE(error.find(":2:"), std::string::npos) << error;
    }
    // A missing file is an error, not an empty list of verdicts.
    EXPECT_FALSE(levelgen::readVerdicts(path + ".missing", read, error));
}

// Past the kept first levels every level lets a ball out of every part of the field, and soon.
TEST(LevelGen, LaterLevelsHaveNoTrapAndLetTheirBallsOut) {
    for (const Level& level : levels()) {
        if (level.number <= levelgen::kKeptLevels) continue;
        // Checks the JSON the generator would write, not the grid in memory, so the levels pass
        // through the same text check as a level file's contents. Every warning becomes a failure
        // of its own.
        const levelcheck::LevelReport r = levelcheck::checkLevelText(levelgen::levelJson(level));
        for (const levelcheck::Warning& w : r.warnings)
            ADD_FAILURE() << levelcheck::formatWarning("level " + std::to_string(level.number), w);
        EXPECT_LE(r.escapeSeconds, levelgen::maxEscapeSeconds(level)) << "level " << level.number;
    }
}

// Only bricks have to be reachable; an empty cell shut in by grey is ignored. The two lists can
// share an index because the reach is computed from the same bottom-up order of cells.
bool allReachable(const Grid& g) {
    const std::vector<bool> reached = levelcheck::reachableCells(g.width(), g.height(), g.kindsBottomUp());
    const std::vector<CellKind> kinds = g.kindsBottomUp();
    for (size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i] == CellKind::Brick && !reached[i]) return false;
    }
    return true;
}

struct Door {
    const char* name;
    std::vector<std::string> art;
    int doors;
};

class OpenWalledIn : public ::testing::TestWithParam<Door> {};

TEST_P(OpenWalledIn, CutsOnlyTheDoorsNeeded) {
    Grid g = gridOf(GetParam().art);
    // Counted first because openWalledIn changes the grid in place. Each door must cost exactly
    // one grey brick, which the last check compares with this count.
    const int greyBefore = g.count(CellKind::Grey);
    EXPECT_EQ(g.openWalledIn(), GetParam().doors);
    EXPECT_TRUE(allReachable(g));
    EXPECT_EQ(g.count(CellKind::Grey), greyBefore - GetParam().doors);
}

// The door counts follow from the drawings. In ThickWall the brick sits behind two layers of grey
// on every side, so the shortest way out takes two doors. EmptyRoomNeedsNoDoor needs none, as no
// brick is shut in.
INSTANTIATE_TEST_SUITE_P(
    Grids, OpenWalledIn,
    ::testing::Values(
        Door{"AlreadyOpen", {".....", ".#o#.", ".#.#.", "....."}, 0},
        Door{"ClosedCage", {".....", ".###.", ".#o#.", ".###.", "....."}, 1},
        Door{"EmptyRoomNeedsNoDoor", {".....", ".###.", ".#.#.", ".###.", "....."}, 0},
        Door{"ThickWall", {".......", ".#####.", ".#####.", ".##o##.", ".#####.", ".#####.", "......."}, 2},
        Door{"TwoCages", {"..........", ".###..###.", ".#o#..#o#.", ".###..###.", ".........."}, 2}),
    [](const ::testing::TestParamInfo<Door>& info) { return std::string(info.param.name); });

struct Trapped {
    const char* name;
    std::vector<std::string> art;
};

class OpenTraps : public ::testing::TestWithParam<Trapped> {};

TEST_P(OpenTraps, OpensMirroredPairsUntilBallsGetOut) {
    Grid g = gridOf(GetParam().art);
    const int greyBefore = g.count(CellKind::Grey);
    levelcheck::TrapReport traps;
    // Changes g in place and fills traps with the findings that the checks below read. The 6.0 is
    // the mean escape time, in seconds, that they hold it to.
    const int opened = levelgen::openTraps(g, 6.0, 40, traps);
    // A drawing that needed no opening would pass the other checks without testing anything.
    EXPECT_GT(opened, 0);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(traps.warnings.empty()) << traps.warnings.front().what;
    EXPECT_LE(traps.meanEscapeSeconds, 6.0);
    EXPECT_EQ(g.count(CellKind::Grey), greyBefore - opened) << "opened grey bricks become bricks";
    EXPECT_TRUE(allReachable(g));
    // Column x is compared with width - 1 - x: at width 11, column 0 pairs with 10 and the middle
    // column 5 with itself. Opening one side of a pair alone would fail here.
    for (int y = 0; y < g.height(); ++y)
        for (int x = 0; x < g.width(); ++x)
            EXPECT_EQ(g.isGrey(x, y), g.isGrey(g.width() - 1 - x, y))
                << "still mirror-symmetric at " << x << ", " << y;
}

// One drawing for each kind of trap: Walls holds balls between two barriers with narrow doors,
// CeilingGap catches them above grey corners. Both start out mirror-symmetric, which the check for
// symmetry afterwards relies on.
INSTANTIATE_TEST_SUITE_P(
    Grids, OpenTraps,
    ::testing::Values(
        // Two grey walls from wall to wall with a door in the middle of each.
        Trapped{"Walls",
                {"ooooooooooo", "ooooooooooo", "#####.#####", "ooooooooooo", "ooooooooooo", "ooooooooooo",
                 "#####.#####", "ooooooooooo", "ooooooooooo", "ooooooooooo", "..........."}},
        // Grey corners in the top row of a grid one wider than tall: the ceiling gap catches balls.
        Trapped{"CeilingGap",
                {"###.ooooooooo.###", "#...............#", "o.o.o.o.o.o.o.o.o", ".o.o.o.o.o.o.o.o.",
                 "o.o.o.o.o.o.o.o.o", ".o.o.o.o.o.o.o.o.", "o.o.o.o.o.o.o.o.o", ".o.o.o.o.o.o.o.o.",
                 "o.o.o.o.o.o.o.o.o", ".o.o.o.o.o.o.o.o.", "o.o.o.o.o.o.o.o.o", ".o.o.o.o.o.o.o.o.",
                 "o.o.o.o.o.o.o.o.o", "................", "................", "................"}}),
    [](const ::testing::TestParamInfo<Trapped>& info) { return std::string(info.param.name); });

}  // namespace
