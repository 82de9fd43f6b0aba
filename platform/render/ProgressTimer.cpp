/*
 * Draws a chosen percentage of a sprite's image as a pie or a bar. At draw time the percentage
 * becomes an outline in fractions of the content rectangle, held in shape_, and the same fractions
 * then give both vertex positions and texture coordinates, so the image is cut off rather than
 * squeezed. The sprite supplies texture, flips, colour, opacity and blending, while this node
 * supplies size and transform.
 */
#include "platform/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
constexpr float kTwoPi = 6.28318530717959f;
}

std::shared_ptr<ProgressTimer> ProgressTimer::create(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite) return nullptr;
    auto t = make<ProgressTimer>();
    if (!t) return nullptr;
    t->anchor_ = Vec2(0.5f, 0.5f);
    t->setSprite(sprite);
    return t;
}

void ProgressTimer::setSprite(const std::shared_ptr<Sprite>& sprite) {
    sprite_ = sprite;
    // The size is copied here, so a later change to the sprite's size needs another setSprite
    // call.
    if (sprite_) setContentSize(sprite_->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    // Clamping would let NaN through, so non-finite input becomes 0; that includes positive
    // infinity.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.f, 1.f), std::clamp(midpoint.y, 0.f, 1.f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barRate_ = Vec2(std::clamp(rate.x, 0.f, 1.f), std::clamp(rate.y, 0.f, 1.f));
}

// Writes the centre, 12 o'clock, each corner already passed and the end of the sweep. At 25% the
// sweep is 90 degrees: only the corner at 45 is passed, and the ray ends at (1, 0.5), giving four
// points.
int ProgressTimer::buildRadial() {
    // Worked out clockwise in the unit square; the reverse sweep is its mirror image.
    const float sweep = percent_ / 100.f * kTwoPi;
    const Vec2 c(0.5f, 0.5f);
    int n = 0;
    shape_[n++] = c;
    shape_[n++] = Vec2(0.5f, 1.f);
    const Vec2 corners[4] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
    for (int i = 0; i < 4; ++i) {
        const float cornerAngle = kTwoPi * (0.125f + 0.25f * static_cast<float>(i));
        // Strictly less, because at exactly a corner's angle the end point lands there itself.
        if (cornerAngle < sweep) shape_[n++] = corners[i];
    }
    // Where the ray at the sweep angle leaves the square.
    const Vec2 d(std::sin(sweep), std::cos(sweep));
    // Distance along the ray to the nearest vertical side; a ray almost parallel to it gets a huge
    // value so the other axis wins the minimum.
    const float tx = std::fabs(d.x) > 1e-6f ? 0.5f / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? 0.5f / std::fabs(d.y) : 1e9f;
    shape_[n++] = c + d * std::min(tx, ty);
    if (reverse_)
        for (int i = 0; i < n; ++i) shape_[i].x = 1.f - shape_[i].x;
    return n;
}

// With midpoint (0.5, 0.5), rate (1, 0) and 40%, x has f = 0.4 and spans 0.3 to 0.7, while y has f
// = 1 and stays full.
int ProgressTimer::buildBar() {
    const float alpha = percent_ / 100.f;
    float lo[2], hi[2];
    const float mid[2] = {midpoint_.x, midpoint_.y};
    const float rate[2] = {barRate_.x, barRate_.y};
    for (int axis = 0; axis < 2; ++axis) {
        // The shown fraction of this axis shrinks towards the midpoint.
        const float f = 1.f - rate[axis] * (1.f - alpha);
        lo[axis] = mid[axis] * (1.f - f);
        hi[axis] = lo[axis] + f;
    }
    shape_[0] = Vec2(lo[0], lo[1]);
    shape_[1] = Vec2(hi[0], lo[1]);
    shape_[2] = Vec2(hi[0], hi[1]);
    shape_[3] = Vec2(lo[0], hi[1]);
    return 4;
}

void ProgressTimer::draw(Renderer& renderer, const DrawCommand& cmd) {
    Texture* tex = sprite_ ? sprite_->getTexture() : nullptr;
    if (!tex || percent_ <= 0.f) return;
    shapeCount_ = type_ == Type::RADIAL ? buildRadial() : buildBar();

    const Rect& r = sprite_->getTextureRect();
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    float u0 = r.getMinX() / tw, u1 = r.getMaxX() / tw;
    float vBottom = r.getMaxY() / th, vTop = r.getMinY() / th;
    if (sprite_->isFlippedX()) std::swap(u0, u1);
    if (sprite_->isFlippedY()) std::swap(vTop, vBottom);

    // The sprite is not drawn itself, so its colour and opacity are multiplied in here: 200 by 51
    // gives 40.
    Color4B tint = displayedColor(cmd);
    const Color3B& sc = sprite_->getColor();
    tint.r = static_cast<uint8_t>(tint.r * sc.r / 255);
    tint.g = static_cast<uint8_t>(tint.g * sc.g / 255);
    tint.b = static_cast<uint8_t>(tint.b * sc.b / 255);
    tint.a = static_cast<uint8_t>(tint.a * sprite_->getOpacity() / 255);

    Vertex v[8];
    const float w = contentSize_.width, h = contentSize_.height;
    for (int i = 0; i < shapeCount_; ++i) {
        const Vec2& s = shape_[i];
        // Shape y points up but texture rows run down, hence v starts at vBottom. Vertices stay
        // white so the tint applies once.
        v[i] = Vertex{Vec2(s.x * w, s.y * h), Color4B(255, 255, 255, 255),
                      Vec2(u0 + (u1 - u0) * s.x, vBottom + (vTop - vBottom) * s.y)};
    }
    int idx[18];
    int m = 0;
    if (type_ == Type::RADIAL) {
        // A fan of n points makes n - 2 triangles; the largest outline, 7 points, needs 15 indices
        // and fits idx.
        for (int i = 1; i + 1 < shapeCount_; ++i) {
            idx[m++] = 0;
            idx[m++] = i;
            idx[m++] = i + 1;
        }
    } else {
        const int q[6] = {0, 1, 2, 0, 2, 3};
        for (int i : q) idx[m++] = i;
    }
    renderer.addTriangles(tex, v, shapeCount_, idx, m, cmd.world, tint, sprite_->getBlendMode());
}

}  // namespace pf
