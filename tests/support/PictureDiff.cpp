/*
 * Compares two pictures in two ways: pixel by pixel with one pixel of tolerance, and by the mean
 * colour of 16 × 16 blocks. strayMap marks the pixels without a like neighbour in the other
 * picture; ComparePictures counts them and looks for solid areas, and WriteDiffPicture paints
 * them. Both check that the sizes match before calling it, since the helpers index the two
 * pictures with the same coordinates.
 */
#include "tests/support/PictureDiff.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace test {
namespace {

constexpr int kBlock = 16;

// The picture's own bytes: this file links into the JVM test too, which takes the
// renderer from the phone library.
pf::Color4B pixel(const pf::PixelImage& img, int x, int y) {
    // Rows lie one after another with four bytes a pixel and no padding. There is no bounds check,
    // so callers must stay inside the picture.
    const uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The largest channel difference counts, and alpha is left out: (10, 200, 30) and (50, 190, 30)
// are 40 apart, which kNear still accepts.
int distance(pf::Color4B a, pf::Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Whether (x, y) of from has a like pixel within one pixel in to.
bool hasNear(const pf::PixelImage& from, const pf::PixelImage& to, int x, int y) {
    const pf::Color4B c = pixel(from, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int tx = x + dx, ty = y + dy;
            // Neighbours beyond the edge are skipped, so a corner pixel has four candidates
            // instead of nine.
            if (tx < 0 || ty < 0 || tx >= to.width || ty >= to.height) continue;
            if (distance(c, pixel(to, tx, ty)) <= PictureDiff::kNear) return true;
        }
    return false;
}

// Both directions are needed. If only b has a thin dark line on white, the white pixel of a still
// finds white beside the line, but the dark pixel of b finds nothing like it in a.
std::vector<bool> strayMap(const pf::PixelImage& a, const pf::PixelImage& b) {
    std::vector<bool> stray(static_cast<size_t>(a.width) * a.height, false);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            stray[static_cast<size_t>(y) * a.width + x] = !hasNear(a, b, x, y) || !hasNear(b, a, x, y);
    return stray;
}

}  // namespace

std::string PictureDiff::describe() const {
    char line[256];
    std::snprintf(
        line, sizeof(line),
        "%d stray pixels of %d (%.3f%%), %d in areas (the first at %d, %d), worst 16x16 block off by "
        "%d at (%d, %d)",
        strays, pixels, 100.0 * strayShare(), thickStrays, thickX, thickY, worstBlock, worstBlockX,
        worstBlockY);
    return line;
}

PictureDiff ComparePictures(const pf::PixelImage& a, const pf::PixelImage& b) {
    PictureDiff d;
    d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
    // Pictures of different size, or empty ones, are not compared. pixels stays 0, which makes
    // strayShare() return 1.0 instead of a perfect score.
    if (!d.sameSize) return d;
    d.pixels = a.width * a.height;
    const std::vector<bool> stray = strayMap(a, b);
    // Places outside the picture count as not stray, so a pixel on the border can never be thick.
    auto strayAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < a.width && y < a.height && stray[static_cast<size_t>(y) * a.width + x];
    };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (!strayAt(x, y)) continue;
            ++d.strays;
            bool thick = true;
            // Thick means the whole 3 × 3 square is stray: a lone 3 × 3 patch gives one thick
            // pixel, a line two pixels wide gives none.
            for (int dy = -1; dy <= 1 && thick; ++dy)
                for (int dx = -1; dx <= 1 && thick; ++dx) thick = strayAt(x + dx, y + dy);
            if (!thick) continue;
            if (d.thickStrays++ == 0) d.thickX = x, d.thickY = y;
        }
    for (int by = 0; by < a.height; by += kBlock)
        for (int bx = 0; bx < a.width; bx += kBlock) {
            // The sums are compared only once the block is complete, so differences in opposite
            // directions cancel out and an edge shifted inside the block weighs little.
            long sum[2][3] = {{0, 0, 0}, {0, 0, 0}};
            int n = 0;
            // Blocks at the right and bottom may be cut short: at a width of 450 the last one is 2
            // pixels wide. n counts the pixels really read, at least one, so the division below is
            // sound.
            for (int y = by; y < std::min(by + kBlock, a.height); ++y)
                for (int x = bx; x < std::min(bx + kBlock, a.width); ++x, ++n) {
                    const pf::Color4B ca = pixel(a, x, y), cb = pixel(b, x, y);
                    sum[0][0] += ca.r, sum[0][1] += ca.g, sum[0][2] += ca.b;
                    sum[1][0] += cb.r, sum[1][1] += cb.g, sum[1][2] += cb.b;
                }
            for (int c = 0; c < 3; ++c) {
                const int off = static_cast<int>(std::labs(sum[0][c] - sum[1][c]) / n);
                // Only a larger value replaces the old one, so the first of equally bad blocks is
                // reported.
                if (off > d.worstBlock) {
                    d.worstBlock = off;
                    d.worstBlockX = bx;
                    d.worstBlockY = by;
                }
            }
        }
    return d;
}

bool WritePicture(const pf::PixelImage& image, const std::string& path) {
    if (image.empty()) return false;
    // The surface borrows the image's bytes without copying them, so the image must outlive it,
    // and freeing the surface leaves them alone. The const_cast is there for SDL's signature;
    // saving only reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool WriteDiffPicture(const pf::PixelImage& a, const pf::PixelImage& b, const std::string& path) {
    if (a.empty() || a.width != b.width || a.height != b.height) return false;
    const std::vector<bool> stray = strayMap(a, b);
    pf::PixelImage out = a;
    for (size_t i = 0; i < stray.size(); ++i) {
        uint8_t* p = &out.rgba[i * 4];
        if (stray[i]) {
            p[0] = 255, p[1] = 0, p[2] = 0;
        } else {
            p[0] = static_cast<uint8_t>(p[0] / 4), p[1] = static_cast<uint8_t>(p[1] / 4),
            p[2] = static_cast<uint8_t>(p[2] / 4);
        }
        // Full opacity keeps the marks visible where a itself was transparent.
        p[3] = 255;
    }
    return WritePicture(out, path);
}

}  // namespace test
