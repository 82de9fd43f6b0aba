#include "tools/levelgen/Designs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/levelgen/LevelGen.h"

namespace levelgen {
namespace {

// No opening in a grey bar, frame or ring is narrower than two cells (three for a ring's door): a
// ball that has to find a single cell can spend minutes at it, or settle into a loop that never does.
constexpr int kMinOpening = 2;

const PatternKind kBackgrounds[] = {PatternKind::Checker,   PatternKind::Islands,  PatternKind::HStripes,
                                    PatternKind::VStripes,  PatternKind::Chevrons, PatternKind::Frames,
                                    PatternKind::BrickWall, PatternKind::Waves,    PatternKind::BlockChecker};

// The longest odd side a centred design may take: mirror lines run through a middle column.
int oddSide(int side) {
    const int s = std::min(side, kMaxSide) | 1;
    return s > kMaxSide ? s - 2 : s;
}

// The bricks stamp() drew, their colours.
std::vector<int> inkColors(const Grid& g) {
    std::vector<int> out;
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) {
            const int c = g.at(x, y).color;
            if (g.isInk(x, y) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        }
    }
    return out;
}

// Background colours that let the ink read: the first theme from `first` on with two colours or more
// that stand apart from every ink colour, cut down to those colours; empty when no theme has them.
Theme contrastingTheme(const Grid& g, int first) {
    const std::vector<int> ink = inkColors(g);
    const int n = static_cast<int>(themes().size());
    for (int k = 0; k < n; ++k) {
        const Theme t = contrastingColors(themes()[static_cast<size_t>((first + k) % n)], ink);
        if (t.size() >= 2) return t;
    }
    return {};
}

int themeIndex(const Theme& theme) {
    for (size_t k = 0; k < themes().size(); ++k)
        if (themes()[k] == theme) return static_cast<int>(k);
    return 0;
}

PatternKind pickBackground(Rng& rng) {
    return kBackgrounds[rng.below(std::size(kBackgrounds))];
}

ColorMode pickMode(Rng& rng) {
    return ColorMode(rng.below(static_cast<int>(ColorMode::Count)));
}

// Text reads best in the light themes; the dark indigo and blue ones sink into the background.
const Theme& brightTheme(const DesignContext& c) {
    static const int kBright[] = {0, 2, 3, 5, 6, 8, 10, 11};
    return themes()[kBright[c.n % std::size(kBright)]];
}

// Roles of a figure coloured from a theme instead of its own colours.
std::vector<int> themeColors(const Theme& theme, size_t roles, int shift) {
    std::vector<int> c;
    for (size_t i = 0; i < std::max<size_t>(roles, 1); ++i) c.push_back(theme[(i + shift) % theme.size()]);
    return c;
}

// Recolours the bricks of a placed art by rows of the theme: rainbow text and invaders.
void rowGradient(Grid& g, const Art& art, int ax, int ay, const Theme& theme, int rowsPerBand) {
    for (int j = 0; j < artHeight(art); ++j) {
        for (int i = 0; i < artWidth(art); ++i) {
            if (g.isBrick(ax + i, ay + j) && art[j][i] != '.') {
                g.brick(ax + i, ay + j, bandColor(theme, j / rowsPerBand));
            }
        }
    }
}

// Lines of text centred above each other with one empty row between, in the large or the small font.
Art stackText(const std::vector<std::string>& lines, bool large) {
    std::vector<Art> arts;
    int w = 0;
    for (const std::string& l : lines) {
        arts.push_back(large ? textArt(l) : smallTextArt(l));
        w = std::max(w, artWidth(arts.back()));
    }
    Art out;
    for (size_t k = 0; k < arts.size(); ++k) {
        if (k > 0) out.push_back(std::string(w, '.'));
        const int pad = w - artWidth(arts[k]);
        for (const std::string& row : arts[k]) {
            out.push_back(std::string(pad / 2, '.') + row + std::string(pad - pad / 2, '.'));
        }
    }
    return out;
}

int roleCount(const Art& art) {
    int n = 0;
    for (const std::string& row : art) {
        for (char c : row) {
            if (c >= 'a' && c <= 'h') n = std::max(n, c - 'a' + 1);
        }
    }
    return n;
}

Art flipped(const Art& a) {
    return Art(a.rbegin(), a.rend());
}

// Ring number of a cell of an s x s grid counted from the outside in; below 0 outside the shape.
enum class RingShape { Square, Diamond, Circle };

int ringOf(RingShape shape, int x, int y, int s) {
    const double c = (s - 1) * 0.5, dx = std::fabs(x - c), dy = std::fabs(y - c);
    switch (shape) {
        case RingShape::Square:
            return std::min({x, y, s - 1 - x, s - 1 - y});
        // Two steps of distance per ring, so slanted rings join up side to side instead of at corners.
        case RingShape::Diamond:
            return static_cast<int>(std::floor((c - (dx + dy)) / 2));
        case RingShape::Circle:
            return static_cast<int>(std::floor((c + 0.5 - std::hypot(dx, dy)) / 1.4));
    }
    return -1;
}

// A door in a ring on one side: the cells of the ring in line with the middle on that side.
bool inDoor(int doorSide, int x, int y, int s, int halfWidth) {
    const int c = (s - 1) / 2;
    switch (doorSide) {
        case DOOR_BOTTOM:
            return y > c && std::abs(x - c) <= halfWidth;
        case DOOR_TOP:
            return y < c && std::abs(x - c) <= halfWidth;
        case DOOR_LEFT:
            return x < c && std::abs(y - c) <= halfWidth;
        case DOOR_RIGHT:
            return x > c && std::abs(y - c) <= halfWidth;
    }
    return false;
}

}  // namespace

