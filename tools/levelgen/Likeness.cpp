/*
 * Scores how alike two grids are by kind of cell, either in place or as designs cropped to their
 * bricks. The design score crops both grids, packs their rows into 64-bit masks and counts
 * differing cells with bit operations. It does so for both facings and each shift of the smaller
 * crop, keeps the best count, and stops early once no better one is possible.
 */
#include "tools/levelgen/Likeness.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace levelgen {
namespace {

// A cropped design as one bit mask per row for bricks and one for grey, bit x for column x.
struct Masks {
    int width = 0, height = 0;
    std::vector<uint64_t> brick, grey;
};

constexpr int kMaxMaskWidth = 64;

Masks masksOf(const Grid& g, bool mirror) {
    // A row has one bit per column in a 64-bit word, so a wider crop cannot be compared and ends
    // the program.
    if (g.width() > kMaxMaskWidth) {
        std::fprintf(stderr,
                     "levelgen: a cropped design of %d columns is wider than the %d the likeness takes\n",
                     g.width(), kMaxMaskWidth);
        std::abort();
    }
    Masks m;
    m.width = g.width();
    m.height = g.height();
    for (int y = 0; y < g.height(); ++y) {
        uint64_t b = 0, s = 0;
        for (int x = 0; x < g.width(); ++x) {
            const int col = mirror ? g.width() - 1 - x : x;
            // The widening to 64 bits must come before the shift: a bool would be promoted to int,
            // too narrow for the higher columns.
            b |= uint64_t(g.isBrick(col, y)) << x;
            s |= uint64_t(g.isGrey(col, y)) << x;
        }
        m.brick.push_back(b);
        m.grey.push_back(s);
    }
    return m;
}

// Cells alike when a lies at (ax, ay) and b at (bx, by) in a frame of w x h that holds both.
int alike(const Masks& a, int ax, int ay, const Masks& b, int bx, int by, int w, int h) {
    int differ = 0;
    for (int y = 0; y < h; ++y) {
        const int ra = y - ay, rb = y - by;
        const bool inA = ra >= 0 && ra < a.height, inB = rb >= 0 && rb < b.height;
        const uint64_t ab = inA ? a.brick[static_cast<size_t>(ra)] << ax : 0;
        const uint64_t ag = inA ? a.grey[static_cast<size_t>(ra)] << ax : 0;
        const uint64_t bb = inB ? b.brick[static_cast<size_t>(rb)] << bx : 0;
        const uint64_t bg = inB ? b.grey[static_cast<size_t>(rb)] << bx : 0;
        // Joining the two differences with "or" counts a cell once: brick against grey differs in
        // both masks but is one cell. Rows outside a design are 0 and so compare as empty.
        differ += static_cast<int>(std::bitset<64>((ab ^ bb) | (ag ^ bg)).count());
    }
    return w * h - differ;
}

}  // namespace

double sharedCells(const Grid& a, const Grid& b) {
    if (a.width() != b.width() || a.height() != b.height()) return 0;
    int same = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) same += a.at(x, y).kind == b.at(x, y).kind;
    }
    return same / double(a.width() * a.height());
}

Grid cropToBricks(const Grid& g) {
    // The box starts inside out, so x1 is still -1 if no brick was found.
    int x0 = g.width(), y0 = g.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            if (!g.isBrick(x, y)) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return Grid(0, 0);
    Grid out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Cell c = g.at(x, y);
            if (c.kind == CellKind::Brick) out.brick(x - x0, y - y0, c.color);
            if (c.kind == CellKind::Grey) out.grey(x - x0, y - y0);
        }
    }
    return out;
}

double designLikeness(const Grid& ga, const Grid& gb) {
    const Grid ca = cropToBricks(ga), cb = cropToBricks(gb);
    if (ca.width() == 0 || cb.width() == 0) return 0;
    const int w = std::max(ca.width(), cb.width()), h = std::max(ca.height(), cb.height());
    const Masks a = masksOf(ca, false);
    // Every cell one design fills more than the other differs: that bounds the cells alike from above.
    const int cells = w * h;
    const int filledA = ca.width() * ca.height() - ca.count(CellKind::Empty);
    const int filledB = cb.width() * cb.height() - cb.count(CellKind::Empty);
    // In a frame of 20 cells with 12 filled in one design and 9 in the other, at least 3 differ,
    // so 17 is the best possible and the search may stop there.
    const int bound = cells - std::abs(filledA - filledB);
    int best = 0;
    for (const bool mirror : {false, true}) {
        // Mirroring one design is enough: mirroring the other would give the same overlays seen
        // from behind, with the same counts.
        const Masks b = masksOf(cb, mirror);
        // The smaller crop slides inside the frame along each axis, the larger stays put.
        for (int sy = 0; sy <= h - std::min(a.height, b.height); ++sy) {
            // Each axis picks its own slider, so a can move down while b moves across. With a 3
            // rows high and b 5, a takes shifts 0 to 2. The shifted crop stays within the frame,
            // so no mask bit is pushed out.
            const int ay = a.height < b.height ? sy : 0, by = b.height <= a.height ? sy : 0;
            if (a.height == b.height && sy > 0) break;
            for (int sx = 0; sx <= w - std::min(a.width, b.width); ++sx) {
                const int ax = a.width < b.width ? sx : 0, bx = b.width <= a.width ? sx : 0;
                if (a.width == b.width && sx > 0) break;
                best = std::max(best, alike(a, ax, ay, b, bx, by, w, h));
                if (best == bound) return best / double(cells);
            }
        }
    }
    return best / double(cells);
}

}  // namespace levelgen
