#pragma once
// Colour themes, geometric patterns and grey structures that levels are built from.
#include <functional>
#include <vector>

#include "tools/levelgen/LevelGrid.h"

namespace levelgen {

/// Palette indices that go well together, in the order bands take them.
using Theme = std::vector<int>;

/// Every theme, warm, cool, green and mixed.
const std::vector<Theme>& themes();

/// Colour of band `band`: the theme forwards, then back, so neighbouring bands blend.
int bandColor(const Theme& theme, int band);

/// How far apart two palette colours look: the distance of their CIE L*a*b* values (Delta E 1976).
double colorDistance(int paletteA, int paletteB);

/// Letters and the bricks round them must lie at least this far apart (colorDistance) to read.
constexpr double kMinContrast = 45.0;

/// The colours of `theme` that stand apart (kMinContrast) from every one of `ink`, in theme order.
Theme contrastingColors(const Theme& theme, const std::vector<int>& ink);

enum class PatternKind {
    DiamondRings,
    SquareRings,
    CircleRings,
    Checker,
    BlockChecker,
    HStripes,
    VStripes,
    Chevrons,
    Pyramid,
    Hourglass,
    Spiral,
    Cross,
    Saltire,
    Frames,
    Waves,
    Islands,
    BrickWall,
    Zigzag,
    Count
};

/// Name of a pattern, for the generator's summary.
const char* patternName(PatternKind kind);

/// A left-right symmetric pattern over a w x h box: which cells are filled and their band.
struct Pattern {
    PatternKind kind = PatternKind::Checker;
    std::function<bool(int x, int y)> filled;
    std::function<int(int x, int y)> band;
};

/// The pattern of that kind sized to a w x h box (x, y local to the box, y = 0 at the top).
Pattern makePattern(PatternKind kind, int w, int h);

/// How a painted pattern picks each cell's band.
enum class ColorMode { Band, Rows, Columns, Rings, Diamond, Diagonal, Count };

/// Paints a pattern into the box at (x0, y0); cells where `keep` holds are left alone.
void paintPattern(Grid& g, const Pattern& p, int x0, int y0, int w, int h, ColorMode mode, const Theme& theme,
                  const std::function<bool(int x, int y)>& keep = {});

/// Band of cell (x, y) of a w x h box under a colour mode other than Band.
int modeBand(ColorMode mode, int x, int y, int w, int h);

/// Door sides of a grey frame.
enum Door : int { DOOR_BOTTOM = 1, DOOR_LEFT = 2, DOOR_RIGHT = 4, DOOR_TOP = 8 };

/// Grey outline of the rectangle (x0, y0)-(x1, y1), both corners included, with doors of `doorWidth`
/// cells in the middle of the sides named in `doors`.
void greyFrame(Grid& g, int x0, int y0, int x1, int y1, int doors, int doorWidth);

/// Where a grey bar has its openings; every bar is mirror-symmetric.
enum class Gaps { Middle, Sides, Quarters, SidesAndMiddle };

/// Grey bar along row y across the grid with openings of `gapWidth` cells.
void greyBar(Grid& g, int y, Gaps gaps, int gapWidth);

/// Grey studs on a symmetric lattice of step `step`, only on empty cells when `onlyEmpty`.
void greyStuds(Grid& g, int step, int offset, bool onlyEmpty);

/// Grey L brackets of `len` cells in the four corners.
void greyCorners(Grid& g, int len);

/// Bricks 8-adjacent to the art placed at (x, y): the halo a background keeps clear.
std::function<bool(int x, int y)> haloOf(const Art& art, int ax, int ay);

}  // namespace levelgen
