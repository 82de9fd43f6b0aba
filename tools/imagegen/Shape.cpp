/*
 * Builds shapes as closures that answer a signed distance for a point, each paired with a box that
 * encloses it. Primitives compute the distance directly; combinators capture their operands by
 * value and ask them again for every point, so a compound shape is a tree walked on each query.
 * Moving, turning and scaling leave the operand alone and transform the query point the opposite
 * way. The boxes must never be too small, because the list form of unite skips parts on their
 * evidence. Combinators deal with empty operands before building a closure.
 */
#include "tools/imagegen/Shape.h"

#include <utility>

namespace imagegen {

Shape circle(V2 c, float r) {
    return Shape([c, r](V2 p) { return length(p - c) - r; }, {c.x - r, c.y - r, c.x + r, c.y + r});
}

Shape ellipse(V2 c, float rx, float ry) {
    // Scaled circle distance times the smaller radius: a lower bound of the true distance.
    const float k = std::min(rx, ry);
    return Shape(
        [c, rx, ry, k](V2 p) {
            const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
            return (length(q) - 1.f) * k;
        },
        {c.x - rx, c.y - ry, c.x + rx, c.y + ry});
}

Shape roundRect(float x, float y, float w, float h, float r) {
    // Limits r to half the shorter side, so a larger value gives a pill instead of folding the box
    // over itself.
    r = std::max(0.f, std::min(r, std::min(w, h) * 0.5f));
    const V2 c{x + w * 0.5f, y + h * 0.5f};
    const V2 b{w * 0.5f - r, h * 0.5f - r};
    return Shape(
        [c, b, r](V2 p) {
            // q measures how far p lies beyond the inner core b on each axis. Outside a corner the
            // length of m counts, inside the larger (negative) component does. For a 100 x 20 box
            // with r = 10, b is {40, 0} and the centre yields -10, the depth to the long edges.
            const V2 q{std::fabs(p.x - c.x) - b.x, std::fabs(p.y - c.y) - b.y};
            const V2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
            return length(m) + std::min(std::max(q.x, q.y), 0.f) - r;
        },
        {x, y, x + w, y + h});
}

Shape capsule(V2 a, V2 b, float r) {
    return Shape(
        [a, b, r](V2 p) {
            const V2 pa = p - a, ba = b - a;
            const float len2 = dot(ba, ba);
            // Position of the nearest point along a-b, held to 0..1 so that the ends become round.
            // When a equals b there is no direction to divide by, and the capsule becomes a circle
            // at a.
            const float h = len2 > 0 ? clamp01(dot(pa, ba) / len2) : 0.f;
            return length(pa - ba * h) - r;
        },
        {std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r});
}

Shape polygon(std::vector<V2> pts) {
    Box box;
    for (const V2& v : pts) box = boxUnion(box, {v.x, v.y, v.x, v.y});
    // Fewer than three points enclose no area, so the result is the empty shape.
    if (pts.size() < 3) return Shape();
    // The vertices are shared, so copies of the closure do not copy the list.
    auto shared = std::make_shared<const std::vector<V2>>(std::move(pts));
    return Shape(
        [shared](V2 p) {
            const std::vector<V2>& v = *shared;
            const size_t n = v.size();
            float d = dot(p - v[0], p - v[0]);
            float s = 1.f;
            // j trails i by one and starts at the last vertex, which closes the outline without
            // repeating the first point. d stays squared until the end, so one square root is
            // enough.
            for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                const V2 e = v[j] - v[i], w = p - v[i];
                const float ee = dot(e, e);
                // Nearest point on the edge, clamped to its ends. Repeated vertices give ee = 0:
                // they are measured as a single point and cannot flip the sign, as the two height
                // tests then contradict each other.
                const V2 b = w - e * (ee > 0 ? clamp01(dot(w, e) / ee) : 0.f);
                d = std::min(d, dot(b, b));
                // Crossing test for the sign: odd crossings are inside.
                const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
            }
            return s * std::sqrt(d);
        },
        box);
}

