/*
 * Turns shapes into coloured triangles that pile up in one shared pair of vertex and index
 * buffers. The public shape methods come down to addTriangle, addQuad or addFan, which append
 * vertices and index them from the buffer's size before the append. Nothing reaches the renderer
 * until draw, which submits the whole list in one call and leaves it in place for the next draw,
 * until clear. Line width and colour are fixed when a shape is added; the blend mode is read at
 * draw time.
 */
#include "platform/render/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kDotSegments = 24;
constexpr int kCapSegments = 8;
}  // namespace

std::shared_ptr<DrawNode> DrawNode::create(float lineWidth) {
    auto n = make<DrawNode>();
    if (n) n->lineWidth_ = lineWidth;
    return n;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({a, color, {0.5f, 0.5f}});
    vertices_.push_back({b, color, {0.5f, 0.5f}});
    vertices_.push_back({c, color, {0.5f, 0.5f}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Corners must follow the outline in order, since the quad is split along a-c into the triangles
// a, b, c and a, c, d, which share four vertices.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Color4B color) {
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2* p : {&a, &b, &c, &d}) vertices_.push_back({*p, color, {0.5f, 0.5f}});
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void DrawNode::addFan(const Vec2& center, float radius, float fromRad, float toRad, int segments,
                      Color4B color) {
    // The negated test also turns away a NaN radius, and 0 segments would divide by zero below.
    if (segments < 1 || !(radius > 0.f)) return;
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({center, color, {0.5f, 0.5f}});
    // Both end angles get a rim point, so a dot with 24 segments adds 26 vertices and 24
    // triangles. In a full circle the last point repeats the first, which spares the index loop a
    // wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = fromRad + (toRad - fromRad) * static_cast<float>(i) / static_cast<float>(segments);
        vertices_.push_back({center + Vec2::forAngle(a) * radius, color, {0.5f, 0.5f}});
    }
    for (int i = 0; i < segments; ++i) indices_.insert(indices_.end(), {base, base + 1 + i, base + 2 + i});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
    const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
    addQuad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, color.toColor4B());
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    const Vec2 pts[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    const Vec2 d = (to - from).getNormalized();
    // Coinciding ends give no direction to build the width from, so nothing is added.
    if (d == Vec2()) return;
    // Half a width to each side: from (0,0) to (10,0) at width 2, n is (0,1) and the quad fills y
    // from -1 to 1.
    const Vec2 n = Vec2(-d.y, d.x) * (lineWidth_ * 0.5f);
    addQuad(from - n, to - n, to + n, from + n, color.toColor4B());
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.f)) return;
    const Color4B c = color.toColor4B();
    Vec2 d = (to - from).getNormalized();
    if (d == Vec2()) {
        drawDot(from, radius, color);
        return;
    }
    const Vec2 n(-d.y, d.x);
    addQuad(from - n * radius, to - n * radius, to + n * radius, from + n * radius, c);
    // Each cap is a half disc outside the quad: for a line along +x the end cap sweeps -90 to 90
    // degrees and the start cap 90 to 270.
    const float a = d.getAngle();
    addFan(to, radius, a - kPi * 0.5f, a + kPi * 0.5f, kCapSegments, c);
    addFan(from, radius, a + kPi * 0.5f, a + kPi * 1.5f, kCapSegments, c);
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
    addFan(position, radius, 0.f, 2.f * kPi, kDotSegments, color.toColor4B());
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color) {
    addFan(center, radius, 0.f, 2.f * kPi, std::clamp(segments, 3, 360), color.toColor4B());
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    addTriangle(a, b, c, color.toColor4B());
}

void DrawNode::drawSolidPoly(const Vec2* points, int count, const Color4F& color) {
    if (!points || count < 3) return;
    const Color4B c = color.toColor4B();
    // A fan from the first point, which fills the right area only for a convex outline; 5 points
    // give 3 triangles.
    for (int i = 1; i + 1 < count; ++i) addTriangle(points[0], points[i], points[i + 1], c);
}

void DrawNode::drawPoly(const Vec2* points, int count, bool closed, const Color4F& color) {
    if (!points || count < 2) return;
    // Each edge runs half a line width past its ends so the corners are filled.
    auto edge = [&](const Vec2& a, const Vec2& b) {
        const Vec2 d = (b - a).getNormalized() * (lineWidth_ * 0.5f);
        drawLine(a - d, b + d, color);
    };
    for (int i = 0; i + 1 < count; ++i) edge(points[i], points[i + 1]);
    // With two points the closing edge would retrace the first one and blend a translucent colour
    // twice.
    if (closed && count > 2) edge(points[count - 1], points[0]);
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::draw(Renderer& renderer, const DrawCommand& cmd) {
    if (indices_.empty()) return;
    renderer.addTriangles(nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                          static_cast<int>(indices_.size()), cmd.world, displayedColor(cmd), blend_);
}

Rect DrawNode::getDrawnBounds() const {
    if (vertices_.empty()) return Rect();
    float x0 = vertices_[0].pos.x, x1 = x0, y0 = vertices_[0].pos.y, y1 = y0;
    for (const Vertex& v : vertices_) {
        x0 = std::min(x0, v.pos.x), x1 = std::max(x1, v.pos.x);
        y0 = std::min(y0, v.pos.y), y1 = std::max(y1, v.pos.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace pf
