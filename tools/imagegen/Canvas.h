#pragma once
// A software rasteriser: shapes are filled into a premultiplied float RGBA
// buffer, anti-aliased by supersampling the pixels their outline crosses.
// Drawing is in canvas units; pxPerUnit (2 for the sprite sheet) sets the
// pixel density, so the same drawing code serves 1x files and the 2x sheet.
#include <cstdint>
#include <vector>

#include "tools/imagegen/Geometry.h"
#include "tools/imagegen/Paint.h"
#include "tools/imagegen/Shape.h"

namespace imagegen {

/// A finished picture: 8-bit RGBA, straight alpha, rows from the top.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

class Canvas {
public:
    /// w × h units at pxPerUnit pixels per unit (the pixel size is rounded).
    Canvas(float w, float h, float pxPerUnit = 1.f);

    float width() const { return w_; }
    float height() const { return h_; }
    V2 centre() const { return {w_ * 0.5f, h_ * 0.5f}; }
    float pxPerUnit() const { return k_; }

    /// Paints the shape over what is there (source-over), times opacity.
    void fill(const Shape& s, const Paint& p, float opacity = 1.f);
    void fill(const Shape& s, Rgba c, float opacity = 1.f) { fill(s, solid(c), opacity); }
    /// A soft shadow or glow: the shape moved by offset and blurred over blur units.
    void shadow(const Shape& s, V2 offset, float blur, Rgba c);
    /// Draws an image with its top-left corner at (x, y) units, scaled to w × h units.
    void drawImage(const Image& img, float x, float y, float w, float h, float opacity = 1.f);
    /// Draws an image w × h units centred on c, turned by deg (clockwise on screen), bilinear.
    void drawImageRotated(const Image& img, V2 c, float w, float h, float deg);

    Image image() const;

private:
    void blend(int px, int py, Rgba c, float coverage);

    float w_, h_, k_;
    int pw_, ph_;
    std::vector<float> px_;  // premultiplied r, g, b, a
};

/// Box-filtered resize into w × h pixels (for the contact sheet and the small frames).
Image resized(const Image& src, int w, int h);

}  // namespace imagegen
