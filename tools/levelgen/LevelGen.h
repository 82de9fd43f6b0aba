#pragma once
// The 300 shipped levels: which design each level gets, how it is built, and its file text.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelgen/LevelGrid.h"
#include "tools/levelgen/Likeness.h"
#include "tools/levelgen/SweepVerdicts.h"

namespace levelgen {

/// Number of levels in the one pack the game ships.
constexpr int kLevelCount = 300;

/// First level with grey bricks.
constexpr int kFirstGreyLevel = 8;

/// No grid side is longer than this: the game fits the longer side into its 720-unit band, and at 18
/// cells a brick's box (the brick and its gap) is still 24 px wide in a window 450 px wide (the brick
/// itself and the ball 20.6 px).
constexpr int kMaxSide = 18;

/// Word levels on grids of this side and more spell in the 5 x 7 font, smaller ones in the 3 x 5 font.
constexpr int kLargeTextSide = 15;

/// The first levels stay as they were first shipped (tests and players know them); the generator
/// checks the later ones for traps and likeness.
constexpr int kKeptLevels = 20;

/// The kinds of design a level is built from.
enum class Family { Tutorial, Figure, Geometric, Mirror, Text, Tiles, Walls, Maze, Vault, Finale };

const char* familyName(Family f);

/// One generated level.
struct Level {
    int number = 0;
    Family family = Family::Tutorial;
    std::string detail;        ///< the figure, word or pattern it shows
    int salt = 0;              ///< which of the level's designs it is
    double escapeSeconds = 0;  ///< how long balls take to come back down once the bricks are gone
    Grid grid{1, 1};
    Grid design{1, 1};  ///< the grid as its design drew it, before any grey brick was opened
    std::vector<levelcheck::PropRule> rules;
};

/// Builds level n (1 to kLevelCount) from its plan; `salt` varies the seed. Always the same for the same
/// arguments.
Level buildLevel(int n, int salt = 0);

/// Every shipped level in order. A later level (past kKeptLevels) has grey bricks opened where the trap
/// check finds balls caught; one still caught, one whose balls take longer than maxEscapeSeconds to come
/// back down, or a twin of an earlier level (twins) is built again with another salt, so no two levels
/// play alike. So is any level, a kept one too, whose design a verdict turned down.
std::vector<Level> buildAll(const std::vector<Verdict>& verdicts = shippedVerdicts());

/// How long balls may take on average to come back down from level n once its bricks are gone (s).
double maxEscapeSeconds(int n);
/// The same for a built level: walls, which keep all their grey, may take twice as long.
double maxEscapeSeconds(const Level& level);

/// Whether two levels are too much alike: kMaxSharedCells of their cells alike as they stand, or of
/// their bricks cropped (designLikeness) as they stand or as their designs drew them.
bool twins(const Level& a, const Level& b);

/// How alike two levels are: the largest of the shares twins() compares.
double likeness(const Level& a, const Level& b);

/// Prop-drop rules of level n: the wait between drops shrinks with every loss.
std::vector<levelcheck::PropRule> propRules(int n);

/// The level file text.
std::string levelJson(const Level& level);

/// The text of "data/Config.json".
std::string configJson();

/// Writes OUTDIR/data/Config.json and OUTDIR/data/1.json ... 300.json, checking each level first.
/// Prints one summary line per level to `log` when it is not null. False with `error` set on failure.
bool writeAll(const std::string& outDir, std::string& error, std::FILE* log,
              const std::vector<Verdict>& verdicts = shippedVerdicts());

/// Checks a built level against the rules every shipped level keeps (a problem, a trap, a slow escape,
/// grey before its level, a side over kMaxSide, a walls level that lost grey, letters that do not stand
/// out); the first rule it breaks in words, empty when it keeps them all.
std::string brokenRule(const Level& level);

}  // namespace levelgen
