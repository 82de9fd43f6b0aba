#include "tools/levelcheck/FieldGeometry.h"

#include <algorithm>

namespace levelcheck {

FieldGeometry fieldGeometry(int width, int height) {
    FieldGeometry g;
    g.width = width;
    g.height = height;
    // The game fits 1.2 n + 0.2 cell sides of the larger grid side into the band.
    const double sw = width + (0.2 * width + 0.2), sh = height + (0.2 * height + 0.2);
    g.side = kBandSide / std::max(sw, sh);
    g.gap = 0.2 * g.side;
    g.pitch = g.side + g.gap;
    // The ball's sprite is a cell (at least 10 units) and its body a gap smaller.
    g.ball = std::max(g.side, 10.0) - g.gap;
    g.x0 = (kBandSide - (g.gap + g.pitch * width)) * 0.5;
    g.y0 = (kBandSide - (g.gap + g.pitch * height)) * 0.5;
    return g;
}

}  // namespace levelcheck
