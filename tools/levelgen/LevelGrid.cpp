/*
 * Stores a level's cells while it is drawn, opens grey walls round shut-in bricks, and supplies
 * repeatable random numbers. Drawing goes through setters that drop cells outside the grid;
 * stamping art also marks its bricks in a second array. The opening step works on the drawn cells:
 * it asks the checker what a ball reaches, turns one grey cell, and asks again. The random source
 * shares no state with the grid.
 */
#include "tools/levelgen/LevelGrid.h"

#include <cstdlib>

namespace levelgen {

// ink_ takes its size from cells_, so cells_ must stay declared first in the class.
Grid::Grid(int width, int height)
    : w_(width), h_(height), cells_(static_cast<size_t>(width) * height), ink_(cells_.size(), false) {}

Cell Grid::at(int x, int y) const {
    return inside(x, y) ? cells_[static_cast<size_t>(y) * w_ + x] : Cell{};
}

// Leaves the ink mark as it was: a brick painted over a stamped cell still counts as ink, while
// greying or clearing the cell hides the mark, since isInk also asks for a brick.
void Grid::brick(int x, int y, int color) {
    if (inside(x, y)) cells_[static_cast<size_t>(y) * w_ + x] = {CellKind::Brick, color};
}

void Grid::grey(int x, int y) {
    if (inside(x, y)) cells_[static_cast<size_t>(y) * w_ + x] = {CellKind::Grey, 0};
}

void Grid::clear(int x, int y) {
    if (inside(x, y)) cells_[static_cast<size_t>(y) * w_ + x] = {};
}

int Grid::count(CellKind kind) const {
    int n = 0;
    for (const Cell& c : cells_) n += c.kind == kind;
    return n;
}

void Grid::stamp(const Art& art, int x, int y, const std::vector<int>& colors, bool greyAllowed,
                 int greyAsColor) {
    for (int j = 0; j < artHeight(art); ++j) {
        for (int i = 0; i < artWidth(art); ++i) {
            const char c = art[j][i];
            if (c == '.') continue;
            if (c == '#') {
                if (greyAllowed) {
                    grey(x + i, y + j);
                } else if (greyAsColor > 0) {
                    brick(x + i, y + j, greyAsColor);
                }
                continue;
            }
            // 'a' is role 0, so with two colours 'd' (role 3) takes colors[1]. A character below
            // 'a' wraps to a huge role and takes the last entry too. colors needs at least one
            // entry.
            const size_t role = static_cast<size_t>(c - 'a');
            brick(x + i, y + j, colors[role < colors.size() ? role : colors.size() - 1]);
            if (inside(x + i, y + j)) ink_[static_cast<size_t>(y + j) * w_ + x + i] = true;
        }
    }
}

std::vector<CellKind> Grid::kindsBottomUp() const {
    std::vector<CellKind> out;
    out.reserve(cells_.size());
    for (int y = h_ - 1; y >= 0; --y) {
        for (int x = 0; x < w_; ++x) out.push_back(at(x, y).kind);
    }
    return out;
}

int Grid::openWalledIn() {
    // The columns beside the grid count as reached when it is at least two rows taller than wide:
    // 10 x 12 yes, 10 x 11 no.
    const bool sidesOpen = h_ >= w_ + 2;
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    int opened = 0;
    // Turns one grey cell a pass and floods again, because one door can free several bricks. Grey
    // cells run out, so the loop ends.
    for (;;) {
        const std::vector<bool> reached = levelcheck::reachableCells(w_, h_, kindsBottomUp());
        auto wasReached = [&](int x, int y) {
            if (y >= h_) return true;  // the open area below the grid
            if (y < 0) return false;   // the checker never counts the row above the grid as open
            if (x < 0 || x >= w_) return sidesOpen;
            return static_cast<bool>(reached[static_cast<size_t>(h_ - 1 - y) * w_ + x]);
        };
        // Shut-in cells that lead to a shut-in brick; only those are worth a door.
        std::vector<bool> needed(cells_.size(), false);
        std::vector<std::pair<int, int>> stack;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                if (isBrick(x, y) && !wasReached(x, y)) {
                    needed[static_cast<size_t>(y) * w_ + x] = true;
                    stack.emplace_back(x, y);
                }
            }
        }
        if (stack.empty()) return opened;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], ny = y + dy[d];
                if (!inside(nx, ny) || isGrey(nx, ny) || needed[static_cast<size_t>(ny) * w_ + nx]) continue;
                needed[static_cast<size_t>(ny) * w_ + nx] = true;
                stack.emplace_back(nx, ny);
            }
        }

        // The lowest grey cell (nearest the middle) between reached and needed cells becomes a door.
        int bestX = -1, bestY = -1, bestScore = 0, color = 1;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                if (!isGrey(x, y)) continue;
                bool nearReached = false, nearNeeded = false;
                // Stays 0 when the shut-in neighbour is an empty cell; the door is then cleared
                // instead of becoming a brick.
                int shutColor = 0;
                for (int d = 0; d < 4; ++d) {
                    const int nx = x + dx[d], ny = y + dy[d];
                    if (inside(nx, ny) && isGrey(nx, ny)) continue;
                    if (wasReached(nx, ny)) {
                        nearReached = true;
                    } else if (inside(nx, ny) && needed[static_cast<size_t>(ny) * w_ + nx]) {
                        nearNeeded = true;
                        if (isBrick(nx, ny)) shutColor = at(nx, ny).color;
                    }
                }
                if (!nearReached || !nearNeeded) continue;
                // The row outweighs the column: at width 9, row 5 scores 5500 in the middle and
                // 5492 at the edge, row 6 at least 6492. On a tie the left cell, found first,
                // wins.
                const int score = y * 1000 + 500 - std::abs(2 * x - (w_ - 1));
                if (bestX < 0 || score > bestScore) {
                    bestX = x, bestY = y, bestScore = score;
                    color = shutColor;
                }
            }
        }
        if (bestX < 0) {
            // A wall two or more thick: dig from the reached side towards the nearest needed cell.
            int bestDist = 0;
            for (int y = 0; y < h_; ++y) {
                for (int x = 0; x < w_; ++x) {
                    if (!isGrey(x, y)) continue;
                    bool nearReached = false;
                    for (int d = 0; d < 4; ++d) {
                        const int nx = x + dx[d], ny = y + dy[d];
                        nearReached =
                            nearReached || (!(inside(nx, ny) && isGrey(nx, ny)) && wasReached(nx, ny));
                    }
                    if (!nearReached) continue;
                    for (int ny = 0; ny < h_; ++ny) {
                        for (int nx = 0; nx < w_; ++nx) {
                            if (!needed[static_cast<size_t>(ny) * w_ + nx]) continue;
                            // The tunnel grows by one cleared cell a pass; the distance is
                            // measured afresh after the next flood.
                            const int dist = std::abs(nx - x) + std::abs(ny - y);
                            if (bestX < 0 || dist < bestDist)
                                bestX = x, bestY = y, bestDist = dist, color = 0;
                        }
                    }
                }
            }
            // No grey cell borders the reached area, so there is nothing to turn and another pass
            // would change nothing.
            if (bestX < 0) return opened;
        }
        if (color > 0) {
            brick(bestX, bestY, color);
        } else {
            clear(bestX, bestY);
        }
        ++opened;
    }
}

uint64_t Rng::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Rng::below(int n) {
    // A range below 1 gives 0 without drawing, so the sequence does not move on; n = 1 does draw.
    return n < 1 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n));
}

double Rng::uniform() {
    // Keeps the top 53 bits, which a double holds exactly, and divides by 2 to the 53rd, so the
    // largest result stays just under 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

bool Rng::chance(double p) {
    // Draws once whatever p is, so changing p does not shift the numbers drawn later.
    return uniform() < p;
}

}  // namespace levelgen
