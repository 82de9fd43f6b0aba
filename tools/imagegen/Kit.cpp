/*
 * Paints buttons, badges, stars, hearts, coins and gems by layering filled shapes on the caller's
 * canvas. A typical piece goes from back to front: soft shadow, body gradient, highlights or shade
 * cut out with subtract and intersect, then a translucent ink outline. The order matters, since
 * later fills cover earlier ones. Sizes derive from the piece's own height, width or radius, and
 * no state is kept between calls.
 */
#include "tools/imagegen/Kit.h"

namespace imagegen {
namespace kit {

// The face is shorter than the whole by lip, so the darker body painted first stays visible below
// it as the raised edge. With h = 100 the lip is 9 and the face 91 high; small buttons keep a lip
// of 2.
void button(Canvas& cv, Box b, Rgba base, float radius) {
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    const float lip = std::max(2.f, h * 0.09f);
    const Shape whole = roundRect(b.x0, b.y0, w, h, radius);
    const Shape face = roundRect(b.x0, b.y0, w, h - lip, radius);
    cv.shadow(whole, {0, lip * 0.5f}, lip * 1.1f, withAlpha(ink(), 0.5f));
    cv.fill(whole, vertical(b.y0, darken(base, 0.3f), b.y1, darken(base, 0.45f)));
    cv.fill(face, vertical(b.y0, lighten(base, 0.28f), b.y1 - lip, darken(base, 0.02f)));
    // A light rim along the top edge, the way a lit bevel catches light.
    const float rim = std::max(1.f, h * 0.035f);
    // The copy is 0.4 rim smaller and one rim lower, which leaves a strip 1.4 rim thick at the top
    // and nothing at the bottom, where the copy reaches past the face.
    cv.fill(subtract(face, moved(grow(face, -rim * 0.4f), {0, rim})), withAlpha(white(), 0.45f));
    // Gloss on the upper part of the face.
    const float inset = std::max(2.f, h * 0.07f);
    const float gh = (h - lip) * 0.42f;
    const Shape gloss =
        intersect(roundRect(b.x0 + inset, b.y0 + inset, w - 2 * inset, gh, radius - inset), face);
    cv.fill(gloss,
            vertical(b.y0 + inset, withAlpha(white(), 0.32f), b.y0 + inset + gh, withAlpha(white(), 0.04f)));
    cv.fill(outline(whole, std::max(1.f, h * 0.025f)), withAlpha(ink(), 0.6f));
}

// Two equal discs, shifted half a lip down and up, make the body and the face. With r = 50 the lip
// is 8, both radii are 46 and the centres lie 4 either side of c, so the pair is 100 high but 92
// wide.
void roundButton(Canvas& cv, V2 c, float r, Rgba base) {
    const float lip = r * 0.16f;
    const Shape whole = unite(circle({c.x, c.y + lip * 0.5f}, r - lip * 0.5f), circle(c, r - lip * 0.5f));
    const Shape body = circle({c.x, c.y + lip * 0.5f}, r - lip * 0.5f);
    const Shape face = circle({c.x, c.y - lip * 0.5f}, r - lip * 0.5f);
    cv.shadow(whole, {0, lip * 0.5f}, lip * 1.1f, withAlpha(ink(), 0.5f));
    cv.fill(unite(body, face), darken(base, 0.38f));
    const V2 fc{c.x, c.y - lip * 0.5f};
    const float fr = r - lip * 0.5f;
    cv.fill(face, vertical(fc.y - fr, lighten(base, 0.28f), fc.y + fr, darken(base, 0.04f)));
    cv.fill(subtract(face, moved(grow(face, -r * 0.02f), {0, r * 0.05f})), withAlpha(white(), 0.45f));
    const Shape gloss = intersect(ellipse({fc.x, fc.y - fr * 0.45f}, fr * 0.72f, fr * 0.42f), face);
    cv.fill(gloss, vertical(fc.y - fr, withAlpha(white(), 0.34f), fc.y, withAlpha(white(), 0.03f)));
    cv.fill(outline(unite(body, face), std::max(1.f, r * 0.04f)), withAlpha(ink(), 0.6f));
}

// The inner disc is 0.84r, which leaves a pale ring 0.16r wide. Draw the glyph after this call, or
// the disc will cover it.
void badge(Canvas& cv, V2 c, float r, Rgba base) {
    const Shape rimDisc = circle(c, r);
    cv.shadow(rimDisc, {0, r * 0.06f}, r * 0.08f, withAlpha(ink(), 0.55f));
    cv.fill(rimDisc, vertical(c.y - r, white(), c.y + r, rgb(200, 208, 232)));
    const float ir = r * 0.84f;
    const Shape disc = circle(c, ir);
    // The gradient centre sits up and to the left, about 0.53 ir off the middle, so the far edge
    // is about 1.53 ir away and almost reaches the darkest stop at 1.6 ir.
    cv.fill(disc, radialStops({c.x - ir * 0.35f, c.y - ir * 0.4f}, ir * 1.6f,
                              {{0.f, lighten(base, 0.3f)}, {0.55f, base}, {1.f, darken(base, 0.3f)}}));
    const Shape gloss = intersect(ellipse({c.x, c.y - ir * 0.5f}, ir * 0.78f, ir * 0.46f), disc);
    cv.fill(gloss, vertical(c.y - ir, withAlpha(white(), 0.3f), c.y - ir * 0.1f, withAlpha(white(), 0.f)));
    cv.fill(outline(rimDisc, std::max(1.f, r * 0.04f)), withAlpha(ink(), 0.7f));
}

void glyph(Canvas& cv, const Shape& s, Rgba colour, float shadowOffset, Rgba shadowColour) {
    cv.shadow(s, {0, shadowOffset}, shadowOffset * 0.9f, shadowColour);
    cv.fill(s, colour);
}

void sphereShade(Canvas& cv, V2 c, float r, float outlineAlpha) {
    const Shape disc = circle(c, r);
    const Rgba black{0, 0, 0, 0};
    // The shade is clear within 0.775r of the offset centre (half of 1.55r) and deepens toward the
    // lower right, so the picture already drawn there keeps its colours on the lit side.
    cv.fill(
        disc,
        radialStops(
            {c.x - r * 0.3f, c.y - r * 0.35f}, r * 1.55f,
            {{0.f, black}, {0.5f, black}, {0.85f, withAlpha(black, 0.22f)}, {1.f, withAlpha(black, 0.42f)}}));
    cv.fill(disc, radial({c.x - r * 0.32f, c.y - r * 0.38f}, r * 0.8f, withAlpha(white(), 0.42f),
                         withAlpha(white(), 0.f)));
    const V2 spot{c.x - r * 0.38f, c.y - r * 0.44f};
    cv.fill(rotated(ellipse(spot, r * 0.2f, r * 0.12f), spot, -40.f), withAlpha(white(), 0.85f));
    cv.fill(outline(disc, std::max(1.f, r * 0.06f)), withAlpha(ink(), outlineAlpha));
}

// Both star states build on this shape, so their silhouettes match. With y pointing down, -90
// degrees turns the first ray straight up.
Shape starShape(V2 c, float r) {
    return star(c, r, r * 0.5f, 5, -90.f, r * 0.1f);
}

void starOn(Canvas& cv, V2 c, float r) {
    const Shape s = starShape(c, r);
    cv.shadow(s, {0, r * 0.08f}, r * 0.08f, withAlpha(ink(), 0.55f));
    // The grown copy goes first and the star then covers its middle, leaving a border outside the
    // star, 3 wide for r = 50.
    cv.fill(grow(s, r * 0.06f), rgb(190, 96, 8));
    cv.fill(s, vertical(c.y - r, rgb(255, 236, 110), c.y + r * 0.8f, rgb(255, 160, 16)));
    // The lit upper half of each ray.
    const Shape upper = intersect(s, roundRect(c.x - r, c.y - r, 2 * r, r * 0.95f, 0));
    cv.fill(intersect(upper, grow(s, -r * 0.12f)), withAlpha(white(), 0.28f));
    cv.fill(outline(grow(s, r * 0.06f), std::max(1.f, r * 0.05f)), withAlpha(ink(), 0.6f));
}

// The growth and outline equal those of starOn, so the two states can swap without a change in
// size; this one casts no shadow.
void starOff(Canvas& cv, V2 c, float r) {
    const Shape s = starShape(c, r);
    cv.fill(grow(s, r * 0.06f), rgb(92, 108, 166));
    cv.fill(s, vertical(c.y - r, rgb(24, 30, 58), c.y + r, rgb(44, 54, 94)));
    // Inset: shade along the top inside edge.
    cv.fill(subtract(s, moved(s, {0, r * 0.1f})), withAlpha(ink(), 0.6f));
    cv.fill(outline(grow(s, r * 0.06f), std::max(1.f, r * 0.05f)), withAlpha(ink(), 0.6f));
}

void heartOn(Canvas& cv, V2 c, float w) {
    const Shape h = heart(c, w);
    cv.shadow(h, {0, w * 0.05f}, w * 0.05f, withAlpha(ink(), 0.55f));
    cv.fill(grow(h, w * 0.035f), rgb(150, 16, 44));
    cv.fill(h, vertical(c.y - w * 0.45f, rgb(255, 110, 126), c.y + w * 0.45f, rgb(220, 28, 60)));
    const V2 spot{c.x - w * 0.22f, c.y - w * 0.18f};
    cv.fill(rotated(ellipse(spot, w * 0.11f, w * 0.07f), spot, -35.f), withAlpha(white(), 0.75f));
    cv.fill(outline(grow(h, w * 0.035f), std::max(1.f, w * 0.03f)), withAlpha(ink(), 0.6f));
}

void heartOff(Canvas& cv, V2 c, float w) {
    const Shape h = heart(c, w);
    cv.fill(grow(h, w * 0.035f), rgb(92, 108, 166));
    cv.fill(h, vertical(c.y - w * 0.45f, rgb(24, 30, 58), c.y + w * 0.45f, rgb(44, 54, 94)));
    // Subtracting a copy lowered by 0.06w leaves dark slivers along the edges that face up, which
    // makes the heart look hollow.
    cv.fill(subtract(h, moved(h, {0, w * 0.06f})), withAlpha(ink(), 0.6f));
    cv.fill(outline(grow(h, w * 0.035f), std::max(1.f, w * 0.03f)), withAlpha(ink(), 0.6f));
}

void coin(Canvas& cv, V2 c, float r) {
    const Shape disc = circle(c, r);
    cv.shadow(disc, {0, r * 0.07f}, r * 0.08f, withAlpha(ink(), 0.5f));
    cv.fill(disc, vertical(c.y - r, rgb(255, 200, 40), c.y + r, rgb(214, 124, 10)));
    const float fr = r * 0.8f;
    const Shape face = circle(c, fr);
    cv.fill(face,
            radialStops({c.x - fr * 0.3f, c.y - fr * 0.35f}, fr * 1.5f,
                        {{0.f, rgb(255, 240, 140)}, {0.5f, rgb(255, 204, 48)}, {1.f, rgb(236, 150, 16)}}));
    cv.fill(outline(face, r * 0.06f), rgb(200, 116, 8));
    // An embossed star: dark below, light above, face colour between.
    const Shape s = star(c, fr * 0.6f, fr * 0.28f, 5, -90.f, fr * 0.05f);
    // Both shifted copies must come before the star itself, which covers all but a thin edge of
    // each. For r = 50 the dark one sits 2.5 lower and the light one 1.5 higher.
    cv.fill(moved(s, {0, r * 0.05f}), rgb(196, 110, 6));
    cv.fill(moved(s, {0, -r * 0.03f}), rgb(255, 246, 190));
    cv.fill(s, vertical(c.y - fr * 0.6f, rgb(255, 220, 90), c.y + fr * 0.5f, rgb(246, 170, 24)));
    const V2 spot{c.x - r * 0.45f, c.y - r * 0.42f};
    cv.fill(rotated(ellipse(spot, r * 0.16f, r * 0.08f), spot, -45.f), withAlpha(white(), 0.8f));
    cv.fill(outline(disc, std::max(1.f, r * 0.06f)), withAlpha(ink(), 0.65f));
}

// The centre c belongs to the top face and the edge hangs t below it, so the coin spans c.y - ry
// to c.y + t + ry. The whole silhouette is filled first, and the top face then hides all of it but
// the rim.
void coinFlat(Canvas& cv, V2 c, float rx, float ry, float t) {
    const Shape top = ellipse(c, rx, ry);
    const Shape side =
        unite(unite(ellipse({c.x, c.y + t}, rx, ry), roundRect(c.x - rx, c.y, 2 * rx, t, 0)), top);
    cv.fill(side, linearStops({c.x - rx, 0}, {c.x + rx, 0},
                              {{0.f, rgb(196, 110, 8)}, {0.35f, rgb(250, 178, 30)}, {1.f, rgb(186, 98, 6)}}));
    // Milled edge: a few darker ridges across the rim.
    for (int i = 1; i < 9; ++i) {
        // Ridges stand on the eight inner ninths of the width: for rx = 90 the first is at c.x -
        // 70 and the rest follow 20 apart. The rectangles are overlong, and clipping them to the
        // visible rim ends them on its curves.
        const float x = c.x - rx + 2 * rx * i / 9;
        cv.fill(intersect(roundRect(x - rx * 0.015f, c.y, rx * 0.03f, t + ry, 0), subtract(side, top)),
                withAlpha(rgb(150, 70, 0), 0.5f));
    }
    cv.fill(top,
            radialStops({c.x - rx * 0.3f, c.y - ry * 0.4f}, rx * 1.3f,
                        {{0.f, rgb(255, 240, 150)}, {0.6f, rgb(255, 204, 50)}, {1.f, rgb(236, 150, 16)}}));
    cv.fill(ellipse(c, rx * 0.68f, ry * 0.64f), withAlpha(rgb(214, 128, 10), 0.55f));
    cv.fill(ellipse({c.x, c.y - ry * 0.05f}, rx * 0.6f, ry * 0.55f), rgb(255, 214, 70));
    cv.fill(outline(side, std::max(1.f, rx * 0.05f)), withAlpha(ink(), 0.6f));
}

// The point base is the centre of the lowest coin's top face. Coins are drawn from the bottom up
// so that each overlaps the one below: with rx = 50 the thickness is 13, and three coins centre at
// base.y, 13 above and 26 above. With n at 0 or less, only the shadow appears.
void coinStack(Canvas& cv, V2 base, float rx, int n) {
    const float ry = rx * 0.42f, t = rx * 0.26f;
    cv.shadow(ellipse({base.x, base.y + t + ry * 0.3f}, rx * 1.05f, ry * 0.8f), {0, 0}, rx * 0.12f,
              withAlpha(ink(), 0.5f));
    for (int i = 0; i < n; ++i) coinFlat(cv, {base.x, base.y - i * t}, rx, ry, t);
}

void gem(Canvas& cv, V2 c, float r, Rgba base) {
    // A brilliant seen from the side: table on top, crown facets, pavilion to a point.
    const float top = c.y - r * 0.62f, girdle = c.y - r * 0.18f, bottom = c.y + r * 0.9f;
    const std::vector<V2> outlinePts{
        {c.x - r * 0.5f, top}, {c.x + r * 0.5f, top}, {c.x + r, girdle}, {c.x, bottom}, {c.x - r, girdle}};
    const Shape body = polygon(outlinePts);
    cv.shadow(body, {0, r * 0.08f}, r * 0.1f, withAlpha(ink(), 0.5f));
    // The six facets below share corners at 0.15r, 0.42r and r and together tile this body, so
    // moving one corner means moving it in the neighbouring facets too. This fill backs the seams
    // between them.
    cv.fill(body, darken(base, 0.15f));
    // Facets with their own light: the left ones lit, the right ones in shade.
    auto facet = [&](std::vector<V2> pts, Rgba col) { cv.fill(polygon(std::move(pts)), col); };
    facet({{c.x - r * 0.5f, top}, {c.x - r * 0.15f, top}, {c.x - r * 0.42f, girdle}, {c.x - r, girdle}},
          lighten(base, 0.45f));
    facet({{c.x - r * 0.15f, top},
           {c.x + r * 0.15f, top},
           {c.x + r * 0.42f, girdle},
           {c.x - r * 0.42f, girdle}},
          lighten(base, 0.25f));
    facet({{c.x + r * 0.15f, top}, {c.x + r * 0.5f, top}, {c.x + r, girdle}, {c.x + r * 0.42f, girdle}},
          base);
    facet({{c.x - r, girdle}, {c.x - r * 0.42f, girdle}, {c.x, bottom}}, lighten(base, 0.15f));
    facet({{c.x - r * 0.42f, girdle}, {c.x + r * 0.42f, girdle}, {c.x, bottom}}, darken(base, 0.05f));
    facet({{c.x + r * 0.42f, girdle}, {c.x + r, girdle}, {c.x, bottom}}, darken(base, 0.3f));
    cv.fill(capsule({c.x - r * 0.38f, top + r * 0.1f}, {c.x - r * 0.62f, girdle - r * 0.06f}, r * 0.05f),
            withAlpha(white(), 0.8f));
    cv.fill(outline(body, std::max(1.f, r * 0.06f)), withAlpha(ink(), 0.7f));
}

void glow(Canvas& cv, V2 c, float r, Rgba colour) {
    // The stops differ only in alpha, so the hue stays constant as the glow fades. Scaling by
    // colour.a keeps a translucent colour in proportion: alpha 0.8 becomes 0.36 at 0.4r.
    cv.fill(circle(c, r),
            radialStops(
                c, r,
                {{0.f, colour}, {0.4f, withAlpha(colour, colour.a * 0.45f)}, {1.f, withAlpha(colour, 0.f)}}));
}

}  // namespace kit
}  // namespace imagegen