Grid buildTutorial(int n) {
    if (n == 1) {
        // Three rows narrowing downwards: a first level that is over in a few shots.
        Grid g(6, 6);
        for (int x = 0; x < 6; ++x) g.brick(x, 0, 1);
        for (int x = 1; x < 5; ++x) g.brick(x, 1, 7);
        for (int x = 2; x < 4; ++x) g.brick(x, 2, 5);
        return g;
    }
    Grid g(7, 7);
    const Figure& f = figure("small heart");
    g.stamp(f.art, 0, 0, f.colors, false);
    return g;
}

namespace {

// The first grey bricks: an invader with grey eyes over three grey bunkers.
Grid buildFirstGrey(std::string& detail) {
    const Figure& f = figure("invader");
    Grid g(artWidth(f.art), artHeight(f.art) + 3);
    g.stamp(f.art, 0, 0, f.colors, true);
    for (int x : {1, 2, 5, 8, 9}) g.grey(x, g.height() - 1);
    detail = "invader over grey bunkers";
    return g;
}

}  // namespace

Grid buildFigure(DesignContext& c, const std::string& name, std::string& detail) {
    if (c.n == kFirstGreyLevel) return buildFirstGrey(detail);
    const Figure& fig = figure(name);
    Art art = fig.art;
    if (art != mirrored(art) && c.rng.chance(0.5)) art = mirrored(art);
    const int fw = artWidth(art), fh = artHeight(art);
    std::vector<int> colors = fig.colors;
    const int roles = roleCount(art);
    const bool gradient = roles == 1 && c.n >= 10 && c.rng.chance(0.5);
    if (!gradient && c.n >= 12 && c.rng.chance(0.3)) colors = themeColors(c.theme, roles, 0);

    const int big = std::max(fw, fh);
    // A background needs two cells round the figure, a cage three, within the longest side.
    const int room = (kMaxSide - big) / 2;
    const bool background = c.n >= 25 && c.rng.chance(0.3 + 0.6 * c.t) && room >= 2;
    const bool cage = background && c.tier >= 3 && c.rng.chance(0.55) && room >= 3;
    const bool ledge = !background && c.n > kFirstGreyLevel && c.rng.chance(0.4) && fh + 2 <= kMaxSide;
    int m = std::clamp((c.side - big) / 2, 0, 1);
    if (background) m = std::min(room, std::max(2 + cage, (c.side - big + 1) / 2));
    int mx = m, my = m;
    // Backgrounds fill a squarish grid so the figure sits in a field, not a strip.
    if (background && fw + 2 * mx < fh + 2 * my) mx += (fh - fw) / 2;
    if (background && fh + 2 * my < fw + 2 * mx) my += (fw - fh) / 2;
    if (ledge) mx = std::max(mx, 1);
    if (fw + 2 * mx > kMaxSide) mx = (kMaxSide - fw) / 2;
    if (fh + 2 * my + (ledge ? 2 : 0) > kMaxSide) my = (kMaxSide - fh - (ledge ? 2 : 0)) / 2;
    Grid g(fw + 2 * mx, fh + 2 * my + (ledge ? 2 : 0));
    g.stamp(art, mx, my, colors, c.grey, fig.greyAsColor);
    if (gradient) rowGradient(g, art, mx, my, c.theme, std::max(1, fh / 5));
    detail = name;

    if (background) {
        const PatternKind kind = pickBackground(c.rng);
        const Pattern p = makePattern(kind, g.width(), g.height());
        std::function<bool(int, int)> keep = haloOf(art, mx, my);
        if (cage) {
            keep = [=](int x, int y) { return x >= mx - 1 && x <= mx + fw && y >= my - 1 && y <= my + fh; };
        }
        paintPattern(g, p, 0, 0, g.width(), g.height(), c.rng.chance(0.5) ? ColorMode::Band : ColorMode::Rows,
                     c.theme2, keep);
        detail += std::string(" on ") + patternName(kind);
        if (cage) {
            const int doors = DOOR_BOTTOM | (c.rng.chance(0.5) ? DOOR_LEFT | DOOR_RIGHT : DOOR_TOP);
            greyFrame(g, mx - 1, my - 1, mx + fw, my + fh, doors, kMinOpening);
            detail += " in a cage";
        } else if (c.tier >= 2 && c.rng.chance(0.5)) {
            greyCorners(g, std::max(2, g.width() / 5));
            detail += ", grey corners";
        }
    } else if (ledge) {
        // A grey ledge under the figure with openings the ball has to find.
        static const Gaps kinds[] = {Gaps::Middle, Gaps::Sides, Gaps::Quarters, Gaps::SidesAndMiddle};
        greyBar(g, g.height() - 1, kinds[c.rng.below(4)], kMinOpening);
        detail += " on a grey ledge";
    }
    return g;
}

