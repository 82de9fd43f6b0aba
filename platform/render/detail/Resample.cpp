/*
 * Resamples pixels on the CPU in premultiplied colour and turns the result into words for a
 * texture. scaleTexels premultiplies straight-alpha texels and filters them in two passes, across
 * and then down, with weights that makeTaps works out once per axis. turnImage takes such an image
 * and samples it bilinearly at an angle. Both round through storePremul, and toArgb finally
 * divides the alpha back out while applying a tint.
 */
#include "platform/render/detail/Resample.h"

#include <algorithm>
#include <cmath>

namespace pf::detail {
namespace {

/// For each of n pixels over s texels: the texels it averages and their weights.
struct Taps {
    // Pixel i's weights start at i * stride, and the first of them belongs to texel first[i].
    int stride = 0;  // weights kept per pixel
    std::vector<int> first, count;
    std::vector<float> weight;
};

// Builds one axis of the tent filter. With s = 4 and n = 2, f and radius are 2 and pixel 0 has its
// centre at 1: texels -1 to 2 weigh 0.25, 0.75, 0.75, 0.25. Texel -1 folds onto texel 0, and
// dividing by the sum 2 leaves 0.5, 0.375, 0.125.
void makeTaps(int s, int n, bool flip, Taps& t) {
    const double f = static_cast<double>(s) / n;  // texels a pixel spans
    // At least one texel, so that enlarging still blends neighbouring texels instead of falling
    // between them.
    const double radius = std::max(1.0, f);
    // The 2 covers the floor and ceil below, which can widen lo..hi by a texel at each end.
    t.stride = static_cast<int>(std::ceil(2.0 * radius)) + 2;
    t.first.assign(static_cast<size_t>(n), 0);
    t.count.assign(static_cast<size_t>(n), 0);
    t.weight.assign(static_cast<size_t>(n) * t.stride, 0.f);
    for (int i = 0; i < n; ++i) {
        // A flip only mirrors which centre a pixel samples: with n = 4, pixel 0 takes the centre
        // of pixel 3. The passes need no case for it.
        const double c = ((flip ? n - 1 - i : i) + 0.5) * f;  // the pixel's centre, in texels
        const int lo = static_cast<int>(std::floor(c - radius)), hi = static_cast<int>(std::ceil(c + radius));
        const int first = std::clamp(lo, 0, s - 1), last = std::clamp(hi, 0, s - 1);
        float* w = &t.weight[static_cast<size_t>(i) * t.stride];
        double sum = 0.0;
        for (int k = lo; k <= hi; ++k) {
            const double wk = 1.0 - std::fabs(k + 0.5 - c) / radius;
            if (wk <= 0.0) continue;
            w[std::clamp(k, 0, s - 1) - first] += static_cast<float>(wk);  // past the edge: the edge texel
            sum += wk;
        }
        const int count = last - first + 1;
        // Weights adding up to 1 keep a flat colour unchanged, whatever the centre's phase.
        for (int k = 0; k < count; ++k) w[k] = static_cast<float>(w[k] / sum);
        t.first[static_cast<size_t>(i)] = first;
        t.count[static_cast<size_t>(i)] = count;
    }
}

inline uint8_t toByte(float v) {
    // Clamped before the half is added, so 255 becomes 255.5 and truncates to 255 rather than
    // wrapping.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}

// Premultiplied floats into bytes; colour never above alpha, as premultiplied colour cannot be.
inline void storePremul(const float* v, uint8_t* p) {
    const uint8_t a = toByte(v[3]);
    p[0] = std::min(toByte(v[0]), a);
    p[1] = std::min(toByte(v[1]), a);
    p[2] = std::min(toByte(v[2]), a);
    p[3] = a;
}

}  // namespace

Color4B PremulImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void scaleTexels(const TexelRect& src, int w, int h, PremulImage& out) {
    out.width = std::max(0, w);
    out.height = std::max(0, h);
    out.px.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    // Comes after out is sized and cleared, so an unusable source still yields a transparent image
    // of the asked size.
    if (!src.rgba || src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return;
    Taps tx, ty;
    makeTaps(src.w, w, src.flipX, tx);
    makeTaps(src.h, h, src.flipY, ty);

    // Across: every texel row to w premultiplied pixels.
    std::vector<float> row(static_cast<size_t>(src.w) * 4), across(static_cast<size_t>(w) * src.h * 4);
    for (int y = 0; y < src.h; ++y) {
        const uint8_t* s =
            src.rgba + static_cast<size_t>(src.y + y) * src.pitch + static_cast<size_t>(src.x) * 4;
        for (int x = 0; x < src.w; ++x) {
            // Scaled to 0..1 for multiplying the colours, while the stored alpha stays in 0..255
            // like them.
            const float a = s[x * 4 + 3] * (1.f / 255.f);
            row[x * 4 + 0] = s[x * 4 + 0] * a;
            row[x * 4 + 1] = s[x * 4 + 1] * a;
            row[x * 4 + 2] = s[x * 4 + 2] * a;
            row[x * 4 + 3] = s[x * 4 + 3];
        }
        float* o = &across[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const float* wt = &tx.weight[static_cast<size_t>(x) * tx.stride];
            // Starts at the pixel's first texel, because the weights are counted from there.
            const float* t = &row[static_cast<size_t>(tx.first[x]) * 4];
            float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
            for (int k = 0; k < tx.count[x]; ++k) {
                r += wt[k] * t[k * 4 + 0];
                g += wt[k] * t[k * 4 + 1];
                b += wt[k] * t[k * 4 + 2];
                a += wt[k] * t[k * 4 + 3];
            }
            o[x * 4 + 0] = r;
            o[x * 4 + 1] = g;
            o[x * 4 + 2] = b;
            o[x * 4 + 3] = a;
        }
    }
    // Down: the rows into h rows.
    std::vector<float> acc(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.f);
        const float* wt = &ty.weight[static_cast<size_t>(y) * ty.stride];
        for (int k = 0; k < ty.count[y]; ++k) {
            const float* r = &across[static_cast<size_t>(ty.first[y] + k) * w * 4];
            const float wk = wt[k];
            for (int i = 0; i < w * 4; ++i) acc[i] += wk * r[i];
        }
        uint8_t* o = &out.px[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) storePremul(&acc[x * 4], o + x * 4);
    }
}

// Works backwards: each output pixel is turned back into the image and blended from the four
// texels around it, so the result has no holes.
void turnImage(const PremulImage& image, double radians, PremulImage& out, int boxW, int boxH) {
    const int w = image.width, h = image.height;
    const double c = std::cos(radians), s = std::sin(radians);
    const bool lying = std::fabs(c) >= std::fabs(s);  // the box's x runs mostly along the image's x
    auto side = [](double extent, int along) {
        // The small allowance absorbs rounding in cos and sin. At a quarter turn a side of 5 may
        // come out a hair above 5, and would otherwise be rounded up to 6.
        int n = static_cast<int>(std::ceil(extent - 1e-6));
        // An even difference puts both centres on the same pixel phase. A 10 × 10 image at 45°
        // spans 14.14, so 15, made 16 here and 18 with the margin.
        if ((n - along) % 2 != 0) ++n;
        return n + 2;
    };
    out.width = boxW > 0 ? boxW : side(w * std::fabs(c) + h * std::fabs(s), lying ? w : h);
    out.height = boxH > 0 ? boxH : side(w * std::fabs(s) + h * std::fabs(c), lying ? h : w);
    out.px.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    if (w <= 0 || h <= 0) return;
    auto texel = [&](int x, int y) -> const uint8_t* {
        static const uint8_t kClear[4] = {0, 0, 0, 0};
        if (x < 0 || y < 0 || x >= w || y >= h) return kClear;
        return &image.px[(static_cast<size_t>(y) * w + x) * 4];
    };
    // Each pixel's centre, turned back into the image (texel centres at +0.5).
    const double ox = 0.5 * out.width, oy = 0.5 * out.height;
    for (int j = 0; j < out.height; ++j) {
        const double py = j + 0.5 - oy;
        uint8_t* o = &out.px[static_cast<size_t>(j) * out.width * 4];
        for (int i = 0; i < out.width; ++i) {
            const double px = i + 0.5 - ox;
            // The inverse rotation about the centre; the last -0.5 turns a position into a texel
            // index, whole numbers falling on texel centres.
            const double u = px * c + py * s + 0.5 * w - 0.5, v = -px * s + py * c + 0.5 * h - 0.5;
            // Skips pixels whose four texels all lie outside; they stay clear from the assign
            // above. Between -1 and 0 the edge texel still blends with kClear, which smooths the
            // turned edge.
            if (u <= -1.0 || v <= -1.0 || u >= w || v >= h) continue;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
            const uint8_t *a = texel(x0, y0), *b = texel(x0 + 1, y0), *d = texel(x0, y0 + 1),
                          *e = texel(x0 + 1, y0 + 1);
            float px4[4];
            for (int k = 0; k < 4; ++k) {
                const float top = a[k] + (b[k] - a[k]) * fx, bottom = d[k] + (e[k] - d[k]) * fx;
                px4[k] = top + (bottom - top) * fy;
            }
            storePremul(px4, o + i * 4);
        }
    }
}

// The part must lie within image, as nothing is clipped here. pitch counts words, not bytes.
void toArgb(const PremulImage& image, int x0, int y0, int w, int h, Color4B tint, uint32_t* out, int pitch) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = &image.px[(static_cast<size_t>(y0 + y) * image.width + x0) * 4];
        uint32_t* o = out + static_cast<size_t>(y) * pitch;
        for (int x = 0; x < w; ++x, p += 4) {
            const uint32_t a = p[3];
            // Keeps a zero alpha out of the division below.
            if (a == 0) {
                o[x] = 0;
                continue;
            }
            // Straight colour is premultiplied / alpha; the tint multiplies it.
            auto channel = [&](uint32_t pm, uint32_t t) {
                // Straight colour would be pm * 255 / a and the tint multiplies by t / 255, so the
                // 255s cancel; a / 2 rounds to nearest. With pm = 64, a = 128 and t = 255 this is
                // 16384 / 128 = 128. The cap stops a colour above alpha from spilling into the
                // next channel's bits.
                return std::min<uint32_t>(255u, (pm * t + a / 2) / a);
            };
            const uint32_t r = channel(p[0], tint.r), g = channel(p[1], tint.g), b = channel(p[2], tint.b);
            const uint32_t alpha = (a * tint.a + 127) / 255;
            o[x] = (alpha << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

}  // namespace pf::detail
