/*
 * Describes patterns as pairs of functions over a box and paints them, together with grey shapes,
 * onto a grid. For each cell, painting asks the pattern whether it is filled, gets a band number
 * from the pattern or from a colour mode, and turns the band into a colour of the theme. A keep
 * test, such as the one haloOf builds, leaves chosen cells unpainted. The grey helpers write
 * straight to the grid and may replace bricks, so the order of drawing matters.
 */
#include "tools/levelgen/Patterns.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace levelgen {
namespace {

// Rounds down where plain division rounds towards zero: floorDiv(-1, 3) is -1, not 0. With mod(-1,
// 3) = 2 this keeps bands even across zero. b must be positive.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int mod(int a, int b) {
    return ((a % b) + b) % b;
}

}  // namespace

const std::vector<Theme>& themes() {
    static const std::vector<Theme> all = {
        {5, 11, 7, 1, 4},        // fire
        {12, 17, 8, 3},          // ocean
        {14, 9, 2, 16},          // forest
        {10, 6, 15, 13},         // candy
        {12, 15, 10, 7, 1},      // sunset
        {5, 7, 4, 2, 3, 8, 13},  // rainbow
        {4, 1, 16, 2},           // citrus
        {12, 13, 6, 10},         // berry
        {6, 3, 2, 4},            // neon
        {17, 12, 13, 1},         // royal
        {14, 3, 8, 17},          // lagoon
        {11, 1, 16, 9},          // autumn
    };
    return all;
}

int bandColor(const Theme& theme, int band) {
    const int n = static_cast<int>(theme.size());
    if (n == 1) return theme[0];
    // Bands run through the theme and back, so neighbouring bands get neighbouring entries: four
    // colours have period 6 and give entries 0 1 2 3 2 1. A single colour returns earlier because
    // its period would be 0, and mod would divide by it.
    const int period = 2 * n - 2;
    const int k = mod(band, period);
    return theme[k < n ? k : period - k];
}

