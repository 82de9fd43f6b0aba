/*
 * Turns shapes and pictures into pixels by asking a signed distance, negative inside, at sample
 * points. The drawing calls meet in blend(), which multiplies colour by alpha and lays it over
 * px_, so the order of calls is the stacking order. Pictures are scaled with resized() when their
 * pixel size differs from the drawn size. image() ends the path by dividing alpha back out and
 * rounding to 8 bits, and it leaves the buffer untouched, so drawing can go on afterwards.
 */
#include "tools/imagegen/Canvas.h"

#include <cmath>

namespace imagegen {
namespace {

constexpr int kSub = 6;  // 6 × 6 samples on edge pixels: 36 coverage levels

}  // namespace

// At least one pixel is kept per axis, even where the size rounds to 0. px_ is sized from pw_ and
// ph_, so it must stay declared after them; its zeros mean a fully transparent start.
Canvas::Canvas(float w, float h, float pxPerUnit)
    : w_(w),
      h_(h),
      k_(pxPerUnit),
      pw_(std::max(1, static_cast<int>(std::lround(w * pxPerUnit)))),
      ph_(std::max(1, static_cast<int>(std::lround(h * pxPerUnit)))),
      px_(static_cast<size_t>(pw_) * ph_ * 4, 0.f) {}

// Takes a straight-alpha colour and does no bounds check, so callers clip x and y first. White at
// alpha 0.5 over opaque black leaves 0.5 in each colour and 0.5 + 1 × 0.5 = 1 in alpha.
void Canvas::blend(int x, int y, Rgba c, float coverage) {
    const float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    float* d = &px_[(static_cast<size_t>(y) * pw_ + x) * 4];
    const float keep = 1 - a;
    d[0] = c.r * a + d[0] * keep;
    d[1] = c.g * a + d[1] * keep;
    d[2] = c.b * a + d[2] * keep;
    d[3] = a + d[3] * keep;
}

void Canvas::fill(const Shape& s, const Paint& p, float opacity) {
    if (s.empty() || opacity <= 0) return;
    const Box& b = s.bounds();
    // One spare pixel on each side catches outline pixels lost to rounding. For a shape wholly off
    // the canvas the clamped range comes out empty and the loops do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * k_)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * k_)) - 1);
    const int x1 = std::min(pw_ - 1, static_cast<int>(std::ceil(b.x1 * k_)) + 1);
    const int y1 = std::min(ph_ - 1, static_cast<int>(std::ceil(b.y1 * k_)) + 1);
    const float unit = 1.f / k_;
    // The half diagonal is about 0.707 pixel, so past 0.75 the outline cannot cross the pixel and
    // one distance settles it. This relies on distance() giving real lengths in canvas units.
    const float edge = 0.75f * unit;  // a little over half a pixel diagonal
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const V2 centre{(x + 0.5f) * unit, (y + 0.5f) * unit};
            const float d = s.distance(centre);
            float coverage;
            if (d > edge) continue;
            if (d < -edge) {
                coverage = 1.f;
            } else {
                int in = 0;
                for (int j = 0; j < kSub; ++j)
                    for (int i = 0; i < kSub; ++i) {
                        const V2 q{(x + (i + 0.5f) / kSub) * unit, (y + (j + 0.5f) / kSub) * unit};
                        if (s.distance(q) < 0) ++in;
                    }
                if (in == 0) continue;
                // With 18 of the 36 samples inside, coverage is 0.5.
                coverage = static_cast<float>(in) / (kSub * kSub);
            }
            // The paint is read once, at the pixel centre, so only the outline is smoothed, not a
            // hard step within the paint. On edge pixels that centre may lie just outside the
            // shape.
            blend(x, y, p(centre), coverage * opacity);
        }
}

