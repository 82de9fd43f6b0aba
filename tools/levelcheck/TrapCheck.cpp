/*
 * Looks for spots where a ball could stay caught once the destructible bricks are gone and only
 * the grey ones remain. findTraps first has tightGaps compare the gaps at the ceiling and the
 * walls with the ball's size, which needs no simulation. It then builds an EmptyField, floods the
 * lattice of cell centres from below the block to learn which places a ball can get to, and flies
 * several balls from each. Places whose balls neither come down nor roam are joined into pockets.
 * The flights use fixed number sequences instead of chance, so the same level gives the same
 * report.
 */
#include "tools/levelcheck/TrapCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/levelcheck/FieldGeometry.h"

namespace levelcheck {
namespace {

// Both values are passed whatever fmt holds; a format with a single %.1f ignores the second, so
// callers pass 0 there. Text beyond 159 characters is cut off.
std::string format(const char* fmt, double a, double b) {
    char buf[160];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

struct Vec {
    double x = 0, y = 0;
};

// Lower left corner x1, y1 and upper right corner x2, y2, with y pointing up.
struct Box {
    double x1, y1, x2, y2;
};

// FlipX reverses the horizontal part of the direction after a hit on an upright face, FlipY the
// vertical part after a hit on a level one. Escape means the ball has dropped below the block.
enum class Event { None, FlipX, FlipY, Escape };

// The field with every destructible brick gone, seen by the ball's centre: grey boxes grown by
// the ball's radius, the walls and the ceiling moved in by it.
class EmptyField {
public:
    // Growing the boxes by the radius lets the ball be handled as a point. The grown corners stay
    // square, so a ball that grazes a corner bounces as if it had met a face. Neighbouring boxes
    // overlap once grown, even those that touch only at a corner, which leaves no slit for the
    // centre to slip through.
    EmptyField(const FieldGeometry& g, const std::vector<CellKind>& cells) : g_(g) {
        r_ = 0.5 * g.ball;
        left_ = r_;
        right_ = kBandSide - r_;
        top_ = g.ceiling() - r_;
        // At this height the whole ball is below the lowest row's boxes, not just its centre.
        escape_ = g.blockBottom() - r_;
        // One box per run of grey bricks along a row: fewer boxes, and no seams to catch on.
        for (int row = 0; row < g.height; ++row) {
            for (int col = 0; col < g.width;) {
                if (cells[static_cast<size_t>(row) * g.width + col] != CellKind::Grey) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end + 1 < g.width &&
                       cells[static_cast<size_t>(row) * g.width + end + 1] == CellKind::Grey)
                    ++end;
                boxes_.push_back({g.cellX(col) - 0.5 * g.pitch - r_, g.cellY(row) - 0.5 * g.pitch - r_,
                                  g.cellX(end) + 0.5 * g.pitch + r_, g.cellY(row) + 0.5 * g.pitch + r_});
                col = end + 1;
            }
        }
    }

    double escapeLine() const { return escape_; }

    // The limits themselves count as free: there the ball touches a wall or a brick without
    // overlapping it. Nothing bounds p from below.
    bool free(Vec p) const {
        if (p.x < left_ || p.x > right_ || p.y > top_) return false;
        for (const Box& b : boxes_)
            if (p.x > b.x1 && p.x < b.x2 && p.y > b.y1 && p.y < b.y2) return false;
        return true;
    }

    // The first box the centre enters moving by v, within tMax (in units of v); the face tells
    // which way it turns.
    Event firstBox(Vec p, Vec v, double tMax, double& t) const {
        Event e = Event::None;
        t = tMax;
        const double ix = v.x != 0 ? 1 / v.x : 0, iy = v.y != 0 ? 1 / v.y : 0;
        for (const Box& b : boxes_) {
            double ex, xx, ey, xy;
            // The centre is inside a box while it is within both the x and the y range, so it
            // enters at the later entry and leaves at the earlier exit. From (0, 0) moving by (1,
            // 0.5) towards x 10 to 20, y 2 to 8, the x range lasts from 10 to 20 and the y range
            // from 4 to 16. The hit comes at 10, through the left face, so it is a FlipX.
            if (!slab(p.x, v.x, ix, b.x1, b.x2, ex, xx) || !slab(p.y, v.y, iy, b.y1, b.y2, ey, xy)) continue;
            const double enter = std::max(ex, ey), exit = std::min(xx, xy);
            // The small threshold skips the box the ball has just bounced off, whose entry time is
            // about zero, and any box already behind it. Without it a ball could hit the same face
            // again without moving.
            if (enter <= 1e-9 || enter >= exit || enter >= t) continue;
            t = enter;
            e = ex > ey ? Event::FlipX : Event::FlipY;
        }
        return e;
    }

    // The next thing the centre meets moving by v from p.
    Event next(Vec p, Vec v, double& t) const {
        t = std::numeric_limits<double>::infinity();
        Event e = Event::None;
        auto consider = [&](double at, Event what) {
            if (at > 1e-9 && at < t) {
                t = at;
                e = what;
            }
        };
        // Only the wall being approached is considered. The time found here then limits the search
        // through the boxes, so a box wins only when it is met strictly sooner.
        if (v.x > 0) consider((right_ - p.x) / v.x, Event::FlipX);
        if (v.x < 0) consider((left_ - p.x) / v.x, Event::FlipX);
        if (v.y > 0) consider((top_ - p.y) / v.y, Event::FlipY);
        if (v.y < 0) consider((escape_ - p.y) / v.y, Event::Escape);
        double tb = 0;
        const Event b = firstBox(p, v, t, tb);
        if (b != Event::None) {
            t = tb;
            e = b;
        }
        return e;
    }

    // Follows a ball from p in direction d until it drops below the block or `cap` seconds passed,
    // calling visit(point) every half cell along the way; the seconds it took (cap when it never did).
    template <class Visit>
    double fly(Vec p, Vec d, double cap, Visit&& visit) const {
        // d must have length 1: then the times next returns are distances, and dividing by the
        // ball's speed turns them into seconds.
        const double reach = cap * kBallSpeed, step = 0.5 * g_.pitch;
        double travelled = 0, sinceVisit = 0;
        visit(p);
        // The bounce limit ends flights that rattle between close faces and cover hardly any
        // distance; they count as never coming down.
        for (int bounces = 0; bounces < 100000 && travelled < reach; ++bounces) {
            double t = 0;
            const Event e = next(p, d, t);
            // Has to come before the visits, because t is infinite here and their loop would not
            // end.
            if (e == Event::None) return cap;
            for (double s = step - sinceVisit; s < t; s += step) visit({p.x + d.x * s, p.y + d.y * s});
            // Carries the distance since the last visit over the bounce. With a step of 35.4, a
            // leg of 50 is visited at 35.4 and leaves 14.6, so the next visit comes 20.8 into the
            // following leg.
            sinceVisit = std::fmod(sinceVisit + t, step);
            travelled += t;
            if (e == Event::Escape) return std::min(cap, travelled / kBallSpeed);
            p = {p.x + d.x * t, p.y + d.y * t};
            if (e == Event::FlipX) d.x = -d.x;
            if (e == Event::FlipY) d.y = -d.y;
        }
        return cap;
    }

    // Uses the whole step as the velocity, so time 1 is b. Only boxes are tested; the callers make
    // sure that both ends are free places.
    bool passable(Vec a, Vec b) const {
        double t = 0;
        return firstBox(a, {b.x - a.x, b.y - a.y}, 1.0, t) == Event::None;
    }

private:
    // Entry and exit times of a coordinate moving by v (inverse = 1 / v) through [lo, hi]; false when
    // it never is inside.
    static bool slab(double p, double v, double inverse, double lo, double hi, double& enter, double& exit) {
        if (v == 0) {
            // Moving parallel to a face while exactly on it counts as outside, so a ball can slide
            // along a brick without a hit.
            if (p <= lo || p >= hi) return false;
            enter = -std::numeric_limits<double>::infinity();
            exit = std::numeric_limits<double>::infinity();
            return true;
        }
        const double a = (lo - p) * inverse, b = (hi - p) * inverse;
        enter = std::min(a, b);
        exit = std::max(a, b);
        return true;
    }

    FieldGeometry g_;
    double r_, left_, right_, top_, escape_;
    std::vector<Box> boxes_;
};

// Tries per start place, at angles off the horizontal in this range: the paddle gives a ball
// 10 to 90 degrees, a bounce off a corner while another contact lasts turns it to almost any
// angle, and the game keeps every ball at least 3 degrees off either axis.
constexpr int kTries = 8;
constexpr double kAngleLo = 4, kAngleHi = 86;

// owner gives the grey brick in each cell, or -1. Adjacent bricks along an edge share one warning,
// which names the first of them and counts the rest.
void tightGaps(const LevelReport& level, const FieldGeometry& g, const std::vector<int>& owner,
               std::vector<Warning>& out) {
    const double d = g.ball;
    // A grid of 10 x 9 has a ball of 47.2 units and a ceiling gap of 46.3, which lies above half a
    // ball (23.6) and is reported. At 10 x 10 the gap is only 10.9, too narrow for the ball to get
    // into.
    auto catches = [&](double gap) { return gap > 0.5 * d && gap < kTightGap * d; };
    auto greyAt = [&](int col, int row) {
        const int k = owner[static_cast<size_t>(row) * g.width + col];
        return k >= 0 && level.bricks[static_cast<size_t>(k)].kind == 1 ? k : -1;
    };
    auto report = [&](int first, int count, const char* edge, const char* beside, double gap) {
        const Brick& b = level.bricks[static_cast<size_t>(first)];
        std::string what =
            std::string("the ") + edge + format(" lies %.1f units from this grey brick", gap, 0);
        if (count > 1) what += " and the " + std::to_string(count - 1) + " " + beside + " it";
        what += format(": a ball of %.1f units gets caught in a gap that tight", d, 0);
        out.push_back({first, b.col, b.row, what});
    };
    const double ceilingGap = g.ceiling() - g.blockTop();
    if (catches(ceilingGap)) {
        const int row = g.height - 1;
        for (int col = 0; col < g.width;) {
            const int k = greyAt(col, row);
            if (k < 0) {
                ++col;
                continue;
            }
            int end = col;
            while (end + 1 < g.width && greyAt(end + 1, row) >= 0) ++end;
            report(k, end - col + 1, "ceiling", "beside", ceilingGap);
            col = end + 1;
        }
    }
    // The block is centred between the walls, so the left gap holds for the right side too.
    const double sideGap = g.blockLeft();
    if (catches(sideGap)) {
        for (const int col : {0, g.width - 1}) {
            // Goes from the top down, so the brick named is the highest of its run and the others
            // lie below it.
            for (int row = g.height - 1; row >= 0;) {
                const int k = greyAt(col, row);
                if (k < 0) {
                    --row;
                    continue;
                }
                int end = row;
                while (end - 1 >= 0 && greyAt(col, end - 1) >= 0) --end;
                report(k, row - end + 1, col == 0 ? "left wall" : "right wall", "below", sideGap);
                row = end - 1;
            }
            // With a single column both entries of the list are column 0, and its bricks would be
            // reported twice.
            if (g.width == 1) break;
        }
    }
}

}  // namespace

TrapReport findTraps(const LevelReport& level) {
    TrapReport out;
    if (!level.parsed || level.width < 1 || level.height < 1 || level.width > kMaxGridSide ||
        level.height > kMaxGridSide)
        return out;
    const FieldGeometry g = fieldGeometry(level.width, level.height);
    std::vector<CellKind> cells(static_cast<size_t>(g.width) * g.height, CellKind::Empty);
    std::vector<int> owner(cells.size(), -1);
    for (int k = 0; k < static_cast<int>(level.bricks.size()); ++k) {
        const Brick& b = level.bricks[static_cast<size_t>(k)];
        // Destructible bricks are left out, which is what clears them from the field. The inGrid
        // test also keeps the index below within the arrays.
        if (!b.inGrid || b.kind != 1) continue;
        const size_t at = static_cast<size_t>(b.row) * g.width + b.col;
        cells[at] = CellKind::Grey;
        // When several grey bricks share a cell, the first in the file's order stands for it in
        // the warnings.
        if (owner[at] < 0) owner[at] = k;
    }
    tightGaps(level, g, owner, out.warnings);

    // The lattice of cell centres, continued past the grid up to the walls and the ceiling.
    const EmptyField field(g, cells);
    const double r = 0.5 * g.ball;
    // Counts the further columns that fit between the grid and the wall. A grid 4 wide and 10 tall
    // has three on each side, so the lattice runs from -3 to 6. With very small cells the ball is
    // wider than a cell and the count is negative: at 120 columns the centre of column 0 is 3.5
    // from the wall, the radius is 4.5, and colLo becomes 1.
    const int colLo = -static_cast<int>(std::floor((g.cellX(0) - r) / g.pitch));
    const int colHi =
        g.width - 1 + static_cast<int>(std::floor((kBandSide - r - g.cellX(g.width - 1)) / g.pitch));
    // The row just under the block, from which the flood starts.
    const int rowLo = -1;
    const int rowHi =
        g.height - 1 +
        std::max(0, static_cast<int>(std::floor((g.ceiling() - r - g.cellY(g.height - 1)) / g.pitch)));
    const int lw = colHi - colLo + 1, lh = rowHi - rowLo + 1;
    auto index = [&](int col, int row) { return static_cast<size_t>(row - rowLo) * lw + (col - colLo); };
    auto at = [&](int col, int row) { return Vec{g.cellX(col), g.cellY(row)}; };
    std::vector<char> isFree(static_cast<size_t>(lw) * lh, 0), reached(isFree.size(), 0);
    std::vector<std::pair<int, int>> stack;
    for (int row = rowLo; row <= rowHi; ++row) {
        for (int col = colLo; col <= colHi; ++col) {
            isFree[index(col, row)] = field.free(at(col, row));
            if (row == rowLo && isFree[index(col, row)]) {
                reached[index(col, row)] = 1;
                stack.emplace_back(col, row);
            }
        }
    }
    const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
    while (!stack.empty()) {
        const auto [col, row] = stack.back();
        stack.pop_back();
        for (int k = 0; k < 4; ++k) {
            const int nc = col + dc[k], nr = row + dr[k];
            if (nc < colLo || nc > colHi || nr < rowLo || nr > rowHi) continue;
            const size_t n = index(nc, nr);
            // A place counts as reached only if the straight way to it is clear as well. Marking
            // it when it is pushed keeps it from entering the stack twice.
            if (reached[n] || !isFree[n] || !field.passable(at(col, row), at(nc, nr))) continue;
            reached[n] = 1;
            stack.emplace_back(nc, nr);
        }
    }

    // Leaves out row -1, which lies below the block and would make the field look larger than it
    // is.
    int reachable = 0;
    for (int row = 0; row <= rowHi; ++row)
        for (int col = colLo; col <= colHi; ++col) reachable += reached[index(col, row)];

    // From every place a ball can reach, balls in eight directions: do they come out, or stay
    // in a small part of the field?
    std::vector<int> confined(isFree.size(), 0), seen(isFree.size(), -1);
    const double x0 = g.cellX(0), y0 = g.cellY(0), perPitch = 1.0 / g.pitch;
    std::vector<double> seconds(isFree.size(), 0);
    double total = 0;
    int start = 0;
    for (int row = 0; row <= rowHi; ++row) {
        for (int col = colLo; col <= colHi; ++col) {
            const size_t i = index(col, row);
            if (!reached[i]) continue;
            // Starts off the lattice point and at angles that share no ratio with the grid, so
            // no try runs on a closed path that only the lattice's symmetry makes.
            for (int k = 0; k < kTries; ++k) {
                // Fractional parts of a running number times a constant spread the tries over the
                // range without a random generator. The first try gets u = 0 and an angle of 4
                // degrees, the second u = 0.618 and about 54.7 degrees. The offsets below work
                // alike and stay within 0.15 of a pitch either way.
                const double u = std::fmod((start * kTries + k) * 0.6180339887498949, 1.0);
                const double a = (kAngleLo + (kAngleHi - kAngleLo) * u) * M_PI / 180;
                const double jx =
                    (std::fmod((start * kTries + k) * 0.7548776662466927, 1.0) - 0.5) * 0.3 * g.pitch;
                const double jy =
                    (std::fmod((start * kTries + k) * 0.5698402909980532, 1.0) - 0.5) * 0.3 * g.pitch;
                Vec from{g.cellX(col) + jx, g.cellY(row) + jy};
                // The shifted start may lie in a brick or past a wall; the lattice place itself is
                // known to be free.
                if (!field.free(from)) from = at(col, row);
                {
                    // The low bit sends the ball left, the next one down, so eight tries give each
                    // of the four quadrants two.
                    const int q = k % 4;
                    const Vec d{(q & 1 ? -1 : 1) * std::cos(a), (q & 2 ? -1 : 1) * std::sin(a)};
                    // Serves both as this flight's number for seen and as the count of all tries.
                    const int flight = out.tries++;
                    int places = 0;
                    const double s = field.fly(from, d, kConfineSeconds, [&](Vec p) {
                        // The nearest lattice place (half-way points are as good either way).
                        const int c = std::clamp(static_cast<int>(std::floor((p.x - x0) * perPitch + 0.5)),
                                                 colLo, colHi);
                        const int rr = std::clamp(static_cast<int>(std::floor((p.y - y0) * perPitch + 0.5)),
                                                  rowLo, rowHi);
                        const size_t j = index(c, rr);
                        if (seen[j] != flight) {
                            seen[j] = flight;
                            ++places;
                        }
                    });
                    seconds[i] += s;
                    total += s;
                    // Both conditions are needed: a ball that is merely slow but wanders over much
                    // of the field is not shut in. fly returns the cap itself for a ball that
                    // never came down, so the comparison matches exactly those.
                    if (s >= kConfineSeconds && places < kConfineShare * reachable) ++confined[i];
                }
            }
            ++start;
        }
    }
    // Flights that never came down enter with the cap, so the mean cannot exceed it. Without any
    // reachable place there are no tries and the mean is 0.
    out.meanEscapeSeconds = out.tries ? total / out.tries : 0;
    out.colLo = colLo;
    out.rowLo = rowLo;
    out.latticeWidth = lw;
    out.latticeHeight = lh;
    // -1 remains for places no ball gets to and for the row below the block.
    out.placeSeconds.assign(isFree.size(), -1);
    for (int row = 0; row <= rowHi; ++row) {
        for (int col = colLo; col <= colHi; ++col) {
            const size_t i = index(col, row);
            if (reached[i]) out.placeSeconds[i] = seconds[i] / kTries;
        }
    }

    // Places whose balls stay shut in, grouped into pockets.
    std::vector<char> grouped(isFree.size(), 0);
    // With eight tries, four confined ones are enough.
    auto trapping = [&](size_t i) { return reached[i] && 2 * confined[i] >= kTries; };
    for (int row = 0; row <= rowHi; ++row) {
        for (int col = colLo; col <= colHi; ++col) {
            const size_t i = index(col, row);
            if (grouped[i] || !trapping(i)) continue;
            Pocket p{col, col, row, row, 0, 0, 0, 0};
            double sum = 0;
            stack.assign(1, {col, row});
            grouped[i] = 1;
            while (!stack.empty()) {
                const auto [c, rr] = stack.back();
                stack.pop_back();
                const size_t j = index(c, rr);
                ++p.places;
                p.tries += kTries;
                p.confined += confined[j];
                sum += seconds[j];
                p.colLo = std::min(p.colLo, c), p.colHi = std::max(p.colHi, c);
                p.rowLo = std::min(p.rowLo, rr), p.rowHi = std::max(p.rowHi, rr);
                for (int k = 0; k < 4; ++k) {
                    const int nc = c + dc[k], nr = rr + dr[k];
                    if (nc < colLo || nc > colHi || nr < 0 || nr > rowHi) continue;
                    const size_t n = index(nc, nr);
                    // Two trapping places side by side belong to different pockets unless a ball
                    // can pass straight between them.
                    if (grouped[n] || !trapping(n) || !field.passable(at(c, rr), at(nc, nr))) continue;
                    grouped[n] = 1;
                    stack.emplace_back(nc, nr);
                }
            }
            p.meanSeconds = sum / p.tries;
            out.pockets.push_back(p);
            char what[256];
            std::snprintf(
                what, sizeof what,
                "pocket of %d places from (%d, %d) to (%d, %d): with the bricks gone %d of %d balls "
                "started there stay shut in for %.0f s",
                p.places, p.colLo, p.rowLo, p.colHi, p.rowHi, p.confined, p.tries, kConfineSeconds);
            // The position is the lower left corner of the pocket's bounding box, which need not
            // be a place of the pocket itself.
            out.warnings.push_back({-1, p.colLo, p.rowLo, what});
        }
    }
    return out;
}

// Gives -1 outside the lattice, the same value as for a place that was not reached.
double TrapReport::secondsAt(int col, int row) const {
    if (col < colLo || row < rowLo || col >= colLo + latticeWidth || row >= rowLo + latticeHeight) return -1;
    return placeSeconds[static_cast<size_t>(row - rowLo) * latticeWidth + (col - colLo)];
}

// The text spells out the number of directions and the angles, so a change to kTries, kAngleLo or
// kAngleHi has to be repeated here.
const char* trapRules() {
    return "Gaps: a grey brick in the top row leaves a gap to the ceiling, one in the\n"
           "outer columns a gap to the wall. A gap wider than half a ball and narrower\n"
           "than one and a half catches a ball: it wedges at the mouth of one narrower\n"
           "than itself, and at rest or zigzagging in one a little wider. Grids one cell\n"
           "wider than tall leave such a gap under the ceiling, one taller than wide\n"
           "beside the walls.\n"
           "Pockets: with every destructible brick gone, balls start from every place a\n"
           "ball can reach (the centres of the cells, continued past the grid up to the\n"
           "walls and the ceiling) in eight directions between 4 and 86 degrees off the\n"
           "horizontal, a little off the place and at angles that share no ratio with\n"
           "the grid, and bounce off the grey bricks, the walls and the ceiling as the\n"
           "game bounces them (a mirror on the face met) until they drop below the\n"
           "lowest row. Places where at least half of the balls neither come down within\n"
           "60 s nor see half of the field form a pocket: in play, once the bricks\n"
           "around it are gone, such a ball settles into a path that repeats for ever.\n"
           "The mean time these balls take to come down is the level's escape time.\n";
}

}  // namespace levelcheck
