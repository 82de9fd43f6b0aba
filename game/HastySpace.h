#pragma once
// The threaded space header has no C++ guard of its own.
#include <chipmunk/chipmunk.h>
extern "C" {
#include <chipmunk/cpHastySpace.h>
}
