#pragma once
// Shows part of a sprite: a pie that sweeps clockwise from 12 o'clock (radial),
// or a bar that grows from a midpoint. Countdown rings and bars use it.
#include <memory>

#include "platform/core/Node.h"
#include "platform/render/Sprite.h"

namespace pf {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    /// Shows sprite's frame, flip and colour; nullptr without a sprite.
    static std::shared_ptr<ProgressTimer> create(const std::shared_ptr<Sprite>& sprite);

    void setSprite(const std::shared_ptr<Sprite>& sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Percent shown, clamped to 0-100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    /// Radial: sweep counter-clockwise instead of clockwise.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    /// Bar: the point (fractions of the size) the bar grows from.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    /// Bar: how much each axis grows with the percentage, 0-1 per axis
    /// ((1, 0) is a horizontal bar).
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barRate_; }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return sprite_ && sprite_->getTexture() && percent_ > 0.f; }

private:
    int buildRadial();
    int buildBar();

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percent_ = 0.f;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barRate_{1.f, 1.f};
    // Outline in fractions of the content rectangle; a fan from point 0 (radial)
    // or a quad (bar). At most the centre, 12 o'clock, four corners and the end.
    Vec2 shape_[8];
    int shapeCount_ = 0;
};

}  // namespace pf