namespace {

struct Lab {
    double l, a, b;
};

// sRGB to CIE L*a*b* under D65.
Lab labOf(levelcheck::Rgb c) {
    auto linear = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the white point makes white come out at about 1 on each axis, so greys get a and
    // b near 0. The white point's y is 1 and needs no division.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

}  // namespace

double colorDistance(int paletteA, int paletteB) {
    const Lab p = labOf(levelcheck::paletteColor(paletteA)), q = labOf(levelcheck::paletteColor(paletteB));
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// Keeps the theme's order, and the whole theme when ink is empty. The result can be empty, while
// bandColor needs at least one colour.
Theme contrastingColors(const Theme& theme, const std::vector<int>& ink) {
    Theme out;
    for (int c : theme) {
        if (std::all_of(ink.begin(), ink.end(), [c](int i) { return colorDistance(c, i) >= kMinContrast; }))
            out.push_back(c);
    }
    return out;
}

const char* patternName(PatternKind kind) {
    static const char* names[] = {"diamond rings", "square rings", "circle rings", "checker", "block checker",
                                  "stripes",       "columns",      "chevrons",     "pyramid", "hourglass",
                                  "spiral",        "cross",        "saltire",      "frames",  "waves",
                                  "islands",       "brick wall",   "zigzag"};
    // The enum's value is the index, so the names must stay in the enum's order.
    return names[static_cast<int>(kind)];
}

// The functions returned take coordinates within the box, from 0 to w - 1 and h - 1. They capture
// by value because they are called after this function has returned.
Pattern makePattern(PatternKind kind, int w, int h) {
    Pattern p;
    p.kind = kind;
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    // Distances from the middle column keep every pattern mirror-symmetric.
    auto mx = [w](int x) { return std::min(x, w - 1 - x); };
    auto ax = [cx](int x) { return std::fabs(x - cx); };
    auto ay = [cy](int y) { return std::fabs(y - cy); };
    switch (kind) {
        case PatternKind::DiamondRings: {
            const double sx = std::max(1.0, cx), sy = std::max(1.0, cy), r = std::max(cx, cy);
            auto ring = [=](int x, int y) {
                // Ring 0 is the middle and the tips lie on ring r. In a 9 x 9 box r is 4: the
                // middle of the left side gives floor(4.25) = 4 and is filled, a corner gives 8
                // and stays empty. The quarter keeps rounding errors from dropping a cell a ring.
                return static_cast<int>(std::floor((ax(x) / sx + ay(y) / sy) * r + 0.25));
            };
            p.filled = [=](int x, int y) { return ring(x, y) <= r && ring(x, y) % 3 != 2; };
            p.band = [=](int x, int y) { return ring(x, y) / 3; };
            break;
        }
        case PatternKind::SquareRings: {
            auto ring = [=](int x, int y) { return std::min({x, y, w - 1 - x, h - 1 - y}); };
            p.filled = [=](int x, int y) { return ring(x, y) % 3 != 2; };
            p.band = [=](int x, int y) { return ring(x, y) / 3; };
            break;
        }
        case PatternKind::CircleRings: {
            const double r = std::min(cx, cy) + 0.6;
            // Row distances are scaled by w / h, so in a box 8 wide and 16 high they count half
            // and the circle becomes a tall ellipse.
            auto dist = [=](int x, int y) { return std::hypot(ax(x), ay(y) * (cx + 0.5) / (cy + 0.5)); };
            p.filled = [=](int x, int y) {
                const double d = dist(x, y);
                return d <= r && static_cast<int>(std::floor(d + 0.5)) % 3 != 2;
            };
            p.band = [=](int x, int y) { return static_cast<int>(std::floor(dist(x, y) + 0.5)) / 3; };
            break;
        }
        case PatternKind::Checker:
            // With an even width the two middle columns share one mx, so they match instead of
            // alternating.
            p.filled = [=](int x, int y) { return (mx(x) + y) % 2 == 0; };
            p.band = [=](int x, int y) { return (mx(x) + y) / 2; };
            break;
        case PatternKind::BlockChecker:
            p.filled = [=](int x, int y) { return (mx(x) / 2 + y / 2) % 2 == 0; };
            p.band = [=](int x, int y) { return (mx(x) / 2 + y / 2) / 2; };
            break;
        case PatternKind::HStripes:
            p.filled = [=](int, int y) { return y % 3 != 2; };
            p.band = [=](int, int y) { return y / 3; };
            break;
        case PatternKind::VStripes:
            p.filled = [=](int x, int) { return mx(x) % 3 != 2; };
            p.band = [=](int x, int) { return mx(x) / 3; };
            break;
        case PatternKind::Chevrons:
            p.filled = [=](int x, int y) { return (y + mx(x)) % 3 != 2; };
            p.band = [=](int x, int y) { return (y + mx(x)) / 3; };
            break;
        case PatternKind::Pyramid:
            // With w = 9 and h = 5 the limits are 0.46 at the top (1 cell), 2.26 in the middle row
            // (5 cells) and 4.06 at the bottom (all 9). The 0.01 absorbs rounding.
            p.filled = [=](int x, int y) { return ax(x) <= (y + 0.5) * (cx + 0.5) / h + 0.01; };
            p.band = [=](int, int y) { return y / 2; };
            break;
        case PatternKind::Hourglass:
            p.filled = [=](int x, int y) { return ax(x) <= ay(y) * (cx + 0.5) / (cy + 0.5) + 0.6; };
            p.band = [=](int, int y) { return static_cast<int>(ay(y)) / 2; };
            break;
        case PatternKind::Spiral: {
            // Walk inwards, turning before the walk would touch its own earlier arm.
            auto path = std::make_shared<std::vector<int>>(static_cast<size_t>(w) * h, -1);
            auto at = [w, path](int x, int y) -> int& { return (*path)[static_cast<size_t>(y) * w + x]; };
            int x = 0, y = 0, d = 0, step = 0;
            const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
            auto free = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || at(nx, ny) >= 0) return false;
                // The cell beyond the next one must be unwalked too, which leaves a gap one cell
                // wide between the arms.
                const int fx = nx + dx[d], fy = ny + dy[d];
                return !(fx >= 0 && fy >= 0 && fx < w && fy < h && at(fx, fy) >= 0);
            };
            at(0, 0) = step++;
            // Two turns in a row without a step mean the walk is boxed in. A 5 x 5 box is walked
            // in 17 steps, numbered 0 to 16, and ends in the middle. The box needs at least one
            // cell for the start.
            for (int turns = 0; turns < 2;) {
                if (free(x + dx[d], y + dy[d])) {
                    x += dx[d], y += dy[d];
                    at(x, y) = step++;
                    turns = 0;
                } else {
                    d = (d + 1) % 4;
                    ++turns;
                }
            }
            const int total = step;
            p.filled = [=](int x, int y) { return (*path)[static_cast<size_t>(y) * w + x] >= 0; };
            p.band = [=](int x, int y) {
                // Splits the walk into 12 bands: of 17 steps, the last gives 16 * 12 / 17 = 11.
                return std::max(0, (*path)[static_cast<size_t>(y) * w + x]) * 12 / std::max(1, total);
            };
            break;
        }
        case PatternKind::Cross: {
            // The floor of 0.5 keeps both middle columns of an even box filled, however small it
            // is.
            const double t = std::max(0.5, std::min(w, h) / 7.0);
            p.filled = [=](int x, int y) { return ax(x) <= t || ay(y) <= t; };
            p.band = [=](int x, int y) { return static_cast<int>(std::max(ax(x), ay(y))) / 2; };
            break;
        }
        case PatternKind::Saltire: {
            const double k = (cy + 0.5) / (cx + 0.5);
            p.filled = [=](int x, int y) {
                // Besides the two diagonals, the middle column and row are filled, or the middle
                // pair when a side is even.
                return std::fabs(ax(x) * k - ay(y)) <= 0.75 || ax(x) <= 0.5 || ay(y) <= 0.5;
            };
            p.band = [=](int x, int y) { return static_cast<int>(std::max(ax(x), ay(y))) / 2; };
            break;
        }
        case PatternKind::Frames: {
            auto ring = [=](int x, int y) { return std::min({x, y, w - 1 - x, h - 1 - y}); };
            p.filled = [=](int x, int y) { return ring(x, y) % 2 == 0; };
            p.band = [=](int x, int y) { return ring(x, y) / 2; };
            break;
        }
        case PatternKind::Waves: {
            // The lift is -1, 0 or 1, so y + lift can be -1 in the top row; hence mod and floorDiv
            // below.
            auto lift = [=](int x) { return static_cast<int>(std::lround(1.4 * std::sin(mx(x) * 0.9))); };
            p.filled = [=](int x, int y) { return mod(y + lift(x), 3) != 2; };
            p.band = [=](int x, int y) { return floorDiv(y + lift(x), 3); };
            break;
        }
        case PatternKind::Islands: {
            // Lines the islands up with the middle: at w = 10 the offset is 1 and the islands
            // cover columns 1-2, 4-5 and 7-8.
            const int ox = mod(w / 2 - 1, 3);
            p.filled = [=](int x, int y) { return mod(mx(x) - ox + 3, 3) != 2 && y % 3 != 2; };
            p.band = [=](int x, int y) { return y / 3 + mx(x) / 3; };
            break;
        }
        case PatternKind::BrickWall:
            // Three bricks and a gap on even rows, with every second brick row shifted by 2 so the
            // joints do not line up.
            p.filled = [=](int x, int y) { return y % 2 == 0 && mod(mx(x) + (y / 2) % 2 * 2, 4) != 3; };
            p.band = [=](int, int y) { return y / 2; };
            break;
        case PatternKind::Zigzag:
            // The shift runs 2, 1, 0, 1 over four rows, which bends the two-wide stripes back and
            // forth.
            p.filled = [=](int x, int y) { return mod(mx(x) + std::abs(mod(y, 4) - 2), 4) < 2; };
            p.band = [=](int x, int) { return mx(x) / 4; };
            break;
        case PatternKind::Count:
            p.filled = [](int, int) { return false; };
            p.band = [](int, int) { return 0; };
            break;
    }
    return p;
}