namespace {

// Grey L brackets of `len` cells in the corners of ring `ring` (0 the outermost) of the grid.
void greyBrackets(Grid& g, int ring, int len) {
    const int w = g.width(), h = g.height();
    for (int k = 0; k < len; ++k) {
        for (const int x : {ring + k, w - 1 - ring - k}) {
            g.grey(x, ring);
            g.grey(x, h - 1 - ring);
        }
        for (const int y : {ring + k, h - 1 - ring - k}) {
            g.grey(ring, y);
            g.grey(w - 1 - ring, y);
        }
    }
}

// Milestone levels: the number inside a frame of bricks with grey brackets in its corners. No grey
// ring: the bricks between a ring and the walls or the ceiling are the last ones, and slow to reach.
Grid buildMilestone(DesignContext& c, std::string& detail) {
    const std::string number = std::to_string(c.n);
    const Art art = smallTextArt(number, 1, true);
    const int tw = artWidth(art), th = artHeight(art);
    // Three cells round the number, or four where the longest side allows it.
    const int m = tw + 8 <= kMaxSide ? c.rng.range(3, 4) : 3;
    // Nearly square, so the block reaches the top of the band and leaves no room above it where a
    // ball wanders far from every way down.
    const int my = std::max(m, m + (tw - th) / 2 - 1);
    Grid g(tw + 2 * m, th + 2 * my);
    const int w = g.width(), h = g.height();
    std::vector<int> digitColors;
    const Theme& bright = brightTheme(c);
    for (size_t k = 0; k < number.size(); ++k) digitColors.push_back(bright[k % bright.size()]);
    g.stamp(art, m, my, digitColors, false);
    // The frame and the confetti in colours the digits stand out from.
    Theme around = contrastingTheme(g, themeIndex(c.theme2));
    if (around.empty()) around = {12, 17};
    // A solid frame or every other cell of it, so milestones of one size differ in more than a digit.
    const bool dotted = c.rng.chance(0.5);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (std::min({x, y, w - 1 - x, h - 1 - y}) == 0 && (!dotted || (x + y) % 2 == 0)) {
                g.brick(x, y, bandColor(around, (std::min(x, w - 1 - x) + y) / 2));
            }
        }
    }
    greyBrackets(g, 1, c.rng.range(1, 3));
    const double confetti = 0.15 + 0.2 * c.rng.uniform();
    // Inside the frame, confetti round the number with a clear halo, mirrored, each milestone its own.
    const std::function<bool(int, int)> halo = haloOf(art, m, my);
    for (int y = 2; y < h - 2; ++y) {
        for (int x = 2; x <= (w - 1) / 2; ++x) {
            if (halo(x, y) || halo(w - 1 - x, y) || !c.rng.chance(confetti)) continue;
            g.brick(x, y, bandColor(around, y / 3));
            g.brick(w - 1 - x, y, bandColor(around, y / 3));
        }
    }
    detail = "\"" + number + "\" with confetti in a frame with grey corners";
    return g;
}

}  // namespace

