#pragma once
// The index of the field's resting shapes (bricks, walls, and bodies while they
// sleep). Every step asks it, once a ball, which of them touch the ball's box.
// Chipmunk's spatial hash answers by hashing each cell the box covers and
// walking that bin's list, where each brick, being wider than a hash cell,
// stands in four to nine cells. This index keeps the shapes on a grid laid
// over the bricks' own cells as well: a box is answered from the one to four
// grid cells it covers, one array lookup each, by the shapes whose boxes meet
// it. Segment queries, and everything else, go to the spatial hash it wraps,
// which keeps the order in which a ray meets the shapes.
#include <chipmunk/chipmunk.h>

namespace static_grid {

/// Puts the grid in place of the space's static-shape index, which it keeps
/// and forwards to; the shapes already there join the grid. Grid cells are
/// cell design units wide, with a corner at origin. The grid grows to cover
/// the shapes it is given, up to a bound; a shape beyond that is kept in the
/// cells at the grid's edge, still found, only slower.
void Install(cpSpace* space, cpVect origin, cpFloat cell);

/// Whether the space's static shapes are on the grid.
bool IsInstalled(const cpSpace* space);

/// Columns and rows the grid spans (0 when not installed), for tests.
int Columns(const cpSpace* space);
int Rows(const cpSpace* space);
/// The grid cells a static shape stands in (0 if it is not on the grid), for tests.
int CellsHolding(const cpSpace* space, const cpShape* shape);

}  // namespace static_grid