// One distance per pixel is enough because the ramp is soft. With blur 4 the colour is full 4
// units inside the outline, half on it and gone 4 units outside. The interior is painted too, so
// call this before filling the shape itself.
void Canvas::shadow(const Shape& s, V2 offset, float blur, Rgba c) {
    if (s.empty()) return;
    const Shape m = moved(s, offset);
    const Box b = m.bounds().grown(blur);
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 * k_)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 * k_)));
    const int x1 = std::min(pw_ - 1, static_cast<int>(std::ceil(b.x1 * k_)));
    const int y1 = std::min(ph_ - 1, static_cast<int>(std::ceil(b.y1 * k_)));
    const float unit = 1.f / k_;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = m.distance({(x + 0.5f) * unit, (y + 0.5f) * unit});
            const float a = 1.f - smoothstep(-blur, blur, d);
            if (a > 0) blend(x, y, c, a);
        }
}

// Position and size are rounded to whole pixels, so a picture already at its drawn size is copied
// without resampling.
void Canvas::drawImage(const Image& img, float x, float y, float w, float h, float opacity) {
    const int dw = static_cast<int>(std::lround(w * k_)), dh = static_cast<int>(std::lround(h * k_));
    if (dw <= 0 || dh <= 0) return;
    const Image r = (dw == img.w && dh == img.h) ? img : resized(img, dw, dh);
    const int ox = static_cast<int>(std::lround(x * k_)), oy = static_cast<int>(std::lround(y * k_));
    for (int j = 0; j < r.h; ++j)
        for (int i = 0; i < r.w; ++i) {
            const int tx = ox + i, ty = oy + j;
            // Clipping per pixel lets the picture hang over any side of the canvas.
            if (tx < 0 || ty < 0 || tx >= pw_ || ty >= ph_) continue;
            const uint8_t* s = &r.rgba[(static_cast<size_t>(j) * r.w + i) * 4];
            blend(tx, ty, rgb(s[0], s[1], s[2], s[3] / 255.f), opacity);
        }
}

// Works backwards: each canvas pixel is turned by -deg into the picture's own frame and looked up
// there, so the result has no holes.
void Canvas::drawImageRotated(const Image& img, V2 c, float w, float h, float deg) {
    if (img.w <= 0 || img.h <= 0 || w <= 0 || h <= 0) return;
    // Bring the picture near its drawn size first, so bilinear taps do not skip pixels.
    const int dw = std::max(1, static_cast<int>(std::lround(w * k_)));
    const int dh = std::max(1, static_cast<int>(std::lround(h * k_)));
    const Image src = (dw == img.w && dh == img.h) ? img : resized(img, dw, dh);
    // Half the diagonal reaches the corners at any angle; a 3 × 4 picture needs 2.5.
    const float half = 0.5f * std::sqrt(w * w + h * h);
    const int x0 = std::max(0, static_cast<int>(std::floor((c.x - half) * k_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((c.y - half) * k_)));
    const int x1 = std::min(pw_ - 1, static_cast<int>(std::ceil((c.x + half) * k_)));
    const int y1 = std::min(ph_ - 1, static_cast<int>(std::ceil((c.y + half) * k_)));
    // Sums premultiplied colour, and a tap outside the picture adds nothing, so the turned border
    // fades out smoothly.
    auto tap = [&src](int x, int y, float* acc, float wgt) {
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return;
        const uint8_t* p = &src.rgba[(static_cast<size_t>(y) * src.w + x) * 4];
        const float a = p[3] / 255.f * wgt;
        acc[0] += p[0] / 255.f * a;
        acc[1] += p[1] / 255.f * a;
        acc[2] += p[2] / 255.f * a;
        acc[3] += a;
    };
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const V2 q = rotate(V2{(x + 0.5f) / k_, (y + 0.5f) / k_} - c, -deg);
            // The final 0.5 puts whole numbers on source pixel centres: the left edge of the
            // picture gives u = -0.5.
            const float u = (q.x + w * 0.5f) / w * src.w - 0.5f, v = (q.y + h * 0.5f) / h * src.h - 0.5f;
            if (u < -1 || v < -1 || u > src.w || v > src.h) continue;
            // floor, not a plain cast: u = -0.3 must give column -1 with tu = 0.7.
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const float tu = u - u0, tv = v - v0;
            float acc[4] = {0, 0, 0, 0};
            tap(u0, v0, acc, (1 - tu) * (1 - tv));
            tap(u0 + 1, v0, acc, tu * (1 - tv));
            tap(u0, v0 + 1, acc, (1 - tu) * tv);
            tap(u0 + 1, v0 + 1, acc, tu * tv);
            if (acc[3] <= 0) continue;
            // The sum is divided by its alpha because blend() multiplies by it again.
            blend(x, y, {acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], 1.f}, acc[3]);
        }
}