// Neighbouring capsules share an end point, which makes the joins round. One point gives a dot and
// an empty list gives the empty shape.
Shape stroke(const std::vector<V2>& pts, float r) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < pts.size(); ++i) parts.push_back(capsule(pts[i - 1], pts[i], r));
    if (pts.size() == 1) parts.push_back(circle(pts[0], r));
    return unite(parts);
}

std::vector<V2> arcPoints(V2 c, float radius, float deg0, float deg1, int steps) {
    std::vector<V2> out;
    // At least one step avoids a division by zero; the result holds steps + 1 points, both ends
    // included.
    steps = std::max(1, steps);
    for (int i = 0; i <= steps; ++i) out.push_back(polar(c, radius, deg0 + (deg1 - deg0) * i / steps));
    return out;
}

Shape arc(V2 c, float radius, float halfWidth, float deg0, float deg1) {
    // Exact: distance to the arc curve, ends rounded.
    const float a0 = std::min(deg0, deg1), a1 = std::max(deg0, deg1);
    const V2 e0 = polar(c, radius, a0), e1 = polar(c, radius, a1);
    return Shape(
        [c, radius, halfWidth, a0, a1, e0, e1](V2 p) {
            const V2 q = p - c;
            // atan2 answers within -180..180, so the angle is brought into the full turn starting
            // at a0, and one comparison with a1 then decides. For an arc from 300 to 400, a point
            // at 20 becomes 380 and lies on the arc, while one at -100 becomes 620 and is measured
            // to the nearer end.
            float ang = std::atan2(q.y, q.x) * 180.f / kPi;
            while (ang < a0) ang += 360.f;
            while (ang >= a0 + 360.f) ang -= 360.f;
            float d;
            if (ang <= a1)
                d = std::fabs(length(q) - radius);
            else
                d = std::min(length(p - e0), length(p - e1));
            return d - halfWidth;
        },
        Box{c.x - radius, c.y - radius, c.x + radius, c.y + radius}.grown(halfWidth));
}

Shape star(V2 c, float rOuter, float rInner, int n, float rotDeg, float round) {
    std::vector<V2> pts;
    // Shrink first so rounding by growing keeps the requested size.
    const float ro = rOuter - round * 1.6f, ri = rInner - round;
    // Even points are tips and odd ones valleys, 180 / n degrees apart: n = 9 gives 18 points at
    // 20-degree steps.
    for (int i = 0; i < 2 * n; ++i) pts.push_back(polar(c, (i % 2 == 0) ? ro : ri, rotDeg + 180.f * i / n));
    Shape s = polygon(pts);
    return round > 0 ? grow(s, round) : s;
}

Shape heart(V2 c, float w) {
    // The classic parametric heart; x spans ±16 and y −17..+12 in its own units.
    std::vector<V2> pts;
    const float k = w / 34.f;
    for (int i = 0; i < 160; ++i) {
        const float t = 2 * kPi * i / 160;
        const float s = std::sin(t);
        const float x = 16 * s * s * s;
        const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // y is flipped because the canvas grows downwards. Adding 2.5 centres the range -17..12,
        // so with w = 34 the heart reaches about 14.5 above and below c.
        pts.push_back({c.x + x * k, c.y - (y + 2.5f) * k});
    }
    return polygon(pts);
}

Shape unite(const Shape& a, const Shape& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return Shape([a, b](V2 p) { return std::min(a.distance(p), b.distance(p)); },
                 boxUnion(a.bounds(), b.bounds()));
}

