/*
 * Stateless helpers for text, numbers and vectors that take care of edge cases such as int
 * overflow and float rounding.
 */
#include "app/Helpers.h"

#include <climits>

#include <algorithm>
#include <cfloat>
#include <cmath>

// What out already holds stays. "a,,b," split at "," adds "a", "" and "b"; an empty text adds
// nothing.
void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& separator) {
    if (separator.empty()) return;  // would never advance
    std::string::size_type start = 0;
    std::string::size_type pos = text.find(separator);
    while (pos != std::string::npos) {
        out.push_back(text.substr(start, pos - start));
        start = pos + separator.size();
        pos = text.find(separator, start);
    }
    if (start < text.size()) out.push_back(text.substr(start));
}

std::string to_stringEx(int value) {
    return std::to_string(value);
}

int AddClamped(int a, int b) {
    // Summed in long long, where two ints cannot overflow, so INT_MAX + 1 is seen as too large and
    // held.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// Direction (1, -1) on normal (0, 1) has dot -1 and s -2, which gives (1, 1).
pf::Vec2 Reflect2D(const pf::Vec2& direction, const pf::Vec2& normal) {
    double dot = static_cast<double>(direction.x) * normal.x + static_cast<double>(direction.y) * normal.y;
    float s = 2.f * static_cast<float>(dot);
    return {direction.x - normal.x * s, direction.y - normal.y * s};
}

// The slack is the rounding of the inputs: 1.001f - 1.0f is 0.00100005, which must match.
bool MatchFloat(float a, float b) {
    return std::fabs(a - b) <= 0.001f + FLT_EPSILON * std::max(std::fabs(a), std::fabs(b));
}
