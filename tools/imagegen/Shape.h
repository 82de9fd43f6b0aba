#pragma once
// Shapes as signed distance functions (negative inside, in canvas units) with
// a conservative bounding box. Distances combine with min/max, so compound
// shapes (a heart with a hole, a gear) are filled in one pass without seams.
#include <functional>
#include <memory>
#include <vector>

#include "tools/imagegen/Geometry.h"

namespace imagegen {

class Shape {
public:
    using Fn = std::function<float(V2)>;
    /// The empty shape: nothing is inside, it leaves a union unchanged.
    Shape() = default;
    Shape(Fn fn, Box bounds) : fn_(std::make_shared<const Fn>(std::move(fn))), bounds_(bounds) {}

    /// Signed distance at p; never larger in size than the true distance.
    float distance(V2 p) const { return fn_ ? (*fn_)(p) : 1e9f; }
    const Box& bounds() const { return bounds_; }
    bool empty() const { return !fn_ || bounds_.empty(); }

private:
    std::shared_ptr<const Fn> fn_;
    Box bounds_;
};

// Primitives.
Shape circle(V2 c, float r);
/// Axis-aligned ellipse with radii rx, ry.
Shape ellipse(V2 c, float rx, float ry);
/// Box from its top-left corner and size, corners rounded by r.
Shape roundRect(float x, float y, float w, float h, float r);
/// A thick line from a to b with round ends, half-thickness r.
Shape capsule(V2 a, V2 b, float r);
/// Closed polygon (any winding, may be concave).
Shape polygon(std::vector<V2> pts);
/// Capsules along a polyline.
Shape stroke(const std::vector<V2>& pts, float r);
/// Points on an arc from deg0 to deg1 (screen angles, clockwise positive).
std::vector<V2> arcPoints(V2 c, float radius, float deg0, float deg1, int steps);
/// A stroked arc with round ends.
Shape arc(V2 c, float radius, float halfWidth, float deg0, float deg1);
/// An n-pointed star, one tip pointing at rotDeg (−90 = up), corners rounded by round.
Shape star(V2 c, float rOuter, float rInner, int n, float rotDeg = -90.f, float round = 0.f);
/// A heart whose bounding width is about w, centred on c.
Shape heart(V2 c, float w);

// Combinators.
Shape unite(const Shape& a, const Shape& b);
Shape unite(const std::vector<Shape>& parts);
Shape intersect(const Shape& a, const Shape& b);
/// a without b.
Shape subtract(const Shape& a, const Shape& b);
/// Grows (r > 0) or shrinks the shape; growing rounds its corners.
Shape grow(const Shape& a, float r);
/// The band of width w centred on the outline.
Shape outline(const Shape& a, float w);
Shape moved(const Shape& a, V2 d);
Shape rotated(const Shape& a, V2 centre, float deg);
Shape scaled(const Shape& a, V2 centre, float k);
/// Mirror image across the vertical line x = axisX.
Shape mirroredX(const Shape& a, float axisX);

}  // namespace imagegen