Grid buildText(DesignContext& c, std::string& detail) {
    if (c.n % 50 == 0) return buildMilestone(c, detail);
    const std::vector<std::string>& lines = c.words;
    const bool large = c.side >= kLargeTextSide;
    const Art art = stackText(lines, large);
    const int tw = artWidth(art), th = artHeight(art);
    // Within the longest side: a background takes two cells round the text (above and below it only
    // when the text spans the grid), a ledge two rows below it. Later levels more often have one.
    const bool background = c.n >= 30 && c.rng.chance(0.35 + 0.6 * c.t);
    const int m = tw + 2 * (background ? 2 : 1) <= kMaxSide ? (background ? 2 : 1) : 0;
    const int my = background ? 2 : std::max(m, 1);
    const int extraRows = background ? std::max(0, (tw - th) / 3) : 0;
    const bool ledge = c.tier >= 2 && c.rng.chance(0.6) && th + 2 * my + 2 * extraRows + 2 <= kMaxSide;
    Grid g(tw + 2 * m, th + 2 * my + 2 * extraRows + (ledge ? 2 : 0));
    const int ax = m, ay = my + extraRows;
    g.stamp(art, ax, ay, {1}, false);
    const Theme& letters = brightTheme(c);
    const bool perLetter = lines.size() == 1 && c.rng.chance(0.4);
    if (perLetter) {
        const int glyph = large ? 6 : 4;
        for (int j = 0; j < th; ++j) {
            for (int i = 0; i < tw; ++i) {
                if (g.isBrick(ax + i, ay + j)) g.brick(ax + i, ay + j, letters[(i / glyph) % letters.size()]);
            }
        }
    } else {
        rowGradient(g, art, ax, ay, letters, th >= 14 ? 2 : 1);
    }
    detail = "\"";
    for (size_t k = 0; k < lines.size(); ++k) detail += (k ? " " : "") + lines[k];
    detail += "\"";
    if (background) {
        // The background only in colours the letters stand out from.
        const Theme around = contrastingTheme(g, themeIndex(c.theme2));
        const PatternKind kind = pickBackground(c.rng);
        if (!around.empty()) {
            paintPattern(g, makePattern(kind, g.width(), g.height()), 0, 0, g.width(), g.height(),
                         ColorMode::Band, around, haloOf(art, ax, ay));
            detail += std::string(" on ") + patternName(kind);
        }
    }
    if (ledge) {
        greyBar(g, ay + th + 1, c.rng.chance(0.5) ? Gaps::Quarters : Gaps::SidesAndMiddle, kMinOpening);
        detail += " over a grey ledge";
    }
    return g;
}

namespace {

const std::vector<std::string> kTileFigures = {"small heart", "small star", "squid",    "rocket",
                                               "mushroom",    "ghost",      "crab",     "invader",
                                               "tiny heart",  "tiny star",  "tiny gem", "octopus"};

}  // namespace

Grid buildTiles(DesignContext& c, std::string& detail) {
    auto across = [&](const Art& a) {
        return std::clamp(std::min(c.side + 6, kMaxSide - 1) / (artWidth(a) + 1), 0, 4);
    };
    std::vector<std::string> fit;
    for (const std::string& name : kTileFigures) {
        if (across(figure(name).art) >= 2) fit.push_back(name);
    }
    const Figure& fa = figure(fit.empty() ? "tiny heart" : c.rng.pick(fit));
    // Every other row may show a second figure of about the same size.
    std::vector<std::string> partners;
    for (const std::string& name : fit) {
        const Art& b = figure(name).art;
        if (std::abs(artWidth(b) - artWidth(fa.art)) <= 2 &&
            std::abs(artHeight(b) - artHeight(fa.art)) <= 2) {
            partners.push_back(name);
        }
    }
    const Figure& fb = !partners.empty() && c.rng.chance(0.4) ? figure(c.rng.pick(partners)) : fa;
    const int cw = std::max(artWidth(fa.art), artWidth(fb.art)),
              ch = std::max(artHeight(fa.art), artHeight(fb.art));
    const int n = std::max(2, std::min(across(fa.art), std::min(c.side + 6, kMaxSide - 1) / (cw + 1)));
    const bool shelves = c.tier >= 2 && c.rng.chance(0.5);
    const int rowH = ch + 1 + (shelves ? 1 : 0);
    const int down = std::clamp(std::min(c.side + 4, kMaxSide - 1) / rowH, 1, 3);
    const bool stagger = down >= 2 && n >= 3 && c.rng.chance(0.4);  // odd rows one copy short, centred
    const bool flipOdd = down >= 2 && c.rng.chance(0.3);
    Grid g(n * (cw + 1) + 1, down * rowH + 1);
    int bars = 0;
    for (int r = 0; r < down; ++r) {
        const Figure& f = r % 2 ? fb : fa;
        const int count = stagger && r % 2 ? n - 1 : n;
        const int x0 = 1 + (n - count) * (cw + 1) / 2;
        for (int k = 0; k < count; ++k) {
            // Each copy in its own colour; copies mirror each other across the middle.
            const int slot = std::min(k, count - 1 - k) + r * 2;
            std::vector<int> colors = f.colors;
            colors[0] = bandColor(c.theme, slot);
            Art a = (k * 2 >= count && f.art != mirrored(f.art)) ? mirrored(f.art) : f.art;
            if (flipOdd && r % 2) a = flipped(a);
            const int ox = (cw - artWidth(a)) / 2, oy = (ch - artHeight(a)) / 2;
            g.stamp(a, x0 + k * (cw + 1) + ox, 1 + r * rowH + oy, colors, c.grey, f.greyAsColor);
        }
        if (shelves && r + 1 < down + (c.tier >= 3 ? 1 : 0)) {
            greyBar(g, (r + 1) * rowH, r % 2 ? Gaps::Middle : Gaps::Quarters, kMinOpening);
            ++bars;
        }
    }
    if (!shelves && c.grey && c.rng.chance(0.5)) {
        // Grey studs where four tiles meet.
        for (int r = 1; r < down; ++r) {
            for (int k = 1; k < n; ++k) g.grey(k * (cw + 1), r * rowH);
        }
    }
    detail = std::to_string(n) + " across: " + fa.name + (&fb != &fa && down > 1 ? " and " + fb.name : "") +
             (stagger ? ", staggered" : "") + (flipOdd ? ", flipped" : "") + (bars ? ", grey shelves" : "");
    return g;
}

