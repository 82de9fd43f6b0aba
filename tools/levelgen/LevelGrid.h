#pragma once
// A level under construction and the seeded random source that shapes it.
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelgen/Figures.h"

namespace levelgen {

using levelcheck::CellKind;

/// One grid cell; `color` is a palette index (1 to 17) for bricks.
struct Cell {
    CellKind kind = CellKind::Empty;
    int color = 0;
};

/// The bricks of one level. y = 0 is the top row, as in the art; the file flips it.
class Grid {
public:
    Grid(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    /// The cell at (x, y); outside the grid an empty cell.
    Cell at(int x, int y) const;
    bool isEmpty(int x, int y) const { return at(x, y).kind == CellKind::Empty; }
    bool isBrick(int x, int y) const { return at(x, y).kind == CellKind::Brick; }
    bool isGrey(int x, int y) const { return at(x, y).kind == CellKind::Grey; }

    /// Setters ignore cells outside the grid, so shapes may be drawn past the edge.
    void brick(int x, int y, int color);
    void grey(int x, int y);
    void clear(int x, int y);

    int count(CellKind kind) const;

    /// Whether the brick at (x, y) was drawn by stamp(): a figure's or a letter's, not its background's.
    bool isInk(int x, int y) const {
        return inside(x, y) && ink_[static_cast<size_t>(y) * w_ + x] && isBrick(x, y);
    }

    /// Draws art with its top-left cell at (x, y) and marks its bricks as ink. '#' becomes grey when
    /// `greyAllowed`, else the colour `greyAsColor` (0: left empty). Roles past the end of `colors` take its
    /// last entry.
    void stamp(const Art& art, int x, int y, const std::vector<int>& colors, bool greyAllowed,
               int greyAsColor = 0);

    /// Turns grey bricks that shut bricks in into bricks of a neighbour's colour, bottom first,
    /// until a ball can reach every brick. Returns how many were turned.
    int openWalledIn();

    /// Cells in the checker's order: row 0 lowest.
    std::vector<CellKind> kindsBottomUp() const;

private:
    int w_, h_;
    std::vector<Cell> cells_;
    std::vector<bool> ink_;
};

/// A small deterministic random source (splitmix64): the same seed gives the same levels everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next();
    /// Uniform in [0, n); 0 when n < 1.
    int below(int n);
    /// Uniform in [lo, hi], both included.
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    /// Uniform in [0, 1).
    double uniform();
    /// True with probability p.
    bool chance(double p);
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(static_cast<int>(v.size()))];
    }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
    }

private:
    uint64_t s_;
};

}  // namespace levelgen
