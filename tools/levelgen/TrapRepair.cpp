#include "tools/levelgen/TrapRepair.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace levelgen {
namespace {

// The colour for an opened grey cell: its nearest brick's, so the opening blends into the design.
int nearestColor(const Grid& g, int x, int y) {
    int best = -1, color = 1;
    for (int j = 0; j < g.height(); ++j) {
        for (int i = 0; i < g.width(); ++i) {
            if (!g.isBrick(i, j)) continue;
            const int d = std::abs(i - x) + std::abs(j - y);
            if (best < 0 || d < best) best = d, color = g.at(i, j).color;
        }
    }
    return color;
}

// Mirrored pairs opened between two checks.
constexpr size_t kOpenPerCheck = 3;

bool clean(const levelcheck::TrapReport& t, double maxEscape) {
    return t.warnings.empty() && t.meanEscapeSeconds <= maxEscape;
}

}  // namespace

levelcheck::LevelReport reportOf(const Grid& g) {
    levelcheck::LevelReport r;
    r.parsed = true;
    r.width = g.width();
    r.height = g.height();
    r.ballCt = 1;
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            const Cell c = g.at(x, y);
            if (c.kind == CellKind::Empty) continue;
            levelcheck::Brick b;
            b.col = x;
            b.row = g.height() - 1 - y;
            b.kind = c.kind == CellKind::Grey ? 1 : 0;
            b.palette = c.kind == CellKind::Grey ? 1 : c.color;
            b.fields = 5;
            b.inGrid = true;
            r.bricks.push_back(b);
        }
    }
    return r;
}

int openTraps(Grid& g, double maxEscape, int budget, levelcheck::TrapReport& traps) {
    traps = levelcheck::findTraps(reportOf(g));
    int opened = 0;
    while (!clean(traps, maxEscape) && opened < budget) {
        const levelcheck::LevelReport report = reportOf(g);
        // Below the grid a ball is on its way down.
        auto seconds = [&](int col, int row) { return row < 0 ? 0.0 : traps.secondsAt(col, row); };
        // Grey bricks that leave a catching gap go first; then the doors that help the most, a few at
        // a time, since every check costs a few thousand flights.
        std::vector<std::pair<double, std::pair<int, int>>> candidates;
        for (const levelcheck::Warning& w : traps.warnings) {
            if (w.brick < 0) continue;
            const levelcheck::Brick& b = report.bricks[static_cast<size_t>(w.brick)];
            candidates.push_back({1e9, {b.col, g.height() - 1 - b.row}});
        }
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x <= (g.width() - 1) / 2; ++x) {
                if (!g.isGrey(x, y)) continue;
                // A grey brick between a slow place and a quick one is a door worth opening: the
                // slow side's balls get the quick side's way down.
                double gain = -1;
                for (const int cx : {x, g.width() - 1 - x}) {
                    const int row = g.height() - 1 - y;
                    for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}}) {
                        const double a = seconds(cx + dc, row + dr), b = seconds(cx - dc, row - dr);
                        if (a >= 0 && b >= 0) gain = std::max(gain, std::fabs(a - b));
                    }
                }
                if (gain < 0) continue;
                // Lower and more central openings first when they gain as much: the way down.
                candidates.push_back({gain + 0.01 * y + 0.001 * x, {x, y}});
            }
        }
        if (candidates.empty()) break;
        std::sort(candidates.begin(), candidates.end(), std::greater<>());
        const size_t take = std::min<size_t>(kOpenPerCheck, candidates.size());
        for (size_t k = 0; k < take; ++k) {
            const auto [x0, y] = candidates[k].second;
            for (const int x : {x0, g.width() - 1 - x0}) {
                if (!g.isGrey(x, y)) continue;
                g.brick(x, y, nearestColor(g, x, y));
                ++opened;
            }
        }
        traps = levelcheck::findTraps(reportOf(g));
    }
    return opened;
}

}  // namespace levelgen
