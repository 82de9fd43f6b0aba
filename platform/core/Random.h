#pragma once
// The one random engine of the game, so a fixed seed replays a round exactly.
#include <cstdint>
#include <random>

namespace pf {

class Random {
public:
    static std::mt19937& engine();
    static void seed(uint32_t s);
    /// Uniform in [0, 1).
    static float rand01();
    /// Uniform integer in [lo, hi], both included.
    static int randInt(int lo, int hi);
};

}  // namespace pf
