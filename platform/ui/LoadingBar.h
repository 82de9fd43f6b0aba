#pragma once
// A bar that shows percent 0-100 of its image, cropped from one side: the
// time bar of a round, progress of a download.
#include <memory>
#include <string>

#include "platform/render/SpriteFrame.h"
#include "platform/ui/Widget.h"

namespace pf {

class LoadingBar : public Widget {
public:
    /// LEFT grows from the left edge, RIGHT from the right edge.
    enum class Direction { LEFT, RIGHT };

    static std::shared_ptr<LoadingBar> create() { return make<LoadingBar>(); }
    /// With an image (frame name or file) and a percent.
    static std::shared_ptr<LoadingBar> create(const std::string& image, float percent = 0.f);
    bool init() override;

    /// False, keeping the current image, when the reference names no image.
    bool loadTexture(const std::string& image);
    /// Percent shown, clamped to 0-100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return frame_ != nullptr && percent_ > 0.f; }

protected:
    Size naturalSize() const override;

private:
    SpriteFramePtr frame_;
    float percent_ = 0.f;
    Direction direction_ = Direction::LEFT;
};

}  // namespace pf
