#pragma once
// Solid shapes built up in the node's own space and drawn until clear():
// rectangles, lines, segments, dots and polygons.
#include <memory>
#include <vector>

#include "platform/core/Node.h"
#include "platform/render/Color4F.h"
#include "platform/render/Renderer.h"

namespace pf {

class DrawNode : public Node {
public:
    /// lineWidth in design units, used by drawLine, drawRect and drawPoly.
    static std::shared_ptr<DrawNode> create(float lineWidth = 1.f);

    /// Filled axis-aligned rectangle between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// Outline of a rectangle, line width thick.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// A line of the current line width (square ends).
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// A thick line with round ends; radius is half its thickness.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, int segments, const Color4F& color);
    void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    /// A filled convex polygon.
    void drawSolidPoly(const Vec2* points, int count, const Color4F& color);
    /// The outline of a polygon, closed or open.
    void drawPoly(const Vec2* points, int count, bool closed, const Color4F& color);
    /// Forgets every shape (the buffers keep their room).
    void clear();

    void setLineWidth(float width) { lineWidth_ = width; }
    float getLineWidth() const { return lineWidth_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    /// Triangles held now (tests).
    int getTriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    /// The box round every shape held now, in the node's own space; empty without shapes.
    Rect getDrawnBounds() const;

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return !indices_.empty(); }

private:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Color4B color);
    void addFan(const Vec2& center, float radius, float fromRad, float toRad, int segments, Color4B color);

    float lineWidth_ = 1.f;
    BlendMode blend_ = BlendMode::ALPHA;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace pf
