/*
 * Paints numbered ball designs onto a canvas, at whatever centre and radius the caller gives.
 * drawBall sets up a drawing context, lets drawSkin lay down the flat design for the number and
 * then shades the whole as a sphere. The designs are written in ball units, with y growing
 * downwards, and the context turns them into canvas coordinates and clips them to the disc. Paint
 * order matters throughout, since later shapes cover earlier ones.
 */
#include "tools/imagegen/Balls.h"

#include <functional>
#include <vector>

#include "tools/imagegen/Kit.h"

namespace imagegen {
namespace {

// Drawing context of one ball: positions in ball units (±1 across the ball).
struct Ball {
    // Held by reference, so the context must not outlive the canvas it draws on.
    Canvas& cv;
    V2 c;
    float r;
    // The clip for paint and the area filled by base. It has to be built from the same centre and
    // radius as the context, or designs would be cut off in the wrong place.
    Shape disc;

    // With the centre at x = 50 and a radius of 40, an x of 0.5 becomes 70.
    V2 at(float x, float y) const { return {c.x + x * r, c.y + y * r}; }
    // Scales a length or width only; unlike at, it adds no centre.
    float len(float v) const { return v * r; }
    // Fills the disc from a light spot up and to the left of the middle. The rim farthest from
    // that spot is about 1.46 radii away, just short of the gradient's 1.5, so the darkest tone
    // falls at the lower right edge. It covers the whole ball and therefore has to come before any
    // detail.
    void base(Rgba col) const {
        cv.fill(disc, radialStops(at(-0.3f, -0.35f), len(1.5f),
                                  {{0.f, lighten(col, 0.18f)}, {0.6f, col}, {1.f, darken(col, 0.12f)}}));
    }
    // Clipping here is what lets the designs run past the rim: lines, ears and seams are drawn too
    // long on purpose and end exactly at the ball's edge.
    void paint(const Shape& s, Rgba col) const { cv.fill(intersect(s, disc), col); }
    void paint(const Shape& s, const Paint& p) const { cv.fill(intersect(s, disc), p); }
    Shape dot(float x, float y, float rad) const { return circle(at(x, y), len(rad)); }
    Shape line(float x0, float y0, float x1, float y1, float w) const {
        return capsule(at(x0, y0), at(x1, y1), len(w));
    }
    // The centre may lie outside the ball, in which case only an arc of the ring crosses it; the
    // curved seams of several balls are made this way.
    Shape ring(float x, float y, float rad, float w) const {
        return outline(circle(at(x, y), len(rad)), len(w));
    }
    // A filled shape through points in ball units, while path below draws a line of width w
    // through them.
    Shape poly(std::initializer_list<V2> pts) const {
        std::vector<V2> out;
        for (V2 p : pts) out.push_back(at(p.x, p.y));
        return polygon(out);
    }
    Shape path(std::initializer_list<V2> pts, float w) const {
        std::vector<V2> out;
        for (V2 p : pts) out.push_back(at(p.x, p.y));
        return stroke(out, len(w));
    }
};

// The far end is a straight edge between two points at 1.2 radii. For a slice of 60 degrees its
// middle is still 1.2 * cos 30 = 1.04 radii out, beyond the rim; a slice wider than about 67
// degrees would leave a gap there.
Shape wedge(const Ball& b, float deg0, float deg1, float twist) {
    // A slice from the centre to beyond the rim; twist turns it with the radius (degrees per radius).
    std::vector<V2> pts{b.c};
    // Out along one side in steps of 0.1 radius and back along the other, so the outline closes
    // without crossing itself. The many points are needed only for a twist, which bends the sides.
    for (int i = 0; i <= 12; ++i) {
        const float rho = 1.2f * i / 12;
        pts.push_back(polar(b.c, b.len(rho), deg0 + twist * rho));
    }
    for (int i = 12; i >= 0; --i) {
        const float rho = 1.2f * i / 12;
        pts.push_back(polar(b.c, b.len(rho), deg1 + twist * rho));
    }
    return polygon(pts);
}

// Calls base itself, so a skin built on it must not do so again. The mouth is the lower part of a
// circle, from 30 to 150 degrees, which reads as a smile because y grows downwards.
void face(const Ball& b, Rgba skin, Rgba feature) {
    b.base(skin);
    b.paint(unite(ellipse(b.at(-0.32f, -0.2f), b.len(0.11f), b.len(0.17f)),
                  ellipse(b.at(0.32f, -0.2f), b.len(0.11f), b.len(0.17f))),
            feature);
    b.paint(arc(b.at(0, 0.02f), b.len(0.46f), b.len(0.08f), 30, 150), feature);
}

// Each case has to cover the whole disc before adding details. Most use base; the beach ball does
// it with its wedges, the smiley through face and the rainbow with its bands. A new skin also
// needs its name at the same place in ballName.
void drawSkin(const Ball& b, int n) {
    const Rgba black = rgb(30, 30, 42), white = rgb(248, 248, 252);
    switch (n) {
        case 1:  // pearl: the plain white default ball; also the aim dots, tinted grey
            b.base(rgb(244, 246, 252));
            break;
        case 2: {  // basketball
            b.base(rgb(242, 122, 30));
            const Rgba seam = rgb(60, 24, 10);
            // Both straight seams run from -1.2 to 1.2 and are cut at the rim by paint.
            b.paint(b.line(0, -1.2f, 0, 1.2f, 0.055f), seam);
            b.paint(b.line(-1.2f, 0, 1.2f, 0, 0.055f), seam);
            // A circle of radius 1.02 around x = -1.42 comes as near as x = -0.4, which gives the
            // curved side seam; the next line mirrors it.
            b.paint(b.ring(-1.42f, 0, 1.02f, 0.11f), seam);
            b.paint(b.ring(1.42f, 0, 1.02f, 0.11f), seam);
            break;
        }
        case 3: {  // football: a black pentagon in the middle, five around it joined by seams
            b.base(white);
            // rot is the direction of the first corner. The result is grown a little, so it ends
            // slightly larger than rad.
            auto pentagon = [&](V2 p, float rad, float rot) {
                std::vector<V2> pts;
                for (int i = 0; i < 5; ++i) pts.push_back(polar(p, b.len(rad), rot + 72.f * i));
                return grow(polygon(pts), b.len(0.03f));
            };
            std::vector<Shape> ink{pentagon(b.c, 0.3f, -90)};
            for (int i = 0; i < 5; ++i) {
                const float a = -90 + 72.f * i;
                // Centred just outside the rim, so only the inner part of each shows. Turning it
                // by a + 180 points one corner at the middle of the ball.
                ink.push_back(pentagon(polar(b.c, b.len(1.02f), a), 0.3f, a + 180));
                // Joins a corner of the middle pentagon, at 0.3, to the facing corner of the outer
                // one, at 1.02 - 0.3 = 0.72.
                ink.push_back(capsule(polar(b.c, b.len(0.3f), a), polar(b.c, b.len(0.72f), a), b.len(0.03f)));
                // Hexagon edges between neighbouring outer pentagons.
                const V2 p = polar(polar(b.c, b.len(1.02f), a), b.len(0.3f), a + 180 + 72);
                const V2 q = polar(polar(b.c, b.len(1.02f), a + 72), b.len(0.3f), a + 72 + 180 - 72);
                ink.push_back(capsule(p, q, b.len(0.03f)));
            }
            b.paint(unite(ink), black);
            break;
        }
        case 4:  // tennis
            b.base(rgb(208, 232, 44));
            // Passes through x = -0.44, and its mirror image through 0.44.
            b.paint(b.ring(-1.3f, 0, 0.86f, 0.1f), white);
            b.paint(b.ring(1.3f, 0, 0.86f, 0.1f), white);
            break;
        case 5:  // eight ball
            b.base(rgb(36, 36, 50));
            b.paint(b.dot(0, 0, 0.44f), white);
            // Two rings, the lower one slightly larger, form the digit.
            b.paint(unite(b.ring(0, -0.13f, 0.1f, 0.07f), b.ring(0, 0.15f, 0.13f, 0.07f)), black);
            break;
        case 6: {  // beach ball
            const Rgba cols[6] = {rgb(240, 60, 60),  white, rgb(255, 206, 40), white,
                                  rgb(40, 130, 240), white};
            // Six slices of 60 degrees starting at the top fill the full turn, so no base is
            // needed beneath them.
            for (int i = 0; i < 6; ++i) b.paint(wedge(b, -90 + 60.f * i, -30 + 60.f * i, 0), cols[i]);
            // Hides the point where the tips of the six slices meet.
            b.paint(b.dot(0, 0, 0.16f), white);
            b.paint(b.ring(0, 0, 0.16f, 0.03f), rgb(200, 200, 210));
            break;
        }
        case 7:  // cherry: plain glossy red
            b.base(rgb(232, 40, 56));
            // A half transparent spot at the lower right, opposite the light side of the base,
            // looks like reflected light.
            b.paint(b.dot(0.34f, 0.36f, 0.16f), withAlpha(rgb(255, 150, 160), 0.5f));
            break;
        case 8: {  // ocean: a white wave across blue
            b.base(rgb(30, 120, 230));
            std::vector<V2> top, bottom;
            // Both edges follow the same sine, 0.3 apart, so the band keeps one height along the
            // wave. It runs from -1.2 to 1.2 in steps of 0.1 to pass the rim on both sides.
            for (int i = 0; i <= 24; ++i) {
                const float x = -1.2f + 2.4f * i / 24;
                top.push_back(b.at(x, -0.16f + 0.14f * std::sin(x * 4.f)));
                bottom.push_back(b.at(x, 0.14f + 0.14f * std::sin(x * 4.f)));
            }
            std::vector<V2> band = top;
            // The lower edge is added backwards, so the outline goes round the band; in forward
            // order its sides would cross.
            band.insert(band.end(), bottom.rbegin(), bottom.rend());
            b.paint(polygon(band), white);
            b.paint(moved(polygon(band), {0, b.len(0.5f)}), rgb(120, 200, 255));
            break;
        }
        case 9: {  // clover
            b.base(rgb(40, 176, 80));
            std::vector<Shape> leaves;
            for (int i = 0; i < 4; ++i) {
                const float a = 45.f + 90.f * i;
                leaves.push_back(heart(polar(b.c, b.len(0.27f), a), b.len(0.56f)));
                // Each heart turns about its own centre until its tip points at the middle. One
                // straight above, at -90 degrees, would need no turn, so the one at 45 gets 135.
                leaves.back() = rotated(leaves.back(), polar(b.c, b.len(0.27f), a), a + 90.f);
            }
            b.paint(unite(unite(leaves), b.path({{0, 0}, {0.18f, 0.5f}, {0.3f, 0.7f}}, 0.06f)), white);
            break;
        }
        case 10: {  // grape: purple with lighter dots
            b.base(rgb(120, 60, 200));
            // Odd rows are shifted by 0.22, half the spacing of 0.44, so the dots are staggered.
            // In row -1 the remainder is -1, which also counts as true, so the negative rows
            // alternate too.
            std::vector<Shape> dots;
            for (int j = -2; j <= 2; ++j)
                for (int i = -2; i <= 2; ++i)
                    dots.push_back(b.dot(i * 0.44f + (j % 2 ? 0.22f : 0.f), j * 0.4f, 0.12f));
            b.paint(unite(dots), rgb(196, 150, 255));
            break;
        }
        case 11:  // billiard stripe
            b.base(white);
            // A square-cornered band from 0.42 above the middle to 0.42 below it; it spans the
            // full width and is cut to the ball by paint.
            b.paint(roundRect(b.c.x - b.r, b.c.y - b.len(0.42f), 2 * b.r, b.len(0.84f), 0),
                    rgb(255, 196, 20));
            b.paint(b.dot(0, 0, 0.3f), white);
            b.paint(b.ring(0, 0, 0.3f, 0.03f), rgb(220, 160, 10));
            break;
        case 12: {  // bubblegum: pink with white dots
            b.base(rgb(255, 110, 180));
            b.paint(
                unite({b.dot(-0.3f, -0.35f, 0.2f), b.dot(0.4f, -0.15f, 0.16f), b.dot(-0.1f, 0.35f, 0.22f),
                       b.dot(0.55f, 0.5f, 0.14f), b.dot(-0.65f, 0.3f, 0.12f), b.dot(0.15f, -0.75f, 0.12f)}),
                rgb(255, 236, 246));
            break;
        }
        case 13: {  // night sky
            b.base(rgb(28, 34, 96));
            // The glow fades to the same purple at zero alpha, so it melts into the dark blue
            // without a visible edge.
            b.paint(b.dot(0.1f, 0.1f, 0.9f),
                    radial(b.at(0.2f, 0.2f), b.len(0.9f), withAlpha(rgb(120, 80, 220), 0.6f),
                           withAlpha(rgb(120, 80, 220), 0.f)));
            b.paint(
                unite({star(b.at(-0.2f, -0.25f), b.len(0.34f), b.len(0.15f), 5, -90, b.len(0.03f)),
                       star(b.at(0.45f, 0.25f), b.len(0.2f), b.len(0.09f), 5, -80, b.len(0.02f)),
                       star(b.at(-0.35f, 0.5f), b.len(0.14f), b.len(0.06f), 5, -100, b.len(0.01f)),
                       b.dot(0.5f, -0.45f, 0.06f), b.dot(0.05f, 0.6f, 0.05f), b.dot(-0.7f, 0.05f, 0.05f)}),
                rgb(255, 230, 110));
            break;
        }
        case 14:  // target
            b.base(rgb(236, 44, 52));
            b.paint(b.ring(0, 0, 0.75f, 0.2f), white);
            b.paint(b.ring(0, 0, 0.3f, 0.2f), white);
            break;
        case 15: {  // hypno spiral
            b.base(white);
            std::vector<V2> pts;
            // Three full turns, 1080 degrees, while the radius grows from 0.02 to 1.17. The arms
            // are thus about 0.38 apart, and the outer end lies beyond the rim.
            for (int i = 0; i <= 120; ++i) {
                const float t = i / 120.f;
                pts.push_back(polar(b.c, b.len(0.02f + 1.15f * t), t * 1080.f));
            }
            b.paint(stroke(pts, b.len(0.11f)), black);
            break;
        }
        case 16: {  // yin and yang
            b.base(white);
            const Shape half = roundRect(b.c.x, b.c.y - b.r * 1.2f, b.r * 1.2f, b.r * 2.4f, 0);
            // The right half gains the lower disc first and then loses the upper one, which makes
            // the S-shaped border. The two small dots come later, because each lies inside the
            // opposite colour.
            const Shape dark = subtract(unite(half, b.dot(0, 0.5f, 0.5f)), b.dot(0, -0.5f, 0.5f));
            b.paint(dark, black);
            b.paint(b.dot(0, -0.5f, 0.14f), black);
            b.paint(b.dot(0, 0.5f, 0.14f), white);
            break;
        }
        case 17:  // smiley
            face(b, rgb(255, 210, 30), rgb(90, 50, 10));
            // The cheeks go on after the face and are half transparent, so they tint the skin
            // instead of covering it.
            b.paint(unite(b.dot(-0.58f, 0.18f, 0.13f), b.dot(0.58f, 0.18f, 0.13f)),
                    withAlpha(rgb(255, 120, 80), 0.5f));
            break;
        case 18: {  // little devil
            b.base(rgb(210, 40, 60));
            // The tips of the horns lie outside the ball and are cut by the rim, so they appear as
            // blunt marks at the top.
            b.paint(unite(b.poly({{-0.62f, -0.56f}, {-0.3f, -0.72f}, {-0.6f, -1.1f}}),
                          b.poly({{0.62f, -0.56f}, {0.3f, -0.72f}, {0.6f, -1.1f}})),
                    rgb(255, 220, 200));
            b.paint(unite(b.line(-0.55f, -0.36f, -0.14f, -0.2f, 0.07f),
                          b.line(0.55f, -0.36f, 0.14f, -0.2f, 0.07f)),
                    black);
            b.paint(unite(b.dot(-0.3f, -0.06f, 0.1f), b.dot(0.3f, -0.06f, 0.1f)), rgb(255, 236, 120));
            b.paint(arc(b.at(0, 0.05f), b.len(0.42f), b.len(0.07f), 40, 140), black);
            break;
        }
        case 19: {  // cat
            b.base(rgb(250, 150, 40));
            b.paint(unite(b.poly({{-0.78f, -0.2f}, {-0.7f, -1.1f}, {-0.15f, -0.78f}}),
                          b.poly({{0.78f, -0.2f}, {0.7f, -1.1f}, {0.15f, -0.78f}})),
                    rgb(196, 96, 20));
            // The inner ears are smaller triangles on top of the outer ones, leaving a darker
            // border around them.
            b.paint(unite(b.poly({{-0.62f, -0.5f}, {-0.6f, -0.9f}, {-0.3f, -0.72f}}),
                          b.poly({{0.62f, -0.5f}, {0.6f, -0.9f}, {0.3f, -0.72f}})),
                    rgb(255, 180, 170));
            b.paint(unite(ellipse(b.at(-0.3f, -0.12f), b.len(0.09f), b.len(0.15f)),
                          ellipse(b.at(0.3f, -0.12f), b.len(0.09f), b.len(0.15f))),
                    black);
            b.paint(b.poly({{-0.1f, 0.12f}, {0.1f, 0.12f}, {0, 0.24f}}), rgb(240, 90, 110));
            b.paint(unite({b.line(-0.25f, 0.25f, -0.75f, 0.15f, 0.025f),
                           b.line(-0.25f, 0.32f, -0.75f, 0.38f, 0.025f),
                           b.line(0.25f, 0.25f, 0.75f, 0.15f, 0.025f),
                           b.line(0.25f, 0.32f, 0.75f, 0.38f, 0.025f)}),
                    rgb(90, 40, 10));
            break;
        }
        case 20:  // panda
            b.base(white);
            b.paint(unite(b.dot(-0.72f, -0.78f, 0.36f), b.dot(0.72f, -0.78f, 0.36f)), black);
            // The patches are one ellipse mirrored: each is turned by 30 degrees about its own
            // centre, in opposite directions, so they slant symmetrically. The eyes have to
            // follow, as they lie within the patches.
            b.paint(unite(rotated(ellipse(b.at(-0.33f, -0.05f), b.len(0.2f), b.len(0.28f)),
                                  b.at(-0.33f, -0.05f), 30),
                          rotated(ellipse(b.at(0.33f, -0.05f), b.len(0.2f), b.len(0.28f)),
                                  b.at(0.33f, -0.05f), -30)),
                    black);
            b.paint(unite(b.dot(-0.3f, -0.08f, 0.07f), b.dot(0.3f, -0.08f, 0.07f)), white);
            b.paint(ellipse(b.at(0, 0.3f), b.len(0.14f), b.len(0.09f)), black);
            break;
        case 21:  // eye
            b.base(white);
            // Built from the outside in: iris, pupil, then the glint that overlaps the pupil's
            // edge. The dark ring comes last and covers the border between iris and white.
            b.paint(b.dot(0, 0, 0.52f), radial(b.c, b.len(0.52f), rgb(90, 200, 255), rgb(20, 90, 200)));
            b.paint(b.dot(0, 0, 0.24f), black);
            b.paint(b.dot(-0.14f, -0.16f, 0.09f), white);
            b.paint(b.ring(0, 0, 0.52f, 0.05f), rgb(10, 50, 120));
            break;
        case 22:  // earth
            b.base(rgb(30, 120, 230));
            b.paint(unite({b.dot(-0.42f, -0.38f, 0.3f), b.dot(-0.2f, -0.1f, 0.24f), b.dot(-0.5f, 0.1f, 0.16f),
                           b.dot(0.45f, 0.3f, 0.26f), b.dot(0.25f, 0.55f, 0.2f), b.dot(0.6f, -0.35f, 0.12f)}),
                    rgb(70, 196, 90));
            b.paint(unite(b.dot(-0.4f, -0.42f, 0.12f), b.dot(0.42f, 0.32f, 0.1f)), rgb(180, 210, 90));
            b.paint(ellipse(b.at(0, -0.92f), b.len(0.4f), b.len(0.18f)), white);
            break;
        case 23:  // moon
            b.base(rgb(196, 200, 214));
            for (auto [x, y, rad] : std::vector<std::tuple<float, float, float>>{{-0.3f, -0.3f, 0.22f},
                                                                                 {0.35f, 0.05f, 0.16f},
                                                                                 {-0.1f, 0.45f, 0.18f},
                                                                                 {0.45f, -0.5f, 0.1f},
                                                                                 {-0.62f, 0.2f, 0.1f}}) {
                b.paint(b.dot(x, y, rad), rgb(150, 156, 176));
                // Taking away the same disc, shifted down and right by a quarter of its radius,
                // leaves a dark crescent at the upper left. That is the wall a light from the
                // upper left would leave in shadow, so the crater looks sunken.
                b.paint(subtract(b.dot(x, y, rad), b.dot(x + rad * 0.25f, y + rad * 0.25f, rad)),
                        rgb(120, 126, 148));
            }
            break;
        case 24: {  // sun
            b.base(rgb(255, 170, 20));
            // The points reach 0.82 and the notches go back to 0.56, so the bright disc of 0.44
            // painted next stays inside the star.
            b.paint(star(b.c, b.len(0.82f), b.len(0.56f), 12, -90, b.len(0.04f)), rgb(255, 214, 50));
            b.paint(b.dot(0, 0, 0.44f), rgb(255, 240, 120));
            break;
        }
        case 25: {  // watermelon rind
            b.base(rgb(90, 190, 60));
            std::vector<Shape> stripes;
            // Five zigzag stripes, with points swinging 0.07 to either side. The term 0.1 * y * i
            // leans the outer ones: the stripe for i = 2 is centred on x = 0.62 at the top and
            // 1.06 at the bottom, while the middle one stays upright.
            for (int i = -2; i <= 2; ++i) {
                std::vector<V2> pts;
                for (int k = 0; k <= 10; ++k) {
                    const float y = -1.1f + 2.2f * k / 10;
                    pts.push_back(b.at(i * 0.42f + (k % 2 ? 0.07f : -0.07f) + 0.1f * y * i, y));
                }
                stripes.push_back(stroke(pts, b.len(0.09f)));
            }
            b.paint(unite(stripes), rgb(24, 100, 36));
            break;
        }
        case 26: {  // orange
            b.base(rgb(255, 140, 20));
            // Seven rows of seven, with the odd rows shifted by half a step as on the grape ball.
            // The ones that fall outside the ball are clipped away.
            std::vector<Shape> pores;
            for (int j = -3; j <= 3; ++j)
                for (int i = -3; i <= 3; ++i)
                    pores.push_back(b.dot(i * 0.28f + (j % 2 ? 0.14f : 0), j * 0.26f, 0.035f));
            b.paint(unite(pores), rgb(236, 110, 10));
            b.paint(
                rotated(ellipse(b.at(0.22f, -0.86f), b.len(0.26f), b.len(0.12f)), b.at(0.22f, -0.86f), -25),
                rgb(60, 170, 60));
            b.paint(b.dot(0, -0.8f, 0.07f), rgb(120, 80, 20));
            break;
        }
        case 27: {  // checker
            b.base(white);
            // Squares a third of the radius wide; indices from -3 to 2 reach exactly from one side
            // of the ball to the other. Testing the remainder against 0 also works for negative
            // sums, where a test against 1 would miss -1.
            std::vector<Shape> squares;
            for (int j = -3; j < 3; ++j)
                for (int i = -3; i < 3; ++i)
                    if ((i + j) % 2 == 0)
                        squares.push_back(
                            roundRect(b.c.x + i * b.r / 3 * 1.0f, b.c.y + j * b.r / 3, b.r / 3, b.r / 3, 0));
            b.paint(unite(squares), black);
            break;
        }
        case 28: {  // peppermint
            b.base(white);
            std::vector<Shape> w;
            // Eight slices of 22.5 degrees with equal gaps, in which the white base shows. A twist
            // of 40 turns each slice by 40 degrees on its way from the centre to the rim.
            for (int i = 0; i < 8; ++i) w.push_back(wedge(b, 45.f * i, 45.f * i + 22.5f, 40));
            b.paint(unite(w), rgb(236, 30, 60));
            b.paint(b.dot(0, 0, 0.12f), rgb(236, 30, 60));
            break;
        }
        case 29: {  // diamond facets
            b.base(rgb(60, 210, 240));
            const Rgba facets[6] = {rgb(150, 240, 255), rgb(90, 220, 250), rgb(40, 170, 220),
                                    rgb(20, 130, 200),  rgb(60, 190, 235), rgb(180, 250, 255)};
            for (int i = 0; i < 6; ++i) {
                // The inner side runs from a to a + 60, the outer one from a - 20 to a + 40, so
                // every facet is skewed. Neighbours still share an edge, because a + 60 and a + 40
                // are the next facet's a and a - 20.
                const float a = -90 + 60.f * i;
                b.paint(polygon({polar(b.c, b.len(0.42f), a), polar(b.c, b.len(1.3f), a - 20),
                                 polar(b.c, b.len(1.3f), a + 40), polar(b.c, b.len(0.42f), a + 60)}),
                        facets[i]);
            }
            std::vector<V2> hex;
            // The same corners as the inner sides of the facets, so this hexagon closes the hole
            // they leave exactly.
            for (int i = 0; i < 6; ++i) hex.push_back(polar(b.c, b.len(0.42f), -90 + 60.f * i));
            b.paint(polygon(hex), rgb(200, 250, 255));
            break;
        }
        case 30:  // lava
            b.base(rgb(110, 20, 20));
            b.paint(
                unite({b.path({{-1, -0.3f}, {-0.5f, -0.15f}, {-0.2f, -0.5f}, {0.2f, -0.4f}, {0.5f, -0.9f}},
                              0.07f),
                       b.path({{-0.2f, -0.5f}, {-0.05f, 0.05f}, {0.45f, 0.2f}, {1, 0.05f}}, 0.07f),
                       b.path({{-0.05f, 0.05f}, {-0.35f, 0.45f}, {-0.2f, 1}}, 0.06f),
                       b.path({{0.45f, 0.2f}, {0.4f, 0.7f}}, 0.05f),
                       b.path({{-0.5f, -0.15f}, {-0.8f, 0.4f}}, 0.05f)}),
                rgb(255, 150, 30));
            // Placed on the point where two of the cracks meet. The branches of the network start
            // at points already used by another path, so a point that is moved has to be moved in
            // each of them.
            b.paint(b.dot(-0.05f, 0.05f, 0.1f), rgb(255, 230, 90));
            break;
        case 31: {  // frost
            b.base(rgb(150, 210, 255));
            std::vector<Shape> flake;
            for (int i = 0; i < 6; ++i) {
                const float a = -90 + 60.f * i;
                // Each arm reaches 0.7 from the middle, with two side twigs growing at 45 degrees
                // from a point 0.42 along it.
                flake.push_back(capsule(b.c, polar(b.c, b.len(0.7f), a), b.len(0.06f)));
                const V2 m = polar(b.c, b.len(0.42f), a);
                flake.push_back(capsule(m, polar(m, b.len(0.22f), a - 45), b.len(0.045f)));
                flake.push_back(capsule(m, polar(m, b.len(0.22f), a + 45), b.len(0.045f)));
            }
            b.paint(unite(flake), white);
            break;
        }
        case 32: {  // rainbow
            // The six bands cover the disc, so there is no base. Each is half a unit taller than
            // its share and overlaps the next, which is painted over it; without that, thin gaps
            // could show where smooth edges meet.
            const Rgba bands[6] = {rgb(240, 60, 70), rgb(255, 150, 30), rgb(255, 220, 40),
                                   rgb(80, 200, 80), rgb(40, 140, 240), rgb(140, 80, 220)};
            for (int i = 0; i < 6; ++i)
                b.paint(
                    roundRect(b.c.x - b.r, b.c.y - b.r + 2 * b.r * i / 6.f, 2 * b.r, 2 * b.r / 6.f + 0.5f, 0),
                    bands[i]);
            break;
        }
        case 33:  // love
            b.base(rgb(255, 120, 170));
            b.paint(heart(b.at(0, 0.02f), b.len(1.1f)), white);
            // The same centre with a smaller size leaves an even white border around the pink
            // heart.
            b.paint(heart(b.at(0, 0.02f), b.len(0.7f)), rgb(255, 70, 120));
            break;
        case 34: {  // flower
            b.base(rgb(60, 190, 110));
            std::vector<Shape> petals;
            for (int i = 0; i < 6; ++i)
                petals.push_back(circle(polar(b.c, b.len(0.4f), 60.f * i), b.len(0.26f)));
            b.paint(unite(petals), rgb(255, 140, 200));
            b.paint(b.dot(0, 0, 0.22f), rgb(255, 220, 60));
            break;
        }
        case 35: {  // baseball
            b.base(white);
            const Rgba red = rgb(220, 40, 40);
            for (float side : {-1.f, 1.f}) {
                // The seam circle has a radius of 0.9, so it crosses the ball at 1.36 - 0.9 = 0.46
                // from the middle on either side.
                const V2 cc = b.at(side * 1.36f, 0);
                b.paint(outline(circle(cc, b.len(0.9f)), b.len(0.04f)), red);
                for (int k = -3; k <= 3; ++k) {
                    // The left circle faces the ball at 0 degrees and the right one at 180. Seven
                    // stitches at steps of 14 degrees spread 42 to each side of that direction.
                    const float a = (side < 0 ? 0.f : 180.f) + k * 14.f;
                    const V2 p = polar(cc, b.len(0.9f), a);
                    const V2 dir = polar({0, 0}, 1.f, a + 90.f);
                    const V2 nrm = polar({0, 0}, 1.f, a);
                    // Both strokes start on the seam and run along it, one leaning outwards and
                    // one inwards, which makes a V across the seam.
                    b.paint(unite(capsule(p, p + (dir + nrm) * b.len(0.12f), b.len(0.025f)),
                                  capsule(p, p + (dir - nrm) * b.len(0.12f), b.len(0.025f))),
                            red);
                }
            }
            break;
        }
        case 36: {  // volleyball: three families of curved panels
            b.base(white);
            const Rgba cols[3] = {rgb(40, 110, 220), rgb(255, 204, 30), rgb(40, 110, 220)};
            for (int k = 0; k < 3; ++k) {
                // Three centres a third of a turn apart, each 1.3 from the middle. The panel lies
                // between radii 0.74 and 1.02, so it crosses the ball from 0.56 to 0.28 before the
                // centre.
                const V2 cc = polar(b.c, b.len(1.3f), -90.f + 120.f * k);
                b.paint(subtract(circle(cc, b.len(1.02f)), circle(cc, b.len(0.74f))), cols[k]);
                b.paint(outline(circle(cc, b.len(0.74f)), b.len(0.04f)), rgb(40, 50, 90));
                b.paint(outline(circle(cc, b.len(1.02f)), b.len(0.04f)), rgb(40, 50, 90));
            }
            break;
        }
        case 37:  // bee
            b.base(rgb(255, 204, 30));
            // Three bands of equal height, 0.24 each; the wings come afterwards because they
            // overlap the top of the body.
            b.paint(unite({roundRect(b.c.x - b.r, b.c.y - b.len(0.5f), 2 * b.r, b.len(0.24f), 0),
                           roundRect(b.c.x - b.r, b.c.y + b.len(0.02f), 2 * b.r, b.len(0.24f), 0),
                           roundRect(b.c.x - b.r, b.c.y + b.len(0.52f), 2 * b.r, b.len(0.24f), 0)}),
                    black);
            b.paint(unite(rotated(ellipse(b.at(-0.32f, -0.76f), b.len(0.26f), b.len(0.16f)),
                                  b.at(-0.32f, -0.76f), -25),
                          rotated(ellipse(b.at(0.32f, -0.76f), b.len(0.26f), b.len(0.16f)),
                                  b.at(0.32f, -0.76f), 25)),
                    rgb(220, 244, 255));
            break;
        case 38: {  // ladybird
            b.base(rgb(230, 40, 40));
            // Only the lower part of this disc is on the ball: it ends at -1.1 + 0.62 = -0.48, and
            // the line between the wings starts at -0.5, so the two join without a gap.
            b.paint(b.dot(0, -1.1f, 0.62f), black);
            b.paint(b.line(0, -0.5f, 0, 1.2f, 0.04f), black);
            b.paint(
                unite({b.dot(-0.45f, -0.1f, 0.16f), b.dot(0.45f, -0.1f, 0.16f), b.dot(-0.4f, 0.45f, 0.14f),
                       b.dot(0.4f, 0.45f, 0.14f), b.dot(-0.75f, 0.2f, 0.1f), b.dot(0.75f, 0.2f, 0.1f)}),
                black);
            b.paint(unite(b.dot(-0.22f, -0.66f, 0.08f), b.dot(0.22f, -0.66f, 0.08f)), white);
            break;
        }
        case 39:  // neon rings
            b.base(rgb(24, 18, 52));
            // A shadow without offset serves as the glow. It goes straight to the canvas, not
            // through paint, so the ring is clipped to the disc here. The pale ring has to follow,
            // or the glow would dull it.
            b.cv.shadow(intersect(b.ring(0, 0, 0.64f, 0.08f), b.disc), {0, 0}, b.len(0.14f),
                        withAlpha(rgb(40, 240, 255), 0.8f));
            b.paint(b.ring(0, 0, 0.64f, 0.08f), rgb(190, 252, 255));
            b.cv.shadow(b.ring(0, 0, 0.3f, 0.08f), {0, 0}, b.len(0.12f), withAlpha(rgb(255, 60, 220), 0.8f));
            b.paint(b.ring(0, 0, 0.3f, 0.08f), rgb(255, 200, 246));
            break;
        case 40: {  // gold, with an embossed star lit from above
            b.base(rgb(255, 190, 30));
            const Shape emblem = star(b.c, b.len(0.56f), b.len(0.26f), 5, -90, b.len(0.05f));
            b.paint(emblem, rgb(255, 236, 140));
            // The star less a copy moved upwards leaves only a strip along its lower edges;
            // darkened, it makes the star look raised.
            b.paint(subtract(emblem, moved(emblem, {0, -b.len(0.06f)})), rgb(214, 130, 10));
            break;
        }
        // A number without a design still gives a visible grey ball.
        default:
            b.base(rgb(128, 128, 128));
            break;
    }
}

}  // namespace

// The shading comes last and over every skin, using the same centre and radius as the clip, so
// flat designs all end up lit alike.
void drawBall(Canvas& cv, int n, V2 c, float r) {
    const Ball b{cv, c, r, circle(c, r)};
    drawSkin(b, n);
    kit::sphereShade(cv, c, r);
}

// Numbers start at 1, so the table is read at n - 1: 3 gives "football", while 0 or a number above
// kBallSkins gives the plain "ball". The order has to match the cases in drawSkin, as nothing else
// ties a name to its picture.
std::string ballName(int n) {
    static const char* names[kBallSkins] = {
        "pearl",  "basketball", "football", "tennis",     "eight ball", "beach ball", "cherry", "ocean",
        "clover", "grape",      "billiard", "bubblegum",  "night sky",  "target",     "hypno",  "yin yang",
        "smiley", "devil",      "cat",      "panda",      "eye",        "earth",      "moon",   "sun",
        "melon",  "orange",     "checker",  "peppermint", "diamond",    "lava",       "frost",  "rainbow",
        "love",   "flower",     "baseball", "volleyball", "bee",        "ladybird",   "neon",   "gold"};
    return (n >= 1 && n <= kBallSkins) ? names[n - 1] : std::string("ball");
}

}  // namespace imagegen
