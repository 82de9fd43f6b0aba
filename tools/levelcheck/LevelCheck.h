#pragma once
// Validation of level files: reads a level the way the game does and lists
// every problem by file, brick and prop rule. Shared by the levelcheck tool,
// the level generator and the tests.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace levelcheck {

/// What one grid cell holds, as far as a ball is concerned.
enum class CellKind : uint8_t { Empty, Brick, Grey };

/// An 8-bit RGB colour.
struct Rgb {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

/// One level item as the game reads it: missing fields read as 0.
struct Brick {
    int col = 0;
    int row = 0;
    int kind = 0;  ///< 0 brick, 1 grey brick
    int extra = 0;
    int palette = 0;  ///< 1-based palette index
    int fields = 0;   ///< number of comma-separated fields in the string
    bool hasColor = false;
    uint32_t color = 0;  ///< field 5: red in bits 24-31, green 16-23, blue 8-15
    bool inGrid = false;
    bool reachable = true;  ///< false when grey bricks wall it in
};

/// One prop-drop rule: after `loses` losses the wait is drawn from [lo, hi) seconds.
struct PropRule {
    int loses = 0;
    int lo = 0;
    int hi = 0;
};

/// One problem; `brick` or `rule` is the 0-based index it belongs to, or -1.
struct Problem {
    int brick = -1;
    int rule = -1;
    int col = 0;
    int row = 0;
    std::string what;
};

/// A shape a ball may get caught in; `brick` is the grey brick it belongs to, or -1 for a
/// place (col, row) of the field, which may lie beside or above the grid.
struct Warning {
    int brick = -1;
    int col = 0;
    int row = 0;
    std::string what;
};

/// A level as read plus everything wrong with it.
struct LevelReport {
    bool parsed = false;  ///< JSON with an object at its root
    int width = 0;
    int height = 0;
    int ballCt = 0;
    std::vector<Brick> bricks;
    std::vector<PropRule> rules;
    std::vector<Problem> problems;
    /// Trap shapes; only looked for in a level without problems.
    std::vector<Warning> warnings;
    /// With every destructible brick gone, how long a ball takes on average to come back down (s).
    double escapeSeconds = 0;
    bool ok() const { return problems.empty(); }
};

/// Largest grid side the checker accepts; the game shrinks cells below 6 units past it.
constexpr int kMaxGridSide = 120;

/// Checks the text of a level file. Parsing stops after the first JSON value, like the game's.
LevelReport checkLevelText(std::string_view text);

/// Reads and checks one file; an unreadable file is reported as a problem.
LevelReport checkLevelFile(const std::string& path);

/// "FILE: brick K (x, y): what", "FILE: prop rule K: what" or "FILE: what".
std::string formatProblem(const std::string& file, const Problem& p);

/// "FILE: warning: brick K (x, y): what" or "FILE: warning: what".
std::string formatWarning(const std::string& file, const Warning& w);

/// Which cells a ball can reach (index row * width + col, row 0 lowest); see reachabilityRule().
std::vector<bool> reachableCells(int width, int height, const std::vector<CellKind>& cells);

/// The reachability rule in words, for the tool's help.
const char* reachabilityRule();

/// Number of entries in the brick palette.
constexpr int kPaletteSize = 17;

/// Palette colour of a 1-based index, wrapped into range the way the game does.
Rgb paletteColor(int index);

/// The colour a brick is drawn with in play (palette, field 5, or grey).
Rgb brickColor(const Brick& b);

/// Colour of grey bricks.
constexpr Rgb kGrey{166, 166, 166};

/// Splits at commas like the game: empty pieces kept, none after a trailing comma.
std::vector<std::string> splitFields(std::string_view text);

/// Reads a field like the game: white space, sign, digits up to the first non-digit; no digits is 0.
long long readField(std::string_view field);

}  // namespace levelcheck
