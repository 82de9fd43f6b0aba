/*
 * Renders the sweep results of one mode as a PNG with two panels that share the level axis.
 * writeCurvePlot takes its points from difficultyCurve, fits the scales to the data and the
 * limits, and paints through Plot onto one SDL surface. Later shapes cover earlier ones, so the
 * order of grid, bands, curve and marks matters. A failure at any step returns false with a
 * message, and the picture is saved only at the end.
 */
#include "tools/levelsweep/CurvePlot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace levelsweep {
namespace {

constexpr int kWidth = 1200, kHeight = 700;
// The two panels: time to clear above, lives lost below.
constexpr int kLeft = 80, kRight = kWidth - 30;
constexpr int kTimeTop = 60, kTimeBottom = 470;
constexpr int kLivesTop = 530, kLivesBottom = 650;

struct Color {
    Uint8 r, g, b;
};
constexpr Color kPaper{255, 255, 255}, kInk{40, 40, 40}, kGrid{225, 225, 225}, kBand{206, 226, 247},
    kCurve{33, 102, 172}, kOutside{214, 39, 40}, kLives{120, 120, 120};

// Borrows the surface and the font; both must outlive it.
class Plot {
public:
    Plot(SDL_Surface* s, TTF_Font* font) : s_(s), font_(font) {}

    void fill(int x, int y, int w, int h, Color c) {
        // Sizes below 1 are raised to 1, so a bar of height zero still shows as a thin line.
        SDL_Rect r{x, y, std::max(1, w), std::max(1, h)};
        SDL_FillRect(s_, &r, SDL_MapRGB(s_->format, c.r, c.g, c.b));
    }

    // A line of width 2 from (x0, y0) to (x1, y1).
    void line(float x0, float y0, float x1, float y1, Color c) {
        // One step per pixel of the longer axis leaves no holes: (0, 0) to (10, 4) takes 10 steps
        // and stamps 11 squares. The minimum of 1 avoids dividing by zero when both ends coincide.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))));
        for (int k = 0; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            fill(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                 static_cast<int>(std::lround(y0 + (y1 - y0) * t)), 2, 2, c);
        }
    }

    // Text with its left edge (align 0), middle (1) or right edge (2) at x and its middle at y.
    void text(const std::string& what, int x, int y, int align, Color c) {
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> t(
            TTF_RenderUTF8_Blended(font_, what.c_str(), SDL_Color{c.r, c.g, c.b, 255}), &SDL_FreeSurface);
        // A label that cannot be rendered is left out and the plot goes on.
        if (!t) return;
        SDL_Rect at{x - (align == 1 ? t->w / 2 : align == 2 ? t->w : 0), y - t->h / 2, t->w, t->h};
        SDL_BlitSurface(t.get(), nullptr, s_, &at);
    }

private:
    SDL_Surface* s_;
    TTF_Font* font_;
};

// Rounds range / ticks up to 1, 2, 2.5, 5 or 10 times a power of ten. A range of 130 with 6 ticks
// gives 21.7, so the power is 10 and the step 25. The range must be above zero because its
// logarithm is taken.
float niceStep(float range, int ticks) {
    const float raw = range / static_cast<float>(ticks);
    const float p = std::pow(10.f, std::floor(std::log10(raw)));
    for (float m : {1.f, 2.f, 2.5f, 5.f, 10.f})
        if (m * p >= raw) return m * p;
    return 10.f * p;
}

}  // namespace

