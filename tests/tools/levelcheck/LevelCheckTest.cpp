// levelcheck's checks on small level files written here, each with the exact lines it must print.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"

namespace {

using levelcheck::CellKind;

// Feeds small level texts to levelcheck and compares the problems, parsed fields and reachability
// it gives with expected values. The table cases write their text into a fresh TempDir, run
// checkLevelFile on it and compare the formatted lines, while the truncation and parsing tests
// hand text straight to checkLevelText. The Reachability tests skip JSON and pass reachableCells a
// grid of cell kinds turned from a drawing. The folder goes away with its TempDir object, so a
// path from write() is good only while that object lives.
class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "bf_levelcheck_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer.
        char* made = ::mkdtemp(&pattern[0]);
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function and can't
        // be used in a constructor.
        EXPECT_NE(made, nullptr) << "could not make a temporary folder from " << pattern;
        dir_ = made ? made : ::testing::TempDir();
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = dir_ + "/" + name;
        // Binary mode keeps the bytes as given, so byte offsets in the expected JSON errors hold.
        // The temporary stream closes here, before the path is returned for reading.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& path() const { return dir_; }

private:
    std::string dir_;
};

// Formats under the fixed name "L.json" instead of the temporary path, which differs on each run.
// Warnings are left out: just the problems are turned into lines.
std::vector<std::string> linesFor(const std::string& path) {
    std::vector<std::string> out;
    for (const levelcheck::Problem& p : levelcheck::checkLevelFile(path).problems) {
        out.push_back(levelcheck::formatProblem("L.json", p));
    }
    return out;
}

// A 5 x 5 level with the given bricks and a valid prop rule.
std::string level(const std::string& bricks, const std::string& rules = "\"0,3,7\"") {
    // Both lists are pasted in as raw JSON items, so a case can pass something that is not a
    // string, such as a bare 7.
    return "{\"nWidth\": 5, \"nHeight\": 5, \"nBallCt\": 1, \"vBrick\": [" + bricks + "], \"vPropTime\": [" +
           rules + "]}";
}

struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // every line levelcheck prints for the file; none when it is ok
};

class LevelCheckCases : public ::testing::TestWithParam<Case> {};

TEST_P(LevelCheckCases, PrintsExactlyTheProblemsOfTheFile) {
    TempDir dir;
    const Case& c = GetParam();
    // Comparing whole vectors also fixes the order and number of the lines, so an extra follow-on
    // message fails the case.
    EXPECT_EQ(linesFor(dir.write("L.json", c.text)), c.lines) << c.text;
}

