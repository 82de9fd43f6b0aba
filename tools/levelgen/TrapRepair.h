#pragma once
// Keeps balls from getting caught: opens grey bricks where levelcheck's trap
// check finds a gap that catches a ball, a pocket that shuts it in, or a field
// it takes too long to come back down from.
#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/TrapCheck.h"
#include "tools/levelgen/LevelGrid.h"

namespace levelgen {

/// levelcheck's reading of a grid: every cell a brick of five fields, in the file's order.
levelcheck::LevelReport reportOf(const Grid& g);

/// Turns grey bricks into bricks of a neighbour's colour, a mirrored pair at a time, where the slowest
/// balls are, until the trap check warns of nothing and balls come back down within maxEscape seconds
/// on average, or `budget` grey bricks were turned. Returns how many were; `traps` holds the last check.
int openTraps(Grid& g, double maxEscape, int budget, levelcheck::TrapReport& traps);

}  // namespace levelgen