// Apart from Diagonal, the modes scale with the box, so big and small boxes get about as many
// bands. At 12 x 12, Rows gives 0 to 5, Columns 0 to 2 because mx stops at the middle, and Rings 0
// to 3.
int modeBand(ColorMode mode, int x, int y, int w, int h) {
    const int mx = std::min(x, w - 1 - x);
    switch (mode) {
        case ColorMode::Rows:
            return y * 6 / std::max(1, h);
        case ColorMode::Columns:
            return mx * 6 / std::max(1, w);
        case ColorMode::Rings:
            return std::min({mx, y, h - 1 - y}) * 2 * 4 / std::max(1, std::min(w, h));
        case ColorMode::Diamond:
            return static_cast<int>(std::fabs(x - (w - 1) * 0.5) + std::fabs(y - (h - 1) * 0.5)) * 5 /
                   std::max(1, (w + h) / 2);
        case ColorMode::Diagonal:
            return (mx + y) / 2;
        default:
            return 0;
    }
}

void paintPattern(Grid& g, const Pattern& p, int x0, int y0, int w, int h, ColorMode mode, const Theme& theme,
                  const std::function<bool(int x, int y)>& keep) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!p.filled(x, y)) continue;
            // keep is asked in grid coordinates, the pattern in box coordinates. True leaves the
            // cell as it was; an empty keep paints them all.
            if (keep && keep(x0 + x, y0 + y)) continue;
            const int band = mode == ColorMode::Band ? p.band(x, y) : modeBand(mode, x, y, w, h);
            g.brick(x0 + x, y0 + y, bandColor(theme, band));
        }
    }
}

