/*
 * Paints whole decorative pictures, one per function, each filling the canvas it is given. Main
 * sizes come from the canvas width or height, with some fixed margins and line widths in units.
 * Layers go down from back to front, typically shadow, dark or white backing, coloured face,
 * highlights and outline, so moving a call changes what covers what. The functions share no state;
 * the wheel alone also draws on small canvases of its own and pastes them in turned.
 */
#include "tools/imagegen/Decor.h"

#include <string>

#include "tools/imagegen/Glyphs.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Kit.h"
#include "tools/imagegen/Props.h"

namespace imagegen {

void drawLogo(Canvas& cv) {
    // cols below is indexed by letter position, so a longer word needs more colours there.
    const std::string word = "BRICKFIELD";
    const float h = cv.height() * 0.56f, weight = h * 0.15f, spacing = h * 0.08f;
    const float w = strokeTextWidth(word, h, weight, spacing);
    // The word is measured at its ideal size, then shrunk if it would not leave 60 units free: 900
    // wide on a 600 canvas gives k = 540 / 900 = 0.6. It is never enlarged, and the canvas must be
    // wider than 60.
    const float k = std::min(1.f, (cv.width() - 60) / w);
    const float lh = h * k, lw = weight * k, sp = spacing * k;
    const float x = (cv.width() - strokeTextWidth(word, lh, lw, sp)) * 0.5f;
    const float top = (cv.height() - lh) * 0.42f;
    const std::vector<Shape> letters = strokeText(word, x, top, lh, lw, sp);
    // The brick palette, one colour per letter.
    const Rgba cols[10] = {rgb(255, 86, 86),  rgb(255, 150, 30), rgb(255, 214, 40),  rgb(100, 220, 60),
                           rgb(40, 210, 240), rgb(70, 130, 255), rgb(160, 100, 240), rgb(255, 90, 170),
                           rgb(255, 150, 30), rgb(100, 220, 60)};
    std::vector<Shape> placed;
    for (size_t i = 0; i < letters.size(); ++i) {
        // A small bounce and tilt per letter keeps the word lively.
        const float dy = (i % 2 ? -1.f : 1.f) * lh * 0.04f;
        const Box b = letters[i].bounds();
        const V2 mid{(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f};
        // The pivot moves by dy along with the letter, so each one turns about its own centre.
        // Even letters drop and odd ones rise; letters 0, 3, 6 and 9 lean the other way from the
        // rest.
        placed.push_back(rotated(moved(letters[i], {0, dy}), {mid.x, mid.y + dy}, (i % 3 == 0 ? -4.f : 3.f)));
    }
    // The borders are grown from the whole word and painted before any letter face. Done letter by
    // letter, one border would cover the neighbour's face.
    const Shape all = unite(placed);
    const float edge = lw * 0.7f;
    cv.shadow(grow(all, edge), {0, lw * 0.6f}, lw * 0.5f, withAlpha(kit::ink(), 0.6f));
    cv.fill(grow(all, edge), rgb(22, 26, 54));
    // The white layer grows by only 0.45 of edge, which leaves the outer 0.55 showing as a dark
    // rim.
    cv.fill(grow(all, edge * 0.45f), rgb(255, 255, 255));
    for (size_t i = 0; i < placed.size(); ++i) {
        const Box b = placed[i].bounds();
        cv.fill(placed[i], vertical(b.y0, lighten(cols[i], 0.15f), b.y1, darken(cols[i], 0.2f)));
        // Shine on the top of each stroke.
        cv.fill(subtract(placed[i], moved(placed[i], {0, -lw * 0.35f})),
                withAlpha(darken(cols[i], 0.35f), 0.6f));
        // The radius 0 rectangle cuts the light wash off straight at 42% of the letter's height.
        cv.fill(intersect(placed[i], roundRect(b.x0, b.y0, b.x1 - b.x0, (b.y1 - b.y0) * 0.42f, 0)),
                withAlpha(kit::white(), 0.2f));
    }
    // A ball and a paddle under the word, the game in one line.
    const float by = top + lh + lw * 2.8f;
    const float pw = cv.width() * 0.36f, ph = lw * 1.1f;
    const Shape paddle = roundRect(cv.width() * 0.5f - pw * 0.5f, by, pw, ph, ph * 0.5f);
    cv.shadow(paddle, {0, ph * 0.3f}, ph * 0.4f, withAlpha(kit::ink(), 0.5f));
    cv.fill(paddle, vertical(by, rgb(150, 236, 255), by + ph, rgb(20, 120, 220)));
    cv.fill(outline(paddle, std::max(1.5f, ph * 0.12f)), withAlpha(kit::ink(), 0.8f));
    // The paddle ends at 0.5 pw from the centre, so at 0.62 the ball's centre lies beyond its
    // right end. Raised by its own radius, the ball has its lowest point level with the paddle's
    // top.
    const V2 ball{cv.width() * 0.5f + pw * 0.62f, by - ph * 0.9f};
    cv.fill(circle(ball, ph * 0.9f),
            vertical(ball.y - ph, rgb(255, 255, 255), ball.y + ph, rgb(200, 210, 236)));
    kit::sphereShade(cv, ball, ph * 0.9f, 0.8f);
}

namespace {

// One wedge of the wheel: the picture to draw, the label under it and the base colour from which
// its shades are mixed. The count is drawn as text and never read as a number.
struct Segment {
    Prop prop;
    const char* count;
    Rgba colour;
};

}  // namespace

// The rim disc goes first, then wedges, dividers, bulbs and hub, each hiding the rough edges of
// what lies below. Sizes follow the width alone, so the canvas is expected to be square.
void drawWheel(Canvas& cv) {
    const V2 c = cv.centre();
    const float R = cv.width() * 0.48f, rim = R * 0.1f, inner = R - rim;
    // The order of the turntable's segments (index 0 first).
    const Segment segs[8] = {{Prop::FireBall, "x1", kit::red()},      {Prop::Split, "x2", kit::purple()},
                             {Prop::Ball3, "x1", kit::blue()},        {Prop::Gold, "20", kit::green()},
                             {Prop::InfiniteLife, "x2", kit::pink()}, {Prop::ControlAdd, "x1", kit::teal()},
                             {Prop::Gold, "100", kit::orange()},      {Prop::Gold, "5", rgb(90, 110, 220)}};
    cv.shadow(circle(c, R), {0, R * 0.03f}, R * 0.04f, withAlpha(kit::ink(), 0.6f));
    cv.fill(circle(c, R), vertical(c.y - R, rgb(255, 214, 80), c.y + R, rgb(214, 120, 20)));
    cv.fill(circle(c, inner + rim * 0.22f), rgb(120, 60, 10));
    for (int i = 0; i < 8; ++i) {
        // Segment 0 is at the top and the index runs anticlockwise: segment 2 is at -180, the left
        // side. Turning the wheel clockwise by 45 × i degrees therefore brings segment i to the
        // top. Changing the sign here would break that match.
        const float mid = -90.f - 45.f * i;  // screen angle of the segment's centre
        std::vector<V2> pts{c};
        // The arc overshoots by 1% so that its straight chords stay outside the inner circle; the
        // intersection then gives the wedge a truly round edge.
        const std::vector<V2> rimPts = arcPoints(c, inner * 1.01f, mid - 22.5f, mid + 22.5f, 16);
        pts.insert(pts.end(), rimPts.begin(), rimPts.end());
        const Shape wedge = intersect(polygon(pts), circle(c, inner));
        const Rgba col = segs[i].colour;
        cv.fill(wedge,
                radialStops(c, inner, {{0.f, lighten(col, 0.35f)}, {0.7f, col}, {1.f, darken(col, 0.15f)}}));
        // Reward picture and count, upright when the segment is at the top.
        const V2 ic = polar(c, inner * 0.66f, mid);
        const float is = inner * 0.34f;
        // The picture gets its own canvas at the same pixel density, so drawImageRotated() finds
        // it at the drawn size and turns it without resizing first.
        Canvas icon(is, is, cv.pxPerUnit());
        drawProp(icon, segs[i].prop, icon.centre(), is);
        // Adding 90 cancels the -90 of the top position: segment 0 is not turned at all, and
        // segment 2 is turned by -90.
        cv.drawImageRotated(icon.image(), ic, is, is, mid + 90.f);
        const float th = inner * 0.13f, tw = th * 0.16f;
        const std::string count = segs[i].count;
        const float textW = strokeTextWidth(count, th, tw, tw * 0.6f);
        // At 0.36 of the radius the count sits nearer the hub than the picture at 0.66, so it
        // reads below the picture when the segment is at the top.
        const V2 tc = polar(c, inner * 0.36f, mid);
        const std::vector<Shape> glyphs =
            strokeText(count, tc.x - textW * 0.5f, tc.y - th * 0.5f, th, tw, tw * 0.6f);
        // The glyphs are laid out level around tc and turned there as one shape, which keeps their
        // spacing and matches the picture's angle.
        const Shape text = rotated(unite(glyphs), tc, mid + 90.f);
        cv.fill(grow(text, tw * 0.8f), withAlpha(darken(col, 0.55f), 0.9f));
        cv.fill(text, kit::white());
    }
    // The dividers need a loop of their own: drawn with the wedges, each would be half covered by
    // the next one. The extra 22.5 degrees moves them from segment centres to the seams.
    for (int i = 0; i < 8; ++i) {
        const float a = -90.f - 45.f * i + 22.5f;
        cv.fill(capsule(polar(c, inner * 0.2f, a), polar(c, inner, a), R * 0.012f),
                withAlpha(kit::white(), 0.85f));
    }
    // Bulbs on the rim, lit alternately.
    for (int i = 0; i < 16; ++i) {
        // Steps of 22.5 degrees put the even, lit bulbs over segment centres and the odd ones over
        // the seams.
        const V2 p = polar(c, inner + rim * 0.55f, -90.f + 22.5f * i);
        const bool lit = i % 2 == 0;
        if (lit) kit::glow(cv, p, rim * 0.7f, withAlpha(rgb(255, 250, 200), 0.7f));
        cv.fill(circle(p, rim * 0.24f), lit ? rgb(255, 252, 226) : rgb(255, 196, 80));
    }
    cv.fill(outline(circle(c, R), std::max(2.f, R * 0.012f)), withAlpha(kit::ink(), 0.7f));
    // Hub.
    const float hr = inner * 0.2f;
    // The hub's radius equals the distance at which the dividers start, so it hides their inner
    // ends and the point where the wedges meet.
    cv.shadow(circle(c, hr), {0, hr * 0.08f}, hr * 0.15f, withAlpha(kit::ink(), 0.6f));
    cv.fill(circle(c, hr), vertical(c.y - hr, rgb(255, 236, 130), c.y + hr, rgb(224, 140, 20)));
    kit::starOn(cv, c, hr * 0.7f);
    cv.fill(outline(circle(c, hr), std::max(1.5f, hr * 0.06f)), withAlpha(kit::ink(), 0.7f));
}

void drawWheelPointer(Canvas& cv) {
    const float w = cv.width(), h = cv.height();
    const float r = w * 0.36f;
    const V2 head{w * 0.5f, r + 4};
    // The triangle's upper corners lie about one radius from the head's centre (0.86² + 0.5² ≈
    // 0.99), so its sides leave the circle without a visible step.
    const Shape pin = unite(circle(head, r), polygon({{head.x - r * 0.86f, head.y + r * 0.5f},
                                                      {head.x + r * 0.86f, head.y + r * 0.5f},
                                                      {head.x, h - 6}}));
    const Shape shape = grow(pin, w * 0.02f);
    cv.shadow(shape, {0, 3}, 4, withAlpha(kit::ink(), 0.6f));
    // The white shape is 0.05 w larger on all sides, and the red one painted over it leaves that
    // much as a border.
    cv.fill(grow(shape, w * 0.05f), kit::white());
    cv.fill(shape, vertical(0, rgb(255, 110, 110), h, rgb(200, 24, 40)));
    cv.fill(circle(head, r * 0.42f),
            vertical(head.y - r * 0.4f, rgb(255, 240, 150), head.y + r * 0.4f, rgb(230, 150, 20)));
    // The highlight is turned about its own centre, so the tilt does not shift it.
    cv.fill(rotated(ellipse({head.x - r * 0.4f, head.y - r * 0.45f}, r * 0.22f, r * 0.12f),
                    {head.x - r * 0.4f, head.y - r * 0.45f}, -35.f),
            withAlpha(kit::white(), 0.7f));
    cv.fill(outline(grow(shape, w * 0.05f), 2.f), withAlpha(kit::ink(), 0.7f));
}

// Twelve rays, each 17 degrees wide and 30 apart, leave gaps of 13 degrees.
void drawSunburst(Canvas& cv) {
    const V2 c = cv.centre();
    const float R = cv.width() * 0.5f;
    std::vector<Shape> rays;
    for (int i = 0; i < 12; ++i) {
        const float a = 30.f * i;
        // The rays run to 1.2 R so that the circle below, not their flat ends, cuts them off.
        rays.push_back(polygon({c, polar(c, R * 1.2f, a - 8.5f), polar(c, R * 1.2f, a + 8.5f)}));
    }
    const Paint fade = radialStops(c, R,
                                   {{0.f, withAlpha(rgb(255, 246, 180), 0.9f)},
                                    {0.5f, withAlpha(rgb(255, 220, 110), 0.45f)},
                                    {1.f, withAlpha(rgb(255, 200, 80), 0.f)}});
    // One united fill keeps the translucent paint from piling up where the rays meet. The paint
    // reaches alpha 0 at R, so the cut itself does not show.
    cv.fill(intersect(unite(rays), circle(c, R)), fade);
    kit::glow(cv, c, R * 0.55f, withAlpha(rgb(255, 250, 220), 0.8f));
}

// The margin of 8 leaves room for the glow, and the 3 units taken off the bottom make room for the
// shadow's offset. Today changes the colours and adds a glow, and Claimed covers the normal tile;
// any other look gets the plain tile.
void drawDayTile(Canvas& cv, DayLook look) {
    const float w = cv.width(), h = cv.height(), m = 8, rad = 22;
    const Shape body = roundRect(m, m, w - 2 * m, h - 2 * m - 3, rad);
    // With no offset the glow spreads evenly, and its reach of 7.2 units stays within the margin
    // of 8.
    if (look == DayLook::Today) cv.shadow(body, {0, 0}, m * 0.9f, withAlpha(rgb(255, 226, 90), 0.95f));
    cv.shadow(body, {0, 3}, 4, withAlpha(kit::ink(), 0.55f));
    const Rgba face = look == DayLook::Today ? rgb(70, 92, 170) : rgb(58, 72, 128);
    cv.fill(body, vertical(m, lighten(face, 0.12f), h - m, darken(face, 0.1f)));
    // The band that carries "Day N".
    const float band = h * 0.2f;
    // Intersecting with the body gives the square-cornered band the tile's rounded top corners.
    const Shape head = intersect(body, roundRect(m, m, w - 2 * m, band, 0));
    const Rgba bandCol = look == DayLook::Today ? kit::orange() : rgb(44, 140, 230);
    cv.fill(head, vertical(m, lighten(bandCol, 0.2f), m + band, darken(bandCol, 0.1f)));
    // This line covers the seam, from 2 units above the band's lower edge to 1 below it.
    cv.fill(intersect(body, roundRect(m, m + band - 2, w - 2 * m, 3, 0)), withAlpha(kit::ink(), 0.35f));
    // A soft well for the reward picture.
    cv.fill(circle({w * 0.5f, m + band + (h - band - 2 * m) * 0.46f}, w * 0.3f),
            radial({w * 0.5f, m + band + (h - band - 2 * m) * 0.46f}, w * 0.3f,
                   withAlpha(kit::white(), 0.22f), withAlpha(kit::white(), 0.f)));
    const Rgba border = look == DayLook::Today ? rgb(255, 220, 80) : rgb(110, 130, 200);
    cv.fill(outline(body, 4), border);
    cv.fill(outline(grow(body, 2), 1.5f), withAlpha(kit::ink(), 0.7f));
    if (look == DayLook::Claimed) {
        // The veil dims the finished tile, so the button and check mark must come after it to stay
        // bright.
        cv.fill(body, withAlpha(kit::navy(), 0.55f));
        const V2 c{w * 0.5f, h * 0.56f};
        kit::roundButton(cv, c, w * 0.24f, kit::green());
        kit::glyph(cv, iconShape("check", {c.x, c.y - w * 0.02f}, w * 0.3f), kit::paper(), 2);
    }
}

// Points are given in fractions of k, with y running down from the fingertip.
void drawHand(Canvas& cv) {
    // Drawn pointing straight up with the fingertip at the origin, then turned and placed.
    const float k = cv.height() * 0.66f;
    const V2 tip{cv.width() * 0.2f, cv.height() * 0.2f};
    // Scales a local point, turns it by -22 degrees so that the finger leans left, and moves it to
    // tip. The helpers below all place their points through this, so the hand can be moved or
    // turned here alone; lengths such as radii need only the factor k.
    auto at = [&](float x, float y) { return tip + rotate(V2{x * k, y * k}, -22.f); };
    auto cap = [&](float x0, float y0, float x1, float y1, float r) {
        return capsule(at(x0, y0), at(x1, y1), r * k);
    };
    auto dot = [&](float x, float y, float r) { return circle(at(x, y), r * k); };
    // The shape swells outwards by round, so the corners listed lie inside the final outline.
    auto quad = [&](std::initializer_list<V2> pts, float round) {
        std::vector<V2> out;
        for (V2 p : pts) out.push_back(at(p.x, p.y));
        return grow(polygon(out), round * k);
    };
    // The capsule starts at 0.11 with radius 0.11, so its top touches local y = 0 and the
    // fingertip lands exactly on tip. Change both numbers together.
    const Shape finger = cap(0, 0.11f, 0, 0.56f, 0.11f);
    const Shape palm = quad({{-0.04f, 0.44f}, {0.46f, 0.5f}, {0.42f, 0.86f}, {-0.02f, 0.9f}}, 0.1f);
    // The three curled fingers show as knuckles down the right side.
    const Shape knuckles = unite({dot(0.22f, 0.46f, 0.11f), dot(0.4f, 0.54f, 0.1f), dot(0.5f, 0.68f, 0.09f)});
    const Shape thumb = cap(-0.1f, 0.74f, -0.24f, 0.5f, 0.09f);
    const Shape hand = unite({finger, palm, knuckles, thumb});
    const Shape cuff = quad({{-0.12f, 0.92f}, {0.5f, 0.9f}, {0.52f, 1.04f}, {-0.1f, 1.07f}}, 0.05f);
    const float ol = std::max(1.5f, 0.035f * k);
    cv.shadow(unite(hand, cuff), {2, 4}, 4, withAlpha(kit::ink(), 0.45f));
    // Hand and cuff are united for the ink layer to get one outline around both; their faces are
    // then filled separately on top.
    cv.fill(grow(unite(hand, cuff), ol), kit::ink());
    // Both ends of the gradient go through at(), so the shading runs across the tilted hand rather
    // than across the screen.
    cv.fill(hand, linear(at(-0.2f, 0), rgb(255, 255, 255), at(0.5f, 0), rgb(210, 218, 238)));
    // Creases between the knuckles and where the thumb meets the palm.
    const Rgba crease = withAlpha(kit::ink(), 0.5f);
    cv.fill(cap(0.13f, 0.52f, 0.25f, 0.6f, 0.014f), crease);
    cv.fill(cap(0.33f, 0.62f, 0.41f, 0.7f, 0.014f), crease);
    cv.fill(cap(-0.06f, 0.6f, -0.02f, 0.74f, 0.014f), crease);
    // Only the y of each turned point is used, so this gradient runs straight down the screen.
    cv.fill(cuff, vertical(at(0, 0.9f).y, rgb(80, 160, 255), at(0, 1.08f).y, rgb(30, 100, 220)));
    cv.fill(cap(-0.05f, 0.14f, -0.05f, 0.34f, 0.028f), withAlpha(kit::white(), 0.95f));
}

}  // namespace imagegen