Grid buildWalls(DesignContext& c, std::string& detail) {
    const int w = oddSide(c.side);
    // Two walls at most: each band between them is a room the ball must find its way out of.
    const int bars = std::min(2, c.tier);
    // Between two walls, bands deep enough to make the grid nearly square: a flat one leaves room above
    // it where a ball bounces between the ceiling and the top wall.
    const int deepest = std::clamp((w - bars) / (bars + 1), 3, 4);
    const int band = bars >= 2 ? c.rng.range(deepest - 1, deepest) : c.rng.range(2, 3);
    const int h = (bars + 1) * band + bars;
    Grid g(w, h);
    static const PatternKind fills[] = {PatternKind::HStripes, PatternKind::Checker, PatternKind::BrickWall,
                                        PatternKind::Islands, PatternKind::Chevrons};
    const PatternKind fill = fills[c.rng.below(std::size(fills))];
    const Pattern p = makePattern(fill, w, h);
    int layer = 0;
    for (int y = 0; y < h; ++y) {
        if (y % (band + 1) == band) {
            ++layer;
            continue;
        }
        for (int x = 0; x < w; ++x) {
            // Plain stripes would leave empty rows: fill every row of a band instead.
            if (fill == PatternKind::HStripes || p.filled(x, y)) g.brick(x, y, bandColor(c.theme, layer));
        }
    }
    // Openings alternate between the middle and the sides, so the way up zigzags.
    const Gaps sides = c.rng.chance(0.5) ? Gaps::Sides : Gaps::Quarters;
    const int gapWidth = c.tier >= 2 ? std::max(kMinOpening + 1, (w + 1) / 3) : kMinOpening;
    for (int k = 0; k < bars; ++k) {
        const int y = h - (k + 1) * (band + 1);
        greyBar(g, y, k % 2 ? sides : Gaps::Middle, gapWidth);
    }
    detail = std::to_string(bars) + " grey walls between " + patternName(fill);
    return g;
}

