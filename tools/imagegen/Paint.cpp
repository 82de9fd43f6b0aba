/*
 * Builds paints as callables that map a point to a colour. Gradients turn the point into a
 * position clamped to 0..1 and look it up in a stop list, which copies of a paint share; the
 * two-colour forms go through the stop-list forms.
 */
#include "tools/imagegen/Paint.h"

#include <memory>

namespace imagegen {
namespace {

// Stops must ascend, since the first one at or beyond t ends the search. With stops at 0.35 and 1,
// t = 0.675 mixes them half and half; an empty list gives a default Rgba.
Rgba sampleStops(const std::vector<std::pair<float, Rgba>>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            const float span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second,
                       span > 0 ? (t - stops[i - 1].first) / span : 1.f);
        }
    return stops.back().second;
}

}  // namespace

Paint solid(Rgba c) {
    return [c](V2) { return c; };
}

Paint linear(V2 a, Rgba c0, V2 b, Rgba c1) {
    return linearStops(a, b, {{0.f, c0}, {1.f, c1}});
}

Paint linearStops(V2 a, V2 b, std::vector<std::pair<float, Rgba>> stops) {
    const V2 ab = b - a;
    // The floor avoids dividing by zero when a equals b; the position is then 0 and the first stop
    // fills everything.
    const float len2 = std::max(dot(ab, ab), 1e-6f);
    auto shared = std::make_shared<const std::vector<std::pair<float, Rgba>>>(std::move(stops));
    return [a, ab, len2, shared](V2 p) { return sampleStops(*shared, clamp01(dot(p - a, ab) / len2)); };
}

Paint radial(V2 c, float r, Rgba c0, Rgba c1) {
    return radialStops(c, r, {{0.f, c0}, {1.f, c1}});
}

Paint radialStops(V2 c, float r, std::vector<std::pair<float, Rgba>> stops) {
    auto shared = std::make_shared<const std::vector<std::pair<float, Rgba>>>(std::move(stops));
    return [c, r, shared](V2 p) { return sampleStops(*shared, clamp01(length(p - c) / r)); };
}

}  // namespace imagegen
