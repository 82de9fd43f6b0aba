/*
 * Draws one power-up, ball or coin symbol into a given square. drawProp takes one of three routes:
 * the fire ball and the gold are painted as complete pictures, while the other props get a badge
 * tinted by propColour with the shape from propGlyph laid on top. Each glyph is built as a single
 * Shape from unions and cut-outs, so it goes to kit::glyph in one call. Sizes follow from the side
 * of the square, so a prop keeps its proportions at different scales.
 */
#include "tools/imagegen/Props.h"

#include <cmath>
#include <vector>

#include "tools/imagegen/Kit.h"

namespace imagegen {
namespace {

// In units of k around c the outline is 1 wide and runs from y = -0.64 to 0.68; the final grow
// adds 0.04 on every side and rounds the corners.
Shape shield(V2 c, float k) {
    std::vector<V2> pts;
    // Flat top with rounded shoulders, sides curving down to a point.
    pts.push_back({c.x - 0.5f * k, c.y - 0.52f * k});
    pts.push_back({c.x, c.y - 0.64f * k});
    pts.push_back({c.x + 0.5f * k, c.y - 0.52f * k});
    // At t = 0 this repeats the right shoulder, which polygon tolerates, and at t = 1 it reaches
    // the bottom tip. The squared term holds the sides out before they bend in: at t = 0.5 the
    // half-width is still 0.375 k.
    for (int i = 0; i <= 12; ++i) {
        const float t = i / 12.f;
        pts.push_back({c.x + 0.5f * k * (1 - t * t), c.y + (-0.52f + 1.2f * t) * k});
    }
    // Climbs the left side from 11 down to 1, because the tip and the left shoulder are already in
    // the list.
    for (int i = 11; i >= 1; --i) {
        const float t = i / 12.f;
        pts.push_back({c.x - 0.5f * k * (1 - t * t), c.y + (-0.52f + 1.2f * t) * k});
    }
    return grow(polygon(pts), k * 0.04f);
}

// A lemniscate that crosses itself at c, with half-width k; w is half the line's thickness. The
// loop includes i = 64 so that the last point meets the first and the stroke closes.
Shape infinity(V2 c, float k, float w) {
    std::vector<V2> pts;
    for (int i = 0; i <= 64; ++i) {
        const float t = 2 * kPi * i / 64, s = std::sin(t), q = 1 + s * s;
        pts.push_back({c.x + k * std::cos(t) / q, c.y + k * s * std::cos(t) / q});
    }
    return stroke(pts, w);
}

Shape propGlyph(Prop p, V2 c, float k) {
    auto at = [&](float x, float y) { return V2{c.x + x * k, c.y + y * k}; };
    switch (p) {
        case Prop::Split: {
            std::vector<Shape> parts{circle(at(0, 0.04f), k * 0.26f)};
            // Arms point up, lower right and lower left, since y grows downwards and angles turn
            // clockwise.
            for (float a : {-90.f, 30.f, 150.f}) {
                const V2 end = polar(at(0, 0.04f), k * 0.56f, a);
                parts.push_back(capsule(at(0, 0.04f), end, k * 0.07f));
                parts.push_back(circle(end, k * 0.17f));
            }
            return unite(parts);
        }
        case Prop::Ball3:
            return unite({circle(at(-0.3f, 0.2f), k * 0.25f), circle(at(0.3f, 0.2f), k * 0.25f),
                          circle(at(0, -0.3f), k * 0.25f)});
        case Prop::Protect: {
            const Shape s = shield(at(0, 0.02f), k);
            // Cuts a band along a smaller shield out of the full one, leaving a rim and a separate
            // core.
            return subtract(s, outline(shield(at(0, 0.02f), k * 0.62f), k * 0.1f));
        }
        case Prop::Life:
            return heart(at(0, 0.03f), k * 1.3f);
        case Prop::InfiniteLife:
            return subtract(heart(at(0, 0.03f), k * 1.38f), infinity(at(0, -0.06f), k * 0.36f, k * 0.07f));
        case Prop::ControlAdd:
            return unite({roundRect(c.x - 0.34f * k, c.y - 0.13f * k, 0.68f * k, 0.26f * k, 0.13f * k),
                          grow(polygon({at(-0.46f, -0.26f), at(-0.76f, 0), at(-0.46f, 0.26f)}), k * 0.05f),
                          grow(polygon({at(0.46f, -0.26f), at(0.76f, 0), at(0.46f, 0.26f)}), k * 0.05f)});
        // FireBall and Gold are handled by drawProp before it asks for a glyph; an empty shape is
        // the answer for them here.
        default:
            return Shape();
    }
}

Rgba propColour(Prop p) {
    switch (p) {
        case Prop::Split:
            return kit::purple();
        case Prop::Ball3:
            return kit::blue();
        case Prop::Protect:
            return kit::teal();
        case Prop::Life:
            return kit::red();
        case Prop::InfiniteLife:
            return kit::pink();
        case Prop::ControlAdd:
            return kit::green();
        default:
            return kit::orange();
    }
}

void fireBall(Canvas& cv, V2 c, float r) {
    // Rotationally even flames, so the ball can spin without showing an up side.
    const Shape outer = star(c, r, r * 0.72f, 9, -90, r * 0.08f);
    cv.shadow(outer, {0, 0}, r * 0.08f, withAlpha(rgb(255, 90, 20), 0.6f));
    cv.fill(outer,
            radialStops(c, r, {{0.f, rgb(255, 120, 20)}, {0.7f, rgb(250, 70, 20)}, {1.f, rgb(210, 30, 20)}}));
    // Nine tips stand 40 degrees apart, so turning this star by 20 degrees against the outer one
    // puts its tips in the outer star's valleys.
    const Shape mid = star(c, r * 0.84f, r * 0.62f, 9, -70, r * 0.07f);
    cv.fill(mid, radial(c, r * 0.84f, rgb(255, 220, 80), rgb(255, 140, 20)));
    const float cr = r * 0.56f;
    cv.fill(circle(c, cr),
            radialStops({c.x - cr * 0.3f, c.y - cr * 0.3f}, cr * 1.3f,
                        {{0.f, rgb(255, 255, 230)}, {0.5f, rgb(255, 236, 120)}, {1.f, rgb(255, 170, 30)}}));
    const V2 spot{c.x - cr * 0.38f, c.y - cr * 0.42f};
    cv.fill(rotated(ellipse(spot, cr * 0.24f, cr * 0.14f), spot, -40.f), withAlpha(kit::white(), 0.9f));
    cv.fill(outline(outer, std::max(1.f, r * 0.04f)), withAlpha(rgb(120, 20, 10), 0.6f));
}

}  // namespace

void drawProp(Canvas& cv, Prop p, V2 c, float s, bool greyed) {
    // Leaves 3% of the side free at each edge: a side of 60 gives a radius of 28.2 and a margin of
    // 1.8.
    const float r = s * 0.47f;
    if (p == Prop::FireBall) {
        fireBall(cv, c, r);
    } else if (p == Prop::Gold) {
        kit::coin(cv, c, r * 0.96f);
    } else {
        const Rgba base = greyed ? rgb(116, 126, 150) : propColour(p);
        kit::badge(cv, c, r, base);
        const float k = r * 0.84f * 0.9f;
        kit::glyph(cv, propGlyph(p, c, k), greyed ? rgb(220, 224, 236) : kit::paper(), r * 0.05f,
                   withAlpha(darken(base, 0.6f), 0.6f));
        // Badges already got their grey colours above, so they must not reach the wash below,
        // which is for the fire ball and the gold.
        return;
    }
    if (greyed) {
        // Unavailable: wash the picture towards the kit's grey.
        cv.fill(circle(c, r), withAlpha(rgb(120, 128, 150), 0.55f));
    }
}

}  // namespace imagegen
