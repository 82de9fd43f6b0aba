#pragma once
// How alike two level designs are, colours aside: two levels that look and play the same are twins
// however much empty border their grids have, and whichever way round they face.
#include "tools/levelgen/LevelGrid.h"

namespace levelgen {

/// Two levels may be alike in fewer than this share of their cells.
constexpr double kMaxSharedCells = 0.9;

/// The share of cells two grids of one size have alike (kind only); 0 for grids of different sizes.
double sharedCells(const Grid& a, const Grid& b);

/// The part of a grid that holds its design: the smallest box round its destructible bricks, every kind
/// of cell inside it kept. An empty grid for a grid without destructible bricks.
Grid cropToBricks(const Grid& g);

/// The share of cells two designs have alike once each is cropped to its bricks, laid over each other in
/// the frame of the larger crop at the shift and facing (one of them mirrored left to right or not)
/// where they agree most (empty, brick or grey alike). Cells outside the smaller crop count as empty. 1 for
/// the same design on grids of any size, 0 when either has no brick.
double designLikeness(const Grid& a, const Grid& b);

}  // namespace levelgen