Grid buildMaze(DesignContext& c, std::string& detail) {
    // Rooms of cw x cw cells with one-cell walls between; wider corridors on the larger grids.
    // Corridors two cells wide: in one a cell wide a ball zigzags along for ever.
    const int cw = c.side >= 11 ? 2 : 1, sp = cw + 1;
    const int rx = std::clamp((c.side + 1) / sp, 4, (kMaxSide + 1) / sp),
              ry = std::max(4, rx - c.rng.range(0, 1));
    const int w = rx * sp - 1, h = ry * sp - 1;
    std::vector<bool> open(static_cast<size_t>(w) * h, false);
    auto openAt = [&](int x, int y) { return open[static_cast<size_t>(y) * w + x]; };
    auto carve = [&](int x, int y) { open[static_cast<size_t>(y) * w + x] = true; };
    auto carveRoom = [&](int i, int j) {
        for (int y = 0; y < cw; ++y) {
            for (int x = 0; x < cw; ++x) carve(i * sp + x, j * sp + y);
        }
    };
    // The wall between room (i, j) and its neighbour in direction d.
    auto carveWall = [&](int i, int j, int d) {
        for (int k = 0; k < cw; ++k) {
            if (d == 0) carve(i * sp + cw, j * sp + k);
            if (d == 1) carve(i * sp - 1, j * sp + k);
            if (d == 2) carve(i * sp + k, j * sp + cw);
            if (d == 3) carve(i * sp + k, j * sp - 1);
        }
    };
    std::vector<bool> visited(static_cast<size_t>(rx) * ry, false);
    const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
    std::vector<std::pair<int, int>> stack = {{rx / 2, ry - 1}};
    visited[static_cast<size_t>(ry - 1) * rx + rx / 2] = true;
    carveRoom(rx / 2, ry - 1);
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        std::vector<int> dirs;
        for (int d = 0; d < 4; ++d) {
            const int ni = i + di[d], nj = j + dj[d];
            if (ni >= 0 && nj >= 0 && ni < rx && nj < ry && !visited[static_cast<size_t>(nj) * rx + ni]) {
                dirs.push_back(d);
            }
        }
        if (dirs.empty()) {
            stack.pop_back();
            continue;
        }
        const int d = c.rng.pick(dirs);
        carveWall(i, j, d);
        carveRoom(i + di[d], j + dj[d]);
        visited[static_cast<size_t>(j + dj[d]) * rx + i + di[d]] = true;
        stack.emplace_back(i + di[d], j + dj[d]);
    }
    // Extra openings make loops, so the ball is not stuck in long dead ends.
    const double braid = 0.3;
    for (int j = 0; j < ry; ++j) {
        for (int i = 0; i < rx; ++i) {
            if (i + 1 < rx && c.rng.chance(braid)) carveWall(i, j, 0);
            if (j + 1 < ry && c.rng.chance(braid)) carveWall(i, j, 2);
        }
    }
    // Colour the passages in a few broad bands by their distance from the entrance.
    std::vector<int> dist(open.size(), -1);
    std::vector<std::pair<int, int>> queue;
    for (int x = (rx / 2) * sp; x < (rx / 2) * sp + cw; ++x) {
        queue.emplace_back(x, h - 1);
        dist[static_cast<size_t>(h - 1) * w + x] = 0;
    }
    int far = 1;
    for (size_t q = 0; q < queue.size(); ++q) {
        const auto [x, y] = queue[q];
        for (int d = 0; d < 4; ++d) {
            const int nx = x + di[d], ny = y + dj[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !openAt(nx, ny)) continue;
            int& dd = dist[static_cast<size_t>(ny) * w + nx];
            if (dd >= 0) continue;
            dd = dist[static_cast<size_t>(y) * w + x] + 1;
            far = std::max(far, dd);
            queue.emplace_back(nx, ny);
        }
    }
    const int bands = std::min<int>(4, static_cast<int>(c.theme.size()));
    Grid g(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (openAt(x, y)) {
                const int d = std::max(0, dist[static_cast<size_t>(y) * w + x]);
                g.brick(x, y, c.theme[std::min(bands - 1, d * bands / (far + 1))]);
            } else {
                g.grey(x, y);
            }
        }
    }
    detail = std::to_string(rx) + " x " + std::to_string(ry) + " rooms" + (cw > 1 ? ", wide corridors" : "");
    return g;
}

namespace {

const std::vector<std::string> kCores = {"octopus",     "invader",   "crab",       "smiley",
                                         "ghost",       "squid",     "gem",        "small star",
                                         "small heart", "tiny star", "tiny heart", "tiny gem"};

}  // namespace

