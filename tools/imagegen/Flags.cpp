/*
 * Draws small language flags from vector shapes and appends them to a picture list. addFlags pairs
 * a file name with a painter; the drawing callback lays down a shadow, runs the painter on a fresh
 * Flag, then calls finish for gloss, shade and edge. Painters place things in fractions of the
 * flag area, which Flag maps to canvas units and clips to the rounded field. Later fills cover
 * earlier ones, so a painter starts with its background.
 */
#include "tools/imagegen/Flags.h"

#include <cmath>
#include <functional>

#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Kit.h"

namespace imagegen {
namespace {

constexpr float kW = 146, kH = 100;  // 2x the 73 × 50 the settings icon shows
constexpr float kM = 3;              // margin for the outline and shadow

// The result is 140 × 92 units from (3, 3); the extra 2 off the height leaves 5 units free below
// against 3 on the other sides, for the shadow addFlags shifts down by 2.
Shape field() {
    return roundRect(kM, kM, kW - 2 * kM, kH - 2 * kM - 2, 12);
}

// Flag drawing in flag units: the area inside the margin, (0,0) top-left, (1,1) bottom-right.
struct Flag {
    Canvas& cv;
    Shape clip = field();
    // Repeats the rectangle of field(); change both together, or the bands no longer line up with
    // the clip.
    float x0 = kM, y0 = kM, w = kW - 2 * kM, h = kH - 2 * kM - 2;
    V2 at(float u, float v) const { return {x0 + u * w, y0 + v * h}; }
    void rect(float u0, float v0, float u1, float v1, Rgba c) const {
        // The extra 0.01 makes neighbouring bands overlap slightly, so rounding of the fractions
        // leaves no seam.
        cv.fill(
            intersect(roundRect(x0 + u0 * w, y0 + v0 * h, (u1 - u0) * w + 0.01f, (v1 - v0) * h + 0.01f, 0),
                      clip),
            c);
    }
    void shape(const Shape& s, Rgba c) const { cv.fill(intersect(s, clip), c); }
};

void finish(Canvas& cv) {
    const Shape f = field();
    // The gloss and edge every picture of the kit has.
    cv.fill(f, vertical(kM, withAlpha(kit::white(), 0.22f), kH * 0.5f, withAlpha(kit::white(), 0.f)));
    // The field ends at 95, short of kH, so the strongest shade reached is 0.18 · 45 / 50, about
    // 0.16.
    cv.fill(f, vertical(kH * 0.5f, withAlpha(kit::ink(), 0.f), kH, withAlpha(kit::ink(), 0.18f)));
    cv.fill(outline(f, 2.5f), withAlpha(kit::ink(), 0.75f));
}

void america(const Flag& f) {
    for (int i = 0; i < 13; ++i)
        f.rect(0, i / 13.f, 1, (i + 1) / 13.f, i % 2 ? rgb(255, 255, 255) : rgb(200, 30, 50));
    f.rect(0, 0, 0.42f, 7 / 13.f, rgb(40, 50, 120));
    std::vector<Shape> stars;
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 6; ++i) {
            // Odd rows hold five stars and shift by half a step, 0.033, which sets them between
            // the six of the neighbouring rows.
            if (j % 2 == 1 && i == 5) continue;
            const V2 c = f.at(0.045f + i * 0.066f + (j % 2 ? 0.033f : 0.f), 0.06f + j * 0.105f);
            stars.push_back(star(c, 3.2f, 1.3f, 5));
        }
    f.shape(unite(stars), rgb(255, 255, 255));
}

void china(const Flag& f) {
    f.rect(0, 0, 1, 1, rgb(222, 41, 16));
    // On a 30 × 20 grid: the large star at (5, 5), four small ones turned towards it.
    const Rgba yellow = rgb(255, 222, 0);
    auto grid = [&](float gx, float gy) { return f.at(gx / 30.f, gy / 20.f); };
    const V2 big = grid(5, 5);
    f.shape(star(big, f.h * 0.15f, f.h * 0.06f, 5), yellow);
    for (V2 g : {V2{10, 2}, V2{12, 4}, V2{12, 7}, V2{10, 9}}) {
        const V2 c = grid(g.x, g.y);
        // Measured in canvas units because a grid cell is 4.67 × 4.6, not square. From (10, 2) the
        // large star lies at (-23.3, 13.8), so the angle is about 149 degrees, down and to the
        // left.
        const float toBig = std::atan2(big.y - c.y, big.x - c.x) * 180.f / kPi;
        f.shape(star(c, f.h * 0.05f, f.h * 0.02f, 5, toBig), yellow);
    }
}

void tricolour(const Flag& f, Rgba a, Rgba b, Rgba c, bool vertical) {
    for (int i = 0; i < 3; ++i) {
        const Rgba col = i == 0 ? a : (i == 1 ? b : c);
        if (vertical)
            f.rect(i / 3.f, 0, (i + 1) / 3.f, 1, col);
        else
            f.rect(0, i / 3.f, 1, (i + 1) / 3.f, col);
    }
}

void japan(const Flag& f) {
    f.rect(0, 0, 1, 1, rgb(255, 255, 255));
    f.shape(circle(f.at(0.5f, 0.5f), f.h * 0.3f), rgb(188, 0, 45));
}

void spain(const Flag& f) {
    const Rgba red = rgb(198, 11, 30), yellow = rgb(255, 196, 0);
    f.rect(0, 0, 1, 0.25f, red);
    f.rect(0, 0.25f, 1, 0.75f, yellow);
    f.rect(0, 0.75f, 1, 1, red);
    // A plain emblem: a crowned shield between two pillars.
    const V2 c = f.at(0.32f, 0.52f);
    // The emblem scales with k, a fifth of the flag's height, and spans about 0.34 to 0.66 of that
    // height, inside the yellow band's 0.25 to 0.75.
    const float k = f.h * 0.2f;
    f.shape(roundRect(c.x - k * 0.55f, c.y - k * 0.45f, k * 1.1f, k * 1.15f, k * 0.4f), red);
    f.shape(outline(roundRect(c.x - k * 0.55f, c.y - k * 0.45f, k * 1.1f, k * 1.15f, k * 0.4f), k * 0.14f),
            rgb(170, 110, 10));
    f.shape(roundRect(c.x - k * 0.5f, c.y - k * 0.9f, k, k * 0.34f, k * 0.1f), rgb(200, 140, 20));
    f.shape(unite(roundRect(c.x - k * 1.0f, c.y - k * 0.4f, k * 0.22f, k * 1.1f, k * 0.08f),
                  roundRect(c.x + k * 0.78f, c.y - k * 0.4f, k * 0.22f, k * 1.1f, k * 0.08f)),
            rgb(190, 190, 200));
}

void korea(const Flag& f) {
    f.rect(0, 0, 1, 1, rgb(255, 255, 255));
    const V2 c = f.at(0.5f, 0.5f);
    const float r = f.h * 0.25f;
    const float tilt = std::atan2(2.f, 3.f) * 180.f / kPi;  // the axis runs along the flag's diagonal
    const Shape disc = circle(c, r);
    const Shape upper = roundRect(c.x - r, c.y - r, 2 * r, r, 0);
    // The upper half disc gains a half-size circle on the left and loses one on the right, which
    // bends its straight edge into an S. It is built level and turned by tilt when filled.
    const Shape red = subtract(unite(intersect(upper, disc), circle({c.x - r * 0.5f, c.y}, r * 0.5f)),
                               circle({c.x + r * 0.5f, c.y}, r * 0.5f));
    f.shape(disc, rgb(0, 71, 160));
    f.shape(rotated(red, c, tilt), rgb(205, 46, 58));
    // The four trigrams; true marks a whole bar, false a broken one, from the centre out.
    struct Trigram {
        float deg;
        bool bars[3];
    };
    const Trigram trigrams[4] = {{-180 + tilt, {true, true, true}},
                                 {-tilt, {false, true, false}},
                                 {180 - tilt, {true, false, true}},
                                 {tilt, {false, false, false}}};
    const float bw = r * 0.95f, bh = r * 0.16f, gap = r * 0.1f;
    for (const Trigram& t : trigrams) {
        std::vector<Shape> parts;
        for (int i = 0; i < 3; ++i) {
            const float d = r * 1.3f + i * (bh + gap);
            // The bar is built upright around m and then turned by the trigram's angle, so its
            // long side lies across the ray from the centre.
            const V2 m = polar(c, d, t.deg);
            Shape bar = roundRect(m.x - bh * 0.5f, m.y - bw * 0.5f, bh, bw, 0);
            // The cutter is twice as wide as the bar is thick, so it passes right through, and it
            // must cut before the rotation because it is placed on the upright bar.
            if (!t.bars[i]) bar = subtract(bar, roundRect(m.x - bh, m.y - gap * 0.5f, bh * 2, gap, 0));
            parts.push_back(rotated(bar, m, t.deg));
        }
        f.shape(unite(parts), rgb(20, 20, 24));
    }
}

}  // namespace

