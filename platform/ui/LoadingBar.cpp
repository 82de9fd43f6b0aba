/*
 * Draws one image as a progress bar, cropped to the percent set, and keeps the widget as big as
 * the whole image until a size is set by hand.
 */
#include "platform/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/detail/FrameDraw.h"

namespace pf {

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& image, float percent) {
    auto bar = make<LoadingBar>();
    if (!bar) return nullptr;
    // A missing image does not fail the creation: the bar draws nothing until a later loadTexture
    // succeeds.
    bar->loadTexture(image);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    adaptSize_ = true;
    return true;
}

bool LoadingBar::loadTexture(const std::string& image) {
    SpriteFramePtr frame = detail::findImage(image);
    if (!frame) return false;
    frame_ = frame;
    adaptSizeToContent();
    return true;
}

void LoadingBar::setPercent(float percent) {
    // std::clamp would let NaN through, as comparisons with it are false.
    if (std::isnan(percent)) percent = 0.f;
    percent_ = std::clamp(percent, 0.f, 100.f);
}

Size LoadingBar::naturalSize() const {
    return frame_ ? frame_->originalSize : Size();
}

void LoadingBar::draw(Renderer& renderer, const DrawCommand& cmd) {
    if (!frame_) return;
    const float f = percent_ / 100.f;
    const float w = contentSize_.width, h = contentSize_.height;
    // The image is cropped, not squeezed: the shown part keeps its look.
    const bool left = direction_ == Direction::LEFT;
    // RIGHT at 25 % of a 200 wide bar fills x 150 to 200 with the image's last quarter, 0.75 to 1.
    const Rect dst(left ? 0.f : w * (1.f - f), 0.f, w * f, h);
    const Rect part(left ? 0.f : 1.f - f, 0.f, f, 1.f);
    detail::drawFrame(renderer, cmd.world, *frame_, dst, part, displayedColor(cmd));
}

}  // namespace pf