Shape unite(const std::vector<Shape>& parts) {
    // Empty parts are dropped here, so that the closure loops only over shapes that can matter.
    std::vector<Shape> live;
    Box box;
    for (const Shape& s : parts)
        if (!s.empty()) {
            live.push_back(s);
            box = boxUnion(box, s.bounds());
        }
    if (live.empty()) return Shape();
    if (live.size() == 1) return live[0];
    auto shared = std::make_shared<const std::vector<Shape>>(std::move(live));
    return Shape(
        [shared](V2 p) {
            float d = 1e9f;
            for (const Shape& s : *shared) {
                const Box& b = s.bounds();
                // Far outside a part's box its distance cannot beat the box distance.
                const float bx = std::max(std::max(b.x0 - p.x, p.x - b.x1), 0.f);
                const float by = std::max(std::max(b.y0 - p.y, p.y - b.y1), 0.f);
                // Skips only while d is a positive, measured distance: the first part is always
                // evaluated, and once p is inside one part the rest are evaluated too. With d = 3
                // and a box 4 away in x and 3 in y, 25 >= 9 and the part is skipped.
                if (bx * bx + by * by >= d * d && d < 1e9f && d > 0) continue;
                d = std::min(d, s.distance(p));
            }
            return d;
        },
        box);
}

Shape intersect(const Shape& a, const Shape& b) {
    if (a.empty() || b.empty()) return Shape();
    return Shape([a, b](V2 p) { return std::max(a.distance(p), b.distance(p)); },
                 boxIntersect(a.bounds(), b.bounds()));
}

Shape subtract(const Shape& a, const Shape& b) {
    if (a.empty()) return Shape();
    if (b.empty()) return a;
    // Negating b swaps its inside and outside, so the maximum keeps points in a but not in b.
    // Removing material cannot enlarge a, so its box still holds.
    return Shape([a, b](V2 p) { return std::max(a.distance(p), -b.distance(p)); }, a.bounds());
}

Shape grow(const Shape& a, float r) {
    if (a.empty()) return a;
    // Lowering the distance by r moves the edge outwards. When shrinking, the old box is kept, as
    // it still encloses the result.
    return Shape([a, r](V2 p) { return a.distance(p) - r; }, a.bounds().grown(std::max(r, 0.f)));
}

Shape outline(const Shape& a, float w) {
    if (a.empty()) return a;
    const float h = w * 0.5f;
    // Half of the band lies inside the edge and half outside: w = 3 reaches 1.5 each way, hence
    // the larger box.
    return Shape([a, h](V2 p) { return std::fabs(a.distance(p)) - h; }, a.bounds().grown(h));
}

Shape moved(const Shape& a, V2 d) {
    if (a.empty()) return a;
    return Shape([a, d](V2 p) { return a.distance(p - d); }, a.bounds().moved(d));
}

Shape rotated(const Shape& a, V2 centre, float deg) {
    if (a.empty()) return a;
    const Box& b = a.bounds();
    Box box;
    // The new box encloses the four turned corners, so it may be looser than the shape itself.
    for (V2 corner : {V2{b.x0, b.y0}, V2{b.x1, b.y0}, V2{b.x0, b.y1}, V2{b.x1, b.y1}}) {
        const V2 q = centre + rotate(corner - centre, deg);
        box = boxUnion(box, {q.x, q.y, q.x, q.y});
    }
    return Shape([a, centre, deg](V2 p) { return a.distance(centre + rotate(p - centre, -deg)); }, box);
}

// k must be positive: it divides the query offset and multiplies the result. With k = 2 a point is
// looked up at half its offset and the distance found is doubled, which keeps it in canvas units.
Shape scaled(const Shape& a, V2 centre, float k) {
    if (a.empty()) return a;
    const Box& b = a.bounds();
    const Box box{centre.x + (b.x0 - centre.x) * k, centre.y + (b.y0 - centre.y) * k,
                  centre.x + (b.x1 - centre.x) * k, centre.y + (b.y1 - centre.y) * k};
    return Shape([a, centre, k](V2 p) { return a.distance(centre + (p - centre) * (1.f / k)) * k; }, box);
}

Shape mirroredX(const Shape& a, float axisX) {
    if (a.empty()) return a;
    const Box& b = a.bounds();
    return Shape(
        [a, axisX](V2 p) {
            return a.distance({2 * axisX - p.x, p.y});
        },
        {2 * axisX - b.x1, b.y0, 2 * axisX - b.x0, b.y1});
}

}  // namespace imagegen