// Several cases with a bad brick also hold a good one, often "0,0,0,0,1", to keep out the line
// about a level that can never be won; OnlyBrickOutsideGrid shows it appearing. Coordinates in a
// message come from the lenient reading: "1,x,0,0,1" is shown as (1, 0), and 2147483648 is clamped
// to 2147483647, which then also lies outside the grid. Repeated cells are reported against the
// first brick there, so bricks 1 and 2 both name brick 0. In NotJson the text is 13 bytes long, so
// the error at byte 13 is its end.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, LevelCheckCases,
    ::testing::Values(
        Case{"Good", level(R"("0,0,0,0,1", "4,4,1,0,1", "2,1,0,0,17")"), {}},
        Case{"GoodWithColourField", level(R"("1,1,0,0,3,4278190080")"), {}},
        Case{"TrailingBytesAreIgnoredLikeTheGame", level(R"("0,0,0,0,1")") + " garbage", {}},
        Case{
            "NotJson", "{\"nWidth\": 5,", {"L.json: not JSON: Missing a name for object member. at byte 13"}},
        Case{"EmptyFile", "", {"L.json: not JSON: The document is empty. at byte 0"}},
        Case{"TopLevelArray", "[1, 2]", {"L.json: the top level is not a JSON object"}},
        Case{"MissingMembers",
             "{}",
             {"L.json: missing member \"nWidth\"", "L.json: missing member \"nHeight\"",
              "L.json: missing member \"nBallCt\"", "L.json: missing member \"vBrick\"",
              "L.json: missing member \"vPropTime\""}},
        Case{"WrongMemberTypes",
             R"({"nWidth": "5", "nHeight": 5, "nBallCt": 1.5, "vBrick": {}, "vPropTime": []})",
             {"L.json: member \"nWidth\" is not an integer", "L.json: member \"nBallCt\" is not an integer",
              "L.json: member \"vBrick\" is not an array"}},
        Case{"EmptyGrid",
             R"({"nWidth": 0, "nHeight": 5, "nBallCt": 1, "vBrick": ["0,0,0,0,1"], "vPropTime": []})",
             {"L.json: the grid is 0 x 5: both sides must be at least 1"}},
        Case{"OutsideGrid",
             level(R"("0,0,0,0,1", "5,0,0,0,1", "0,5,0,0,1", "-1,2,0,0,1")"),
             {"L.json: brick 1 (5, 0): lies outside the 5 x 5 grid",
              "L.json: brick 2 (0, 5): lies outside the 5 x 5 grid",
              "L.json: brick 3 (-1, 2): lies outside the 5 x 5 grid"}},
        Case{"UnknownKind",
             level(R"("0,0,0,0,1", "1,0,4,0,1")"),
             {"L.json: brick 1 (1, 0): unknown kind 4 (0 is a brick, 1 a grey brick)"}},
        Case{"FewerThanFiveFields",
             level(R"("4,4,0,0,1", "1,0,0", "")"),
             {"L.json: brick 1 (1, 0): \"1,0,0\" has 3 fields, at least 5 are needed (column, row, kind, "
              "extra, "
              "palette)",
              "L.json: brick 2 (0, 0): \"\" has 0 fields, at least 5 are needed (column, row, kind, extra, "
              "palette)"}},
        Case{"PaletteBelowOne",
             level(R"("0,0,0,0,1", "1,0,0,0,0", "2,0,0,0,-3")"),
             {"L.json: brick 1 (1, 0): palette index 0 is below 1",
              "L.json: brick 2 (2, 0): palette index -3 is below 1"}},
        Case{"FieldThatIsNoNumber",
             level(R"("0,0,0,0,1", "1,x,0,0,1", "2,0,0,0,3a")"),
             {"L.json: brick 1 (1, 0): field 1 \"x\" is not a whole number",
              "L.json: brick 2 (2, 0): field 4 \"3a\" is not a whole number"}},
        Case{"FieldsBeyond32Bits",
             level(R"("0,0,0,0,1", "2147483648,0,0,0,1", "1,1,0,0,1,4294967296")"),
             {"L.json: brick 1 (2147483647, 0): field 0 \"2147483648\" is not a whole number",
              "L.json: brick 1 (2147483647, 0): lies outside the 5 x 5 grid",
              "L.json: brick 2 (1, 1): field 5 \"4294967296\" is not a whole number"}},
        Case{"BrickNotAString", level(R"("0,0,0,0,1", 7)"), {"L.json: brick 1 (0, 0): is not a string"}},
        Case{"DuplicateCells",
             level(R"("2,2,0,0,1", "2,2,1,0,1", "2,2,0,0,5")"),
             {"L.json: brick 1 (2, 2): lies on the same cell as brick 0",
              "L.json: brick 2 (2, 2): lies on the same cell as brick 0"}},
        Case{"NoDestructibleBrick",
             level(R"("0,0,1,0,1", "1,0,1,0,1")"),
             {"L.json: no destructible brick inside the grid: the level can never be won"}},
        Case{"OnlyBrickOutsideGrid",
             level(R"("9,9,0,0,1")"),
             {"L.json: brick 0 (9, 9): lies outside the 5 x 5 grid",
              "L.json: no destructible brick inside the grid: the level can never be won"}},
        Case{"WalledInBrick",
             level(R"("2,2,0,0,1", "1,2,1,0,1", "3,2,1,0,1", "2,1,1,0,1", "2,3,1,0,1", "0,0,0,0,2")"),
             {"L.json: brick 0 (2, 2): no ball can reach it: grey bricks wall it in"}},
        Case{"BrickBehindBricksIsReachable",
             level(R"("2,2,0,0,1", "1,2,1,0,1", "3,2,1,0,1", "2,1,0,0,1", "2,3,1,0,1")"),
             {}},
        Case{"PropRuleProblems",
             level(R"("0,0,0,0,1")", R"("0,3,7", "1,2", "2,5,3", "0,1,2", "-1,1,2", "3,x,2", 4)"),
             {"L.json: prop rule 1: \"1,2\" has 2 fields, 3 are needed (lose count, lower seconds, upper "
              "seconds)",
              "L.json: prop rule 2: upper wait 3 s is below the lower wait 5 s",
              "L.json: prop rule 3: never applies: prop rule 0 already has lose count 0",
              "L.json: prop rule 4: lose count -1 is below 0",
              "L.json: prop rule 5: field 1 \"x\" is not a whole number",
              "L.json: prop rule 6: is not a string"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(LevelCheck, AMissingFileOrAFolderCannotBeRead) {
    TempDir dir;
    for (const std::string& path : {dir.path() + "/nothing.json", dir.path()}) {
        const levelcheck::LevelReport r = levelcheck::checkLevelFile(path);
        // Fatal, because the next line indexes the first problem.
        ASSERT_EQ(r.problems.size(), 1u) << path;
        EXPECT_EQ(levelcheck::formatProblem("F", r.problems[0]), "F: cannot be read") << path;
    }
}

TEST(LevelCheck, TruncatedFilesNeverPass) {
    // Every cut of a good file short of its closing brace is reported, never accepted or crashed on.
    const std::string good = level(R"("0,0,0,0,1", "1,1,1,0,1")");
    // The uncut text must pass first; otherwise the failures below would say nothing about the
    // cuts.
    ASSERT_TRUE(levelcheck::checkLevelText(good).ok());
    // Starts at 0, so empty text is one of the cuts. Writing n + 1 on the left avoids subtracting
    // from an unsigned size.
    for (size_t n = 0; n + 1 < good.size(); ++n) {
        EXPECT_FALSE(levelcheck::checkLevelText(good.substr(0, n)).ok()) << "cut at " << n;
    }
}

TEST(LevelCheck, ReadsItemsTheWayTheGameDoes) {
    const levelcheck::LevelReport r =
        levelcheck::checkLevelText(level(R"(" 3, 2,0,7,18", "1,1,0,0,2,4278190335")"));
    // Fatal, since both bricks are indexed below. The spaces before 3 and 2 in the first item must
    // not cost it its fields.
    ASSERT_EQ(r.bricks.size(), 2u);
    EXPECT_EQ(r.bricks[0].col, 3);
    EXPECT_EQ(r.bricks[0].row, 2);
    EXPECT_EQ(r.bricks[0].extra, 7);
    // Index 18 wraps to palette entry 0, a sixth field wins over the palette.
    EXPECT_EQ(levelcheck::brickColor(r.bricks[0]), (levelcheck::Rgb{252, 178, 0}));
    // 4278190335 is 0xFF0000FF: its low byte is the red of 255, and palette index 2 of the same
    // brick is not used.
    EXPECT_EQ(levelcheck::brickColor(r.bricks[1]), (levelcheck::Rgb{255, 0, 0}));
    EXPECT_EQ(levelcheck::paletteColor(17), (levelcheck::Rgb{55, 70, 219}));
    ASSERT_EQ(r.rules.size(), 1u);
    EXPECT_EQ(r.rules[0].lo, 3);
    EXPECT_EQ(r.rules[0].hi, 7);
}

TEST(LevelCheck, SplitsFieldsLikeTheGame) {
    using V = std::vector<std::string>;
    // An empty piece counts when a comma follows it, but nothing is added after a last comma. So
    // "a," gives one field and "," gives one empty field, while empty text gives none.
    EXPECT_EQ(levelcheck::splitFields("a,,b"), (V{"a", "", "b"}));
    EXPECT_EQ(levelcheck::splitFields(",a"), (V{"", "a"}));
    EXPECT_EQ(levelcheck::splitFields("a,"), (V{"a"}));
    EXPECT_EQ(levelcheck::splitFields(","), (V{""}));
    EXPECT_EQ(levelcheck::splitFields(""), V{});
    // Reading is lenient: it skips leading spaces, stops at the first character that is no digit,
    // and gives 0 when there is no number. The file check is stricter and reports a field such as
    // "3a".
    EXPECT_EQ(levelcheck::readField("  -12x"), -12);
    EXPECT_EQ(levelcheck::readField("x"), 0);
}

// Reachability on grids drawn top row first: '.' empty, 'o' brick, '#' grey.
struct Reach {
    const char* name;
    std::vector<std::string> art;
    // Same size and row order as art, because the result is compared with it row by row.
    std::vector<std::string> walledIn;  // 'x' where a brick must be walled in, anything else not
};

class Reachability : public ::testing::TestWithParam<Reach> {};

TEST_P(Reachability, FindsTheWalledInBricks) {
    const Reach& c = GetParam();
    // The first row sets the width, so a drawing needs at least one row and rows of equal length.
    const int w = static_cast<int>(c.art[0].size()), h = static_cast<int>(c.art.size());
    std::vector<CellKind> cells;
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            // Drawings start at the top but cells start at the bottom, so rows are flipped: with
            // five rows, row 0 reads art[4].
            const char ch = c.art[h - 1 - row][x];
            cells.push_back(ch == '#' ? CellKind::Grey : ch == 'o' ? CellKind::Brick : CellKind::Empty);
        }
    }
    const std::vector<bool> reached = levelcheck::reachableCells(w, h, cells);
    // Must hold before reached is indexed with positions taken from cells.
    ASSERT_EQ(reached.size(), cells.size());
    std::vector<std::string> got(h, std::string(w, '.'));
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(row) * w + x;
            // Flips the row back to drawing order. An unreached empty or grey cell is not marked,
            // because only bricks need to be hit.
            if (cells[at] == CellKind::Brick && !reached[at]) got[h - 1 - row][x] = 'x';
        }
    }
    std::vector<std::string> want = c.walledIn;
    for (std::string& line : want) {
        // Everything but 'x' becomes '.', so an expected drawing may keep other characters for
        // legibility.
        for (char& ch : line) ch = ch == 'x' ? 'x' : '.';
    }
    EXPECT_EQ(got, want);
}

