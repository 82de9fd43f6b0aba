#pragma once
// Trap shapes: places where a ball can get caught for good. Two kinds: a gap
// between a grey brick and a wall or the ceiling that catches a ball, and a
// pocket of grey bricks that a ball enters but hardly ever leaves. These are
// warnings: whether a ball really gets caught is for a sweep of real rounds
// to decide.
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"

namespace levelcheck {

/// A gap wider than half the ball's body and narrower than this many of it catches a ball.
constexpr double kTightGap = 1.5;
/// A ball that has neither come back down after this long (seconds) nor seen more than
/// kConfineShare of the places a ball can reach is shut in.
constexpr double kConfineSeconds = 60.0;
constexpr double kConfineShare = 0.5;
/// Ball speed in design units per second.
constexpr double kBallSpeed = 420.0;

/// How long balls take to leave one part of the field once every destructible brick is gone.
struct Pocket {
    int colLo = 0, colHi = 0, rowLo = 0, rowHi = 0;  ///< lattice cells it covers (outside the grid too)
    int places = 0;                                  ///< start places in it
    int tries = 0;
    int confined = 0;        ///< tries that stayed shut in
    double meanSeconds = 0;  ///< mean time to come back down, at most kConfineSeconds
};

/// Everything the trap check measured on a level.
struct TrapReport {
    std::vector<Warning> warnings;
    std::vector<Pocket> pockets;   ///< the trapping ones, also among the warnings
    double meanEscapeSeconds = 0;  ///< over every try, at most kConfineSeconds: how long the last bricks take
    int tries = 0;
    /// The start places: a lattice of cell centres, columns colLo … colLo + latticeWidth - 1 and rows
    /// rowLo … (row 0 the lowest grid row), continued past the grid up to the walls and the ceiling.
    int colLo = 0, rowLo = 0, latticeWidth = 0, latticeHeight = 0;
    /// Per lattice place (row-major from (colLo, rowLo)): the mean seconds its balls took to come
    /// back down, or -1 where no ball starts (grey, out of reach, or below the grid).
    std::vector<double> placeSeconds;
    /// The mean seconds of place (col, row), -1 outside the lattice or where no ball starts.
    double secondsAt(int col, int row) const;
};

/// Looks for trap shapes in a level that passed the other checks.
TrapReport findTraps(const LevelReport& level);

/// The trap rules in words, for the tool's help.
const char* trapRules();

}  // namespace levelcheck
