#pragma once
// Chipmunk's own structures and internal functions (shipped with
// libchipmunk-dev), for the game's spatial index and its step. The header has
// no C++ guard of its own.
#include <chipmunk/chipmunk.h>
extern "C" {
#include <chipmunk/chipmunk_private.h>
}