void addFlags(Pictures& out) {
    const std::pair<const char*, std::function<void(const Flag&)>> flags[] = {
        {"Language/Z_American.png", america},
        {"Language/Z_China.png", china},
        {"Language/Z_France.png",
         [](const Flag& f) { tricolour(f, rgb(0, 85, 164), rgb(255, 255, 255), rgb(239, 65, 53), true); }},
        {"Language/Z_Germany.png",
         [](const Flag& f) { tricolour(f, rgb(24, 24, 28), rgb(221, 0, 0), rgb(255, 206, 0), false); }},
        {"Language/Z_Italy.png",
         [](const Flag& f) { tricolour(f, rgb(0, 146, 70), rgb(255, 255, 255), rgb(206, 43, 55), true); }},
        {"Language/Z_Japan.png", japan},
        {"Language/Z_Russia.png",
         [](const Flag& f) { tricolour(f, rgb(255, 255, 255), rgb(0, 57, 166), rgb(213, 43, 30), false); }},
        {"Language/Z_Spain.png", spain},
        {"Language/Z_korea.png", korea},
        // No country's flag: for a language that many countries write (traditional Chinese).
        {"Language/Z_Language.png",
         [](const Flag& f) {
             f.rect(0, 0, 1, 1, kit::blue());
             f.shape(iconShape("language", f.at(0.5f, 0.5f), f.h * 0.9f), kit::paper());
         }},
    };
    for (const auto& [name, paint] : flags) {
        // A plain copy, since a C++17 lambda cannot capture a structured binding; held by value,
        // it does not depend on the local array.
        const auto fn = paint;
        out.push_back(draw(name, "Language", kW, kH, 1.f, [fn](Canvas& cv) {
            cv.shadow(field(), {0, 2}, 2.5f, withAlpha(kit::ink(), 0.5f));
            fn(Flag{cv});
            finish(cv);
        }));
    }
}

}  // namespace imagegen
