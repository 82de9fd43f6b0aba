#pragma once
// Filtered scaling and turning of sprite pixels on the CPU, for the copies the
// software renderer blits unscaled (SpriteCache). Work is done on premultiplied
// colours, so a transparent texel never darkens its neighbours.
#include <cstdint>
#include <vector>

#include "platform/core/Geometry.h"

namespace pf::detail {

/// Premultiplied RGBA pixels (R, G, B, A bytes), rows from the top, no padding.
struct PremulImage {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    /// The pixel at x, y; transparent outside.
    Color4B at(int x, int y) const;
};

/// A texel rectangle of straight-alpha RGBA32 rows (R, G, B, A bytes).
struct TexelRect {
    const uint8_t* rgba = nullptr;
    int pitch = 0;  // bytes a row
    int x = 0, y = 0, w = 0, h = 0;
    bool flipX = false, flipY = false;
};

/// The rectangle scaled to w × h pixels with a tent filter a texel or a pixel
/// wide, whichever is wider: bilinear when enlarging, a weighted average of the
/// texels a pixel covers when shrinking. Texels outside the rectangle (an atlas
/// neighbour) never bleed in: its edge texels are repeated instead.
void scaleTexels(const TexelRect& src, int w, int h, PremulImage& out);

/// image turned by radians clockwise (y down) about its centre, bilinear, into
/// a box of whole pixels that holds it with a transparent pixel to spare on each
/// side; the box's centre is the image's centre. A box side differs from the
/// side it mostly runs along by an even number of pixels, so a quarter turn
/// lands texel for pixel. boxW × boxH above 0 give the box instead (turns
/// compared with each other).
void turnImage(const PremulImage& image, double radians, PremulImage& out, int boxW = 0, int boxH = 0);

/// Straight-alpha pixels of the w × h part of image at x, y in 0xAARRGGBB
/// words (rows of pitch words), each channel multiplied by tint's.
void toArgb(const PremulImage& image, int x, int y, int w, int h, Color4B tint, uint32_t* out, int pitch);

}  // namespace pf::detail
