#pragma once
// The spatial index of the field's moving shapes. Balls never collide with
// each other (their filters say so), yet a general index pairs up every two
// balls that come close and lets the filter throw the pair away: at 800 balls
// that is almost all of a step. This index keeps the balls in a list of their
// own and pairs each ball only with the static shapes (through the space's
// static index) and with the few other moving shapes (paddle, border, falling
// props). Everything else behaves as Chipmunk's own indexes do: insert,
// remove, reindex, contains, and bounding-box and segment queries over every
// shape, so point, box, shape and segment queries of the space work through it.
#include <chipmunk/chipmunk.h>

namespace field_index {

/// Puts the index in place of the space's dynamic-shape index, with the space's
/// static index as its partner, and moves the shapes over. A shape whose filter
/// categories lie within swarm and whose mask has none of them joins the swarm:
/// two such shapes can never collide. The filter is read again every step.
void Install(cpSpace* space, cpBitmask swarm);

/// Whether the space's dynamic shapes are in this index.
bool IsInstalled(const cpSpace* space);

/// Shapes in the swarm and other moving shapes, for tests and benchmarks.
int SwarmCount(const cpSpace* space);
int OtherCount(const cpSpace* space);

}  // namespace field_index