void greyFrame(Grid& g, int x0, int y0, int x1, int y1, int doors, int doorWidth) {
    const int cx2 = x0 + x1, cy2 = y0 + y1;  // twice the middle, so even and odd sides both centre
    // Both sides are doubled, so a door's width follows the side's parity: width 3 opens x = 3, 4,
    // 5 in a frame from 0 to 8, but only 4 and 5 in one from 0 to 9.
    auto inDoor = [&](int along2, int mid2) { return std::abs(along2 - mid2) < doorWidth; };
    for (int x = x0; x <= x1; ++x) {
        if (!((doors & DOOR_TOP) && inDoor(2 * x, cx2))) g.grey(x, y0);
        if (!((doors & DOOR_BOTTOM) && inDoor(2 * x, cx2))) g.grey(x, y1);
    }
    // Starts and ends one row in, since the loop above has already dealt with the corners.
    for (int y = y0 + 1; y < y1; ++y) {
        if (!((doors & DOOR_LEFT) && inDoor(2 * y, cy2))) g.grey(x0, y);
        if (!((doors & DOOR_RIGHT) && inDoor(2 * y, cy2))) g.grey(x1, y);
    }
    // Clear the doorways so no brick of the frame's colour plugs them.
    for (int x = x0; x <= x1; ++x) {
        if ((doors & DOOR_TOP) && inDoor(2 * x, cx2) && g.isGrey(x, y0)) g.clear(x, y0);
        if ((doors & DOOR_BOTTOM) && inDoor(2 * x, cx2) && g.isGrey(x, y1)) g.clear(x, y1);
    }
}

void greyBar(Grid& g, int y, Gaps gaps, int gapWidth) {
    const int w = g.width();
    std::vector<bool> open(w, false);
    auto openPair = [&](int x) {
        if (x >= 0 && x < w) open[x] = open[w - 1 - x] = true;
    };
    if (gaps == Gaps::Middle || gaps == Gaps::SidesAndMiddle) {
        // Rounded up to the grid's parity so the opening sits exactly on the mirror line.
        const int limit = gapWidth + (w - gapWidth) % 2;
        for (int x = 0; x < w; ++x) {
            if (std::abs(2 * x - (w - 1)) < limit) open[x] = true;
        }
    }
    if (gaps == Gaps::Sides || gaps == Gaps::SidesAndMiddle) {
        // Starts at column 1, so the outermost cell on either side stays grey.
        for (int i = 0; i < gapWidth; ++i) openPair(1 + i);
    }
    if (gaps == Gaps::Quarters) {
        const int q = (w - 1) / 4;
        for (int i = 0; i < gapWidth; ++i) openPair(q - gapWidth / 2 + i);
    }
    for (int x = 0; x < w; ++x) {
        if (open[x]) {
            // Only grey is cleared, so a coloured brick in the opening stays; outside the opening,
            // grey replaces what was there.
            if (g.isGrey(x, y)) g.clear(x, y);
        } else {
            g.grey(x, y);
        }
    }
}

void greyStuds(Grid& g, int step, int offset, bool onlyEmpty) {
    const int w = g.width(), h = g.height();
    for (int y = offset; y < h; y += step) {
        // Walks the left half and mirrors it: w = 9, step 3 and offset 1 give columns 1, 4 and 7.
        // step must be positive or the loops would not end.
        for (int x = offset; x <= (w - 1) / 2; x += step) {
            for (int xx : {x, w - 1 - x}) {
                if (!onlyEmpty || g.isEmpty(xx, y)) g.grey(xx, y);
            }
        }
    }
}

void greyCorners(Grid& g, int len) {
    const int w = g.width(), h = g.height();
    // Draws an L in each corner with arms of len cells that share the corner cell, so len 3 makes
    // 5 cells a corner.
    for (int i = 0; i < len; ++i) {
        for (int x : {i, w - 1 - i}) {
            g.grey(x, 0);
            g.grey(x, h - 1);
        }
        for (int y : {i, h - 1 - i}) {
            g.grey(0, y);
            g.grey(w - 1, y);
        }
    }
}

std::function<bool(int x, int y)> haloOf(const Art& art, int ax, int ay) {
    // The art is copied into the test, so the test may outlive the caller's art. It is true on the
    // art's drawn cells and on the cells touching them, diagonals included.
    return [art, ax, ay](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int i = x + dx - ax, j = y + dy - ay;
                if (j >= 0 && j < artHeight(art) && i >= 0 && i < artWidth(art) && art[j][i] != '.')
                    return true;
            }
        }
        return false;
    };
}

}  // namespace levelgen
