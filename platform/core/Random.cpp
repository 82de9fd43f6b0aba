#include "platform/core/Random.h"

namespace pf {

std::mt19937& Random::engine() {
    static std::mt19937 e{5489u};
    return e;
}

void Random::seed(uint32_t s) {
    engine().seed(s);
}

float Random::rand01() {
    // Built from 24 random bits so the result is exactly representable and never 1.
    return static_cast<float>(engine()() >> 8) * (1.0f / 16777216.0f);
}

int Random::randInt(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi);
    return d(engine());
}

}  // namespace pf