// A brick is no lasting barrier: in DoorPluggedByABrick the ball can break the lower one and go on
// to the upper. Grid shape matters too. The 1 x 3 grid lets a ball pass its grey floor at the
// sides, but DiagonalGapIsClosed is 3 x 4, just one row taller than wide, and stays shut.
// TallGridStillClosedInside shows that open sides don't help a brick inside a full grey ring.
INSTANTIATE_TEST_SUITE_P(
    Grids, Reachability,
    ::testing::Values(Reach{"ClosedCage",
                            {".....", ".###.", ".#o#.", ".###.", "....."},
                            {".....", ".....", "..x..", ".....", "....."}},
                      Reach{"CageWithADoor",
                            {".....", ".###.", ".#o#.", ".#.#.", "....."},
                            {".....", ".....", ".....", ".....", "....."}},
                      Reach{"DoorPluggedByABrick",
                            {".....", ".###.", ".#o#.", ".#o#.", "....."},
                            {".....", ".....", ".....", ".....", "....."}},
                      // Bricks touch at their corners, so a diagonal gap lets no ball through.
                      Reach{
                          "DiagonalGapIsClosed", {"ooo", "#o#", ".#.", "..."}, {"xxx", ".x.", "...", "..."}},
                      Reach{"GreyFloorShutsASquareGrid", {"ooo", "ooo", "###"}, {"xxx", "xxx", "..."}},
                      // Two rows taller than wide: the ball fits past the sides.
                      Reach{"TallGridIsOpenAtTheSides", {"o", "o", "#"}, {".", ".", "."}},
                      // A wide block spans the field from wall to wall: nothing gets round it to the top.
                      Reach{"WideGridIsClosedAtTheTop", {"oooo", "####"}, {"xxxx", "...."}},
                      Reach{"TallGridStillClosedInside",
                            {"###", "#o#", "###", "...", "..."},
                            {"...", ".x.", "...", "...", "..."}}),
    [](const ::testing::TestParamInfo<Reach>& info) { return std::string(info.param.name); });

}  // namespace
