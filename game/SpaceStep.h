#pragma once
// One physics step that repeats from run to run.
#include <chipmunk/chipmunk.h>

namespace space_step {

/// Steps the space by dt seconds as the threaded space does on one thread
/// (integrate, find contacts, sleep, solve), except that the contacts are
/// solved, and the separate callbacks run, in the order the shapes were added
/// to the space. Chipmunk keeps both in tables keyed by memory address, so
/// with address randomisation its order, and with it the bounces and the
/// random numbers the callbacks draw, changes from run to run.
void Step(cpSpace* space, cpFloat dt);

}  // namespace space_step