bool writeCurvePlot(const std::vector<LevelRow>& rows, const std::string& mode, const LevelRules& rules,
                    const std::string& fontPath, const std::string& pngPath, std::string& error) {
    // Empty when fewer than two levels of the mode were cleared, as a level is only placed on the
    // curve together with neighbours. Past this check front() and back() are valid.
    const std::vector<CurvePoint> curve = difficultyCurve(rows, mode, rules.around);
    if (curve.empty()) {
        error = "no level of the mode " + mode + " was cleared, so there is no curve to draw";
        return false;
    }
    // SDL_ttf is started only if it is not running yet, and it is left running for later calls.
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // The smart pointers close the font and free the surface on every return path below.
    std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)> font(TTF_OpenFont(fontPath.c_str(), 15),
                                                             &TTF_CloseFont);
    if (!font) {
        error = "cannot open the font " + fontPath + ": " + TTF_GetError();
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888), &SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    Plot p(surface.get(), font.get());
    p.fill(0, 0, kWidth, kHeight, kPaper);

    const int first = curve.front().level, last = curve.back().level;
    // Maps the first level to kLeft and the last to kRight: with levels 1 to 101, level 51 lands
    // at 80 + 1090 * 0.5 = 625. The divisor is at least 1, so equal ends do not divide by zero.
    auto xOf = [&](float level) {
        return kLeft + (kRight - kLeft) * (level - static_cast<float>(first)) /
                           std::max(1.f, static_cast<float>(last - first));
    };
    float top = 0.f, livesTop = 0.f;
    for (const CurvePoint& c : curve) {
        // The upper edge of the band counts as well as the median, so neither runs off the top of
        // the panel.
        top = std::max({top, c.median, c.around * rules.above});
        livesTop = std::max({livesTop, c.livesPerRun, c.aroundLives + rules.livesAbove});
    }
    const float step = niceStep(top, 6);
    // Rounding up to a whole step puts a grid line on the top edge: 130 with step 25 becomes 150.
    top = std::ceil(top / step) * step;
    // The floor of 0.1 keeps the range above zero for niceStep even if no lives were lost and the
    // limit is 0; the next line then keeps the scale at least one step high.
    const float livesStep = niceStep(std::max(livesTop, 0.1f), 2);
    livesTop = std::max(livesStep, std::ceil(livesTop / livesStep) * livesStep);
    // Pixel rows grow downwards, so 0 s sits on kTimeBottom and `top` on kTimeTop.
    auto yOf = [&](float s) { return kTimeBottom - (kTimeBottom - kTimeTop) * s / top; };
    auto livesY = [&](float l) { return kLivesBottom - (kLivesBottom - kLivesTop) * l / livesTop; };

    // Grid lines with their figures.
    char label[256];
    // The small tolerance keeps the top line when repeated adding of the step overshoots by a
    // rounding error.
    for (float s = 0.f; s <= top + 1e-3f; s += step) {
        p.fill(kLeft, static_cast<int>(yOf(s)), kRight - kLeft, 1, kGrid);
        std::snprintf(label, sizeof label, "%.0f", static_cast<double>(s));
        p.text(label, kLeft - 8, static_cast<int>(yOf(s)), 2, kInk);
    }
    for (float l = 0.f; l <= livesTop + 1e-3f; l += livesStep) {
        p.fill(kLeft, static_cast<int>(livesY(l)), kRight - kLeft, 1, kGrid);
        std::snprintf(label, sizeof label, "%.2g", static_cast<double>(l));
        p.text(label, kLeft - 8, static_cast<int>(livesY(l)), 2, kInk);
    }
    for (int n = first; n <= last; ++n) {
        // Marks the first level and the multiples of 50, for example 1, 50, 100.
        if (n != first && n % 50 != 0) continue;
        const int x = static_cast<int>(xOf(static_cast<float>(n)));
        p.fill(x, kTimeTop, 1, kTimeBottom - kTimeTop, kGrid);
        p.fill(x, kLivesTop, 1, kLivesBottom - kLivesTop, kGrid);
        p.text(std::to_string(n), x, kTimeBottom + 14, 1, kInk);
        p.text(std::to_string(n), x, kLivesBottom + 14, 1, kInk);
    }

    // The band each level's median must lie in, then the curve; a level outside its band in red.
    const float half = 0.5f * (kRight - kLeft) / std::max(1.f, static_cast<float>(last - first));
    for (const CurvePoint& c : curve) {
        const float x = xOf(static_cast<float>(c.level));
        const float hi = yOf(c.around * rules.above), lo = yOf(c.around * rules.below);
        // Each strip is one level's spacing wide and centred on it. With 101 levels that is 10.9
        // pixels; rounding outwards makes neighbouring strips meet without gaps.
        p.fill(static_cast<int>(std::floor(x - half)), static_cast<int>(hi),
               static_cast<int>(std::ceil(2 * half)) + 1, static_cast<int>(lo - hi), kBand);
    }
    for (const CurvePoint& c : curve) {
        const float x = xOf(static_cast<float>(c.level));
        const int hi = static_cast<int>(livesY(c.aroundLives + rules.livesAbove));
        p.fill(static_cast<int>(std::floor(x - half)), hi, static_cast<int>(std::ceil(2 * half)) + 1,
               kLivesBottom - hi, kBand);
    }
    for (size_t k = 1; k < curve.size(); ++k)
        p.line(xOf(static_cast<float>(curve[k - 1].level)), yOf(curve[k - 1].median),
               xOf(static_cast<float>(curve[k].level)), yOf(curve[k].median), kCurve);
    for (const CurvePoint& c : curve) {
        // The limits are strict: a median exactly on the edge of its band is not marked.
        const bool outside = c.median < c.around * rules.below || c.median > c.around * rules.above;
        const bool deadly = c.livesPerRun > c.aroundLives + rules.livesAbove;
        const int x = static_cast<int>(xOf(static_cast<float>(c.level))), y = static_cast<int>(yOf(c.median));
        // The 7 pixel square is centred on the point.
        if (outside) p.fill(x - 3, y - 3, 7, 7, kOutside);
        const int bar = static_cast<int>(livesY(c.livesPerRun));
        // One pixel less than the spacing separates the bars: 10.9 gives a width of 9. With very
        // many levels the width stays at 1.
        p.fill(static_cast<int>(std::floor(xOf(static_cast<float>(c.level)) - half)), bar,
               std::max(1, static_cast<int>(2 * half) - 1), kLivesBottom - bar, deadly ? kOutside : kLives);
    }

    std::snprintf(
        label, sizeof label,
        "Median time to clear (s) by level, %s mode; the band: %.2f to %.2f times the median of the %d "
        "levels around",
        mode.c_str(), static_cast<double>(rules.below), static_cast<double>(rules.above), rules.around);
    p.text(label, kLeft, kTimeTop - 30, 0, kInk);
    std::snprintf(label, sizeof label,
                  "Lives lost per run; the band: up to %.2f more than the median of the same levels",
                  static_cast<double>(rules.livesAbove));
    p.text(label, kLeft, kLivesTop - 18, 0, kInk);
    p.text("level", kRight, kLivesBottom + 34, 2, kInk);

    if (IMG_SavePNG(surface.get(), pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace levelsweep
