/*
 * Resolves an image reference to a sprite frame, lets the widget adapt its size to it, and
 * stretches that frame over the content size on each draw.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/detail/FrameDraw.h"

namespace pf {

std::shared_ptr<ImageView> ImageView::create(const std::string& image) {
    auto view = make<ImageView>();
    if (view) view->loadTexture(image);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    adaptSize_ = true;
    return true;
}

bool ImageView::loadTexture(const std::string& image) {
    // The result waits in a local, so a failed lookup leaves frame_ and imageName_ a matching
    // pair.
    SpriteFramePtr frame = detail::findImage(image);
    if (!frame) return false;
    frame_ = frame;
    imageName_ = image;
    adaptSizeToContent();
    return true;
}

Size ImageView::naturalSize() const {
    return frame_ ? frame_->originalSize : Size();
}

void ImageView::draw(Renderer& renderer, const DrawCommand& cmd) {
    if (!frame_) return;
    detail::drawFrame(renderer, cmd.world, *frame_, Rect(Vec2(), contentSize_), displayedColor(cmd));
}

}  // namespace pf