Grid buildVault(DesignContext& c, std::string& detail) {
    const int s = std::max(11, oddSide(c.side));
    static const RingShape shapes[] = {RingShape::Square, RingShape::Square, RingShape::Diamond,
                                       RingShape::Circle};
    static const char* shapeNames[] = {"square", "diamond", "round"};
    const RingShape shape = shapes[c.rng.below(4)];
    const int thick = c.rng.range(1, s >= 17 ? 3 : 2);
    const int doorHalf = 1;
    const int shift = c.rng.below(4);  // where in the theme the outer ring starts
    // The largest core figure that leaves at least two rings round it.
    std::vector<std::string> cores = kCores;
    const bool withCore = c.rng.chance(0.75);
    const int skip = c.n % static_cast<int>(kCores.size());
    std::string core;
    int coreStart = -1, cx = 0, cy = 0;
    for (size_t k = 0; withCore && k < cores.size(); ++k) {
        const std::string& name = cores[(k + skip) % cores.size()];
        const Art& art = figure(name).art;
        const int ax = (s - artWidth(art)) / 2, ay = (s - artHeight(art)) / 2;
        int inner = s;
        for (int j = 0; j < artHeight(art); ++j) {
            for (int i = 0; i < artWidth(art); ++i) {
                if (art[j][i] != '.') inner = std::min(inner, ringOf(shape, ax + i, ay + j, s));
            }
        }
        if (inner - 1 >= thick + 2) {
            core = name, coreStart = inner - 1, cx = ax, cy = ay;
            break;
        }
    }
    Grid g(s, s);
    const int doorSides[4] = {DOOR_BOTTOM, DOOR_LEFT, DOOR_TOP, DOOR_RIGHT};
    const int last = core.empty() ? ringOf(shape, s / 2, s / 2, s) + 1 : coreStart;
    int greyRings = 0;
    const int turn = c.rng.below(4);  // the side of the first ring's doors
    std::map<int, int> doorOfRing;
    for (int d = 0; d < last; ++d) {
        if (d % (thick + 1) == thick && d + 1 < last) {
            const int first = doorSides[(greyRings + turn) % 4];
            doorOfRing[d] = first | doorSides[(greyRings + turn + 2) % 4];
            ++greyRings;
        }
    }
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const int d = ringOf(shape, x, y, s);
            if (d < 0 || d >= last) continue;
            auto it = doorOfRing.find(d);
            if (it == doorOfRing.end()) {
                g.brick(x, y, bandColor(c.theme, d + shift));
                continue;
            }
            bool door = false;
            for (int side : doorSides)
                door = door || ((it->second & side) && inDoor(side, x, y, s, doorHalf));
            if (!door) g.grey(x, y);
        }
    }
    if (!core.empty()) {
        const Figure& f = figure(core);
        g.stamp(f.art, cx, cy, c.rng.chance(0.5) ? f.colors : themeColors(c.theme2, f.colors.size(), 0),
                c.grey, f.greyAsColor);
    }
    detail = std::string(shapeNames[shape == RingShape::Square    ? 0
                                    : shape == RingShape::Diamond ? 1
                                                                  : 2]) +
             " vault, " + std::to_string(greyRings) + " grey rings" +
             (core.empty() ? "" : " round a " + core);
    return g;
}

// The last level: a crown over its number inside a rainbow ring with grey brackets in its corners.
Grid buildFinale(DesignContext& c, std::string& detail) {
    const int s = oddSide(kMaxSide);
    Grid g(s, s);
    const Theme& rainbow = themes()[5];
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            if (ringOf(RingShape::Square, x, y, s) == 0)
                g.brick(x, y, bandColor(rainbow, (std::min(x, s - 1 - x) + std::min(y, s - 1 - y)) / 2));
        }
    }
    greyBrackets(g, 1, c.rng.range(2, 4));
    const Figure& crown = figure("crown");
    const Art number = smallTextArt(std::to_string(c.n), 1, true);
    const int top = (s - artHeight(crown.art) - 1 - artHeight(number)) / 2;
    g.stamp(crown.art, (s - artWidth(crown.art)) / 2, top, crown.colors, c.grey);
    g.stamp(number, (s - artWidth(number)) / 2, top + artHeight(crown.art) + 1, {5, 7, 4}, false);
    detail = "crown over \"" + std::to_string(c.n) + "\" in a rainbow frame";
    return g;
}

