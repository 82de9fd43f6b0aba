/*
 * Turns a level report into a picture: writePreview sizes the cells from the grid, paints the
 * bricks onto an SDL surface in memory and saves that as a PNG. Canvas paints through a borrowed
 * pointer, so the surface has to outlive it. Later fills cover earlier ones, so the order is
 * fixed: background first, then a brick, then its cross.
 */
#include "tools/levelcheck/LevelPreview.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace levelcheck {
namespace {

Rgb mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

class Canvas {
public:
    explicit Canvas(SDL_Surface* s) : s_(s) {}

    // Rounds both edges instead of the width, so rectangles that share an edge meet without a
    // seam. With x = 10.4 and w = 5.3 the pixels run from 10 to 16, and a neighbour at 15.7 starts
    // at 16.
    void fill(float x, float y, float w, float h, Rgb c) {
        SDL_Rect r{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 0, 0};
        r.w = std::max(1, static_cast<int>(std::lround(x + w)) - r.x);
        r.h = std::max(1, static_cast<int>(std::lround(y + h)) - r.y);
        SDL_FillRect(s_, &r, SDL_MapRGB(s_->format, c.r, c.g, c.b));
    }

    // A brick face with a light top edge and a dark bottom edge, so neighbours stay apart.
    void brick(float x, float y, float side, Rgb c) {
        const float edge = std::max(1.0f, side / 8);
        // Three layers, each covering part of the one before: at side 40 the edge is 5, which
        // leaves 5 light rows on top and 5 dark ones at the bottom.
        fill(x, y, side, side, mix(c, {0, 0, 0}, 0.35f));
        fill(x, y, side, side - edge, mix(c, {255, 255, 255}, 0.35f));
        fill(x, y + edge, side, side - 2 * edge, c);
    }

    void cross(float x, float y, float side) {
        const float pen = std::max(2.0f, side / 10);
        for (float t = 0; t <= side - pen; t += 1) {
            fill(x + t, y + t, pen, pen, {20, 20, 20});
            fill(x + side - pen - t, y + t, pen, pen, {20, 20, 20});
        }
    }

private:
    SDL_Surface* s_;
};

}  // namespace

bool writePreview(const LevelReport& level, const std::string& pngPath, std::string& error) {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kPreviewSide, kPreviewSide, 32, SDL_PIXELFORMAT_RGB888),
        &SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot create the picture: ") + SDL_GetError();
        return false;
    }
    Canvas canvas(surface.get());
    canvas.fill(0, 0, kPreviewSide, kPreviewSide, kBackground);

    // Without a valid grid the picture is plain background and still gets written.
    if (level.width >= 1 && level.height >= 1) {
        // The game's layout: cells of one side, gaps of a fifth of it, block centred in 720 x 720.
        const float band = static_cast<float>(kPreviewSide);
        // Width in cell sides: n cells and n + 1 gaps of 0.2. Ten columns give 12.2, so a 10 x 10
        // grid has sides of about 59 pixels.
        const float sw = level.width + (0.2f * level.width + 0.2f);
        const float sh = level.height + (0.2f * level.height + 0.2f);
        const float side = band / std::max(sw, sh);
        const float gap = 0.2f * side;
        const float x0 = (band - (gap + (gap + side) * level.width)) * 0.5f;
        const float y0 = (band - (gap + (side + gap) * level.height)) * 0.5f;

        std::set<int> marked;
        for (const Problem& p : level.problems) {
            if (p.brick >= 0) marked.insert(p.brick);
        }
        for (int k = 0; k < static_cast<int>(level.bricks.size()); ++k) {
            const Brick& b = level.bricks[k];
            if (!b.inGrid) continue;
            const float cx = x0 + (b.col + 1) * (side + gap) - 0.5f * side;
            const float cy = y0 + (b.row + 1) * (side + gap) - 0.5f * side;
            // Rows count upwards from the bottom but picture rows run downwards, hence the flip.
            const float left = cx - 0.5f * side, top = band - cy - 0.5f * side;
            canvas.brick(left, top, side, brickColor(b));
            if (marked.count(k)) canvas.cross(left, top, side);
        }
    }

    if (IMG_SavePNG(surface.get(), pngPath.c_str()) != 0) {
        error = "cannot write " + pngPath + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace levelcheck
