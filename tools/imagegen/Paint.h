#pragma once
// Paints: the colour of a filled shape at each point.
#include <functional>
#include <utility>
#include <vector>

#include "tools/imagegen/Geometry.h"

namespace imagegen {

using Paint = std::function<Rgba(V2)>;

Paint solid(Rgba c);
/// Linear gradient from c0 at a to c1 at b, clamped beyond both.
Paint linear(V2 a, Rgba c0, V2 b, Rgba c1);
/// Linear gradient through stops (t in 0..1 along a→b, ascending).
Paint linearStops(V2 a, V2 b, std::vector<std::pair<float, Rgba>> stops);
/// Radial gradient from c0 at the centre to c1 at radius r.
Paint radial(V2 c, float r, Rgba c0, Rgba c1);
Paint radialStops(V2 c, float r, std::vector<std::pair<float, Rgba>> stops);
/// Vertical gradient between y0 and y1: the common case of buttons and panels.
inline Paint vertical(float y0, Rgba top, float y1, Rgba bottom) {
    return linear({0, y0}, top, {0, y1}, bottom);
}

}  // namespace imagegen
