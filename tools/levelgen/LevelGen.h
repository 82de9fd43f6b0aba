#pragma once
// The 300 shipped levels: which design each level gets, how it is built, and its file text.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelgen/LevelGrid.h"

namespace levelgen {

/// Number of levels in the one pack the game ships.
constexpr int kLevelCount = 300;

/// First level with grey bricks.
constexpr int kFirstGreyLevel = 8;

/// The first levels stay as they were first shipped (tests and players know them); the generator
/// checks the later ones for traps and likeness.
constexpr int kKeptLevels = 20;

/// Two levels of one size may share fewer than this share of their cells (empty, brick or grey).
constexpr double kMaxSharedCells = 0.9;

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
    std::vector<levelcheck::PropRule> rules;
};

/// Builds level n (1 to kLevelCount) from its plan; `salt` varies the seed. Always the same for the same
/// arguments.
Level buildLevel(int n, int salt = 0);

/// Every shipped level in order. A later level (past kKeptLevels) has grey bricks opened where the trap
/// check finds balls caught; one still caught, one whose balls take longer than maxEscapeSeconds to come
/// back down, one a sweep rejected, or one that shares kMaxSharedCells of its cells with an earlier level
/// of its size is built again with another salt, so no two levels play alike.
std::vector<Level> buildAll();

/// How long balls may take on average to come back down from level n once its bricks are gone (s).
double maxEscapeSeconds(int n);

/// The share of cells two grids of one size have alike (kind only); 0 for grids of different sizes.
double sharedCells(const Grid& a, const Grid& b);

/// Prop-drop rules of level n: the wait between drops shrinks with every loss.
std::vector<levelcheck::PropRule> propRules(int n);

/// The level file text.
std::string levelJson(const Level& level);

/// The text of "data/Config.json".
std::string configJson();

/// Writes OUTDIR/data/Config.json and OUTDIR/data/1.json ... 300.json, checking each level first.
/// Prints one summary line per level to `log` when it is not null. False with `error` set on failure.
bool writeAll(const std::string& outDir, std::string& error, std::FILE* log);

}  // namespace levelgen
