#pragma once
// Where the game puts a level's bricks, the ball and the field's edges, in
// design units. Band coordinates: x from 0 at the left wall to 720 at the right
// wall, y from 0 at the bottom of the 720 x 720 brick band to 720 at its top;
// the ceiling (the top bar's lower edge) lies a little above the band.

namespace levelcheck {

/// Side of the square band the block is centred in, and the width between the walls.
constexpr double kBandSide = 720.0;
/// The ceiling lies this far above the top of the band, whatever the screen's height.
constexpr double kCeilingAboveBand = 5.0;

struct FieldGeometry {
    int width = 0;          ///< grid columns
    int height = 0;         ///< grid rows
    double side = 0;        ///< cell side
    double gap = 0;         ///< gap between cells, a fifth of the side
    double pitch = 0;       ///< side + gap: cell centres are this far apart, and each brick's box this wide
    double ball = 0;        ///< diameter of the ball's body
    double x0 = 0, y0 = 0;  ///< lower left corner of the block, gaps included

    /// Centre of column col (0 leftmost) and row row (0 lowest); outside the grid the lattice continues.
    double cellX(int col) const { return x0 + gap + 0.5 * side + col * pitch; }
    double cellY(int row) const { return y0 + gap + 0.5 * side + row * pitch; }
    /// Edges of the union of the bricks' boxes.
    double blockLeft() const { return cellX(0) - 0.5 * pitch; }
    double blockRight() const { return cellX(width - 1) + 0.5 * pitch; }
    double blockBottom() const { return cellY(0) - 0.5 * pitch; }
    double blockTop() const { return cellY(height - 1) + 0.5 * pitch; }
    double ceiling() const { return kBandSide + kCeilingAboveBand; }
};

/// The game's layout of a width x height grid (both at least 1).
FieldGeometry fieldGeometry(int width, int height);

}  // namespace levelcheck