Image Canvas::image() const {
    Image out;
    out.w = pw_;
    out.h = ph_;
    out.rgba.resize(static_cast<size_t>(pw_) * ph_ * 4);
    for (size_t i = 0; i < static_cast<size_t>(pw_) * ph_; ++i) {
        const float* s = &px_[i * 4];
        const float a = clamp01(s[3]);
        uint8_t* d = &out.rgba[i * 4];
        auto channel = [a](float v) {
            return static_cast<uint8_t>(std::lround(clamp01(a > 0 ? v / a : 0.f) * 255.f));
        };
        // Fully transparent pixels are stored as transparent black, so the file is the same every run.
        const uint8_t alpha = static_cast<uint8_t>(std::lround(a * 255.f));
        // Testing the rounded alpha also clears the colour of pixels too faint to store.
        d[0] = alpha ? channel(s[0]) : 0;
        d[1] = alpha ? channel(s[1]) : 0;
        d[2] = alpha ? channel(s[2]) : 0;
        d[3] = alpha;
    }
    return out;
}

// An empty source gives a transparent picture of the requested size. w and h must not be negative,
// as they size the buffer.
Image resized(const Image& src, int w, int h) {
    Image out;
    out.w = w;
    out.h = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    if (src.w <= 0 || src.h <= 0) return out;
    const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Average the source area under the pixel (premultiplied), at least one sample.
            const float fx0 = x * sx, fx1 = (x + 1) * sx, fy0 = y * sy, fy1 = (y + 1) * sy;
            // Two samples per source pixel along the steeper axis: a 3:1 shrink takes 6 × 6, and
            // any enlargement 2 × 2.
            const int n = std::max(2, static_cast<int>(std::ceil(std::max(sx, sy))) * 2);
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const float u = fx0 + (fx1 - fx0) * (i + 0.5f) / n - 0.5f;
                    const float v = fy0 + (fy1 - fy0) * (j + 0.5f) / n - 0.5f;
                    // Bilinear tap so upscaling stays smooth too.
                    const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
                    const float tu = u - u0, tv = v - v0;
                    // Bit 0 of q picks the right column and bit 1 the lower row. Clamping repeats
                    // border pixels, so edges do not fade as they do in drawImageRotated().
                    for (int q = 0; q < 4; ++q) {
                        const int cx = std::min(src.w - 1, std::max(0, u0 + (q & 1)));
                        const int cy = std::min(src.h - 1, std::max(0, v0 + (q >> 1)));
                        const float wgt = ((q & 1) ? tu : 1 - tu) * ((q >> 1) ? tv : 1 - tv);
                        const uint8_t* p = &src.rgba[(static_cast<size_t>(cy) * src.w + cx) * 4];
                        const float a = p[3] / 255.f;
                        acc[0] += p[0] / 255.f * a * wgt;
                        acc[1] += p[1] / 255.f * a * wgt;
                        acc[2] += p[2] / 255.f * a * wgt;
                        acc[3] += a * wgt;
                    }
                }
            // The four weights of a sample add up to 1, so dividing by the sample count gives the
            // average.
            const float inv = 1.f / (n * n);
            const float a = acc[3] * inv;
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            const uint8_t alpha = static_cast<uint8_t>(std::lround(clamp01(a) * 255.f));
            // A nonzero alpha also guarantees that the division by a is not by zero.
            for (int c = 0; c < 3; ++c)
                d[c] = alpha ? static_cast<uint8_t>(std::lround(clamp01(acc[c] * inv / a) * 255.f)) : 0;
            d[3] = alpha;
        }
    return out;
}

}  // namespace imagegen