Grid buildMirror(DesignContext& c, std::string& detail) {
    // A figure over its reflection, when one fits; otherwise an ink blot.
    std::vector<std::string> reflectable;
    for (const Figure& f : figures()) {
        const int fw = artWidth(f.art), fh = artHeight(f.art);
        if (f.name.rfind("tiny", 0) == 0) continue;
        if (fh <= 8 && fw <= c.side + 2 && 2 * fh + 2 <= c.side + 4 && fw + 2 <= kMaxSide &&
            2 * fh + 3 <= kMaxSide)
            reflectable.push_back(f.name);
    }
    if (!reflectable.empty() && c.rng.chance(0.5)) {
        const Figure& f = figure(c.rng.pick(reflectable));
        const Art art = c.rng.chance(0.5) ? f.art : mirrored(f.art);
        const int fw = artWidth(art), fh = artHeight(art);
        Grid g(fw + 2, 2 * fh + 3);
        g.stamp(art, 1, 1, f.colors, c.grey, f.greyAsColor);
        // The reflection takes cooler theme colours row by row, like water.
        g.stamp(flipped(art), 1, fh + 2, f.colors, c.grey, f.greyAsColor);
        rowGradient(g, flipped(art), 1, fh + 2, c.theme2, 2);
        detail = f.name + " and its reflection";
        if (c.tier >= 2) {
            greyBar(g, fh + 1, c.rng.chance(0.5) ? Gaps::Quarters : Gaps::SidesAndMiddle, kMinOpening);
            detail += " across a grey waterline";
        }
        return g;
    }

    const int w = oddSide(c.side);
    const int h = std::max(7, std::min(c.side, kMaxSide) - c.rng.range(0, 2));
    const bool fourfold = c.rng.chance(0.35);
    std::vector<int> on(static_cast<size_t>(w) * h, 0);
    auto cell = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h ? on[static_cast<size_t>(y) * w + x] : 0;
    };
    const int half = (w + 1) / 2, vhalf = fourfold ? (h + 1) / 2 : h;
    for (int y = 0; y < vhalf; ++y) {
        for (int x = 0; x < half; ++x) {
            const int v = c.rng.chance(0.55) ? 1 : 0;
            on[static_cast<size_t>(y) * w + x] = on[static_cast<size_t>(y) * w + w - 1 - x] = v;
            if (fourfold)
                on[static_cast<size_t>(h - 1 - y) * w + x] =
                    on[static_cast<size_t>(h - 1 - y) * w + w - 1 - x] = v;
        }
    }
    // Majority smoothing turns the noise into blots; the rule is symmetric, so the blot stays so.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<int> next(on.size(), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) sum += cell(x + dx, y + dy);
                }
                next[static_cast<size_t>(y) * w + x] = sum >= 5;
            }
        }
        on = next;
    }
    Grid g(w, h);
    static const ColorMode modes[] = {ColorMode::Rings, ColorMode::Diamond, ColorMode::Rows};
    const ColorMode mode = modes[c.rng.below(std::size(modes))];
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (cell(x, y)) g.brick(x, y, bandColor(c.theme, modeBand(mode, x, y, w, h)));
        }
    }
    if (g.count(CellKind::Brick) < w * h / 4) {
        // Too thin a blot: fall back to a diamond so the level is never a scatter.
        paintPattern(g, makePattern(PatternKind::DiamondRings, w, h), 0, 0, w, h, ColorMode::Band, c.theme);
    }
    detail = fourfold ? "four-way ink blot" : "ink blot";
    if (c.grey) {
        const int mid = w / 2;
        for (int y = 1; y < h - 1; y += c.tier >= 3 ? 2 : 3) {
            if (g.isBrick(mid, y)) g.grey(mid, y);
        }
        detail += ", grey spine";
    }
    return g;
}

Grid buildGeometric(DesignContext& c, PatternKind kind, std::string& detail) {
    const bool centred = kind == PatternKind::DiamondRings || kind == PatternKind::SquareRings ||
                         kind == PatternKind::CircleRings || kind == PatternKind::Cross ||
                         kind == PatternKind::Saltire || kind == PatternKind::Frames;
    int w = std::min(c.side, kMaxSide), h = w - c.rng.range(0, 2);
    if (centred) w = oddSide(w), h = oddSide(h);
    if (kind == PatternKind::Spiral) w = h = std::max(7, oddSide(c.side));
    Grid g(w, h);
    const ColorMode mode = c.rng.chance(0.55) ? ColorMode::Band : pickMode(c.rng);
    paintPattern(g, makePattern(kind, w, h), 0, 0, w, h, mode, c.theme);
    detail = patternName(kind);
    if (!c.grey) return g;
    const int choice = c.rng.below(c.tier >= 3 ? 4 : c.tier >= 2 ? 3 : 2);
    if (choice == 0) {
        greyStuds(g, 4, 1, true);
        detail += ", grey studs";
    } else if (choice == 1) {
        const int cx = w / 2, cy = h / 2;
        for (int y = cy - (h % 2 ? 0 : 1); y <= cy; ++y) {
            for (int x = cx - (w % 2 ? 0 : 1); x <= cx; ++x) g.grey(x, y);
        }
        detail += ", grey core";
    } else if (choice == 2) {
        greyCorners(g, std::max(2, w / 4));
        detail += ", grey corners";
    } else {
        const int inset = std::max(2, std::min(w, h) / 4);
        greyFrame(g, inset, inset, w - 1 - inset, h - 1 - inset, DOOR_BOTTOM | DOOR_TOP, 3);
        detail += ", grey frame";
    }
    return g;
}

}  // namespace levelgen
