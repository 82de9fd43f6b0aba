/*
 * Draws a panel's background in up to two layers, a solid colour and then an image, both tinted by
 * the panel's displayed colour.
 */
#include "platform/ui/Layout.h"

#include "platform/ui/detail/FrameDraw.h"

namespace pf {

bool Layout::init() {
    if (!Widget::init()) return false;
    anchor_ = Vec2(0.f, 0.f);
    return true;
}

void Layout::setBackgroundColor(const Color3B& color) {
    bgColor_ = color;
    bgColorOn_ = true;
}

bool Layout::setBackGroundImage(const std::string& image) {
    if (image.empty()) {
        bgImage_.reset();
        return true;
    }
    SpriteFramePtr frame = detail::findImage(image);
    if (!frame) return false;
    bgImage_ = frame;
    return true;
}

void Layout::draw(Renderer& renderer, const DrawCommand& cmd) {
    const Rect box(Vec2(), contentSize_);
    if (box.size.width <= 0.f || box.size.height <= 0.f) return;
    // With bgOpacity_ 128 and a displayed alpha of 128 the fill gets 128 * 128 / 255 = 64. The
    // products are computed as int, so they cannot wrap at 255.
    const Color4B shown = displayedColor(cmd);
    if (bgColorOn_) {
        const Vec2 corners[4] = {cmd.world.apply({0.f, 0.f}), cmd.world.apply({box.size.width, 0.f}),
                                 cmd.world.apply({box.size.width, box.size.height}),
                                 cmd.world.apply({0.f, box.size.height})};
        // The panel's tint and opacity apply on top of the background's own.
        const Color4B c(static_cast<uint8_t>(bgColor_.r * shown.r / 255),
                        static_cast<uint8_t>(bgColor_.g * shown.g / 255),
                        static_cast<uint8_t>(bgColor_.b * shown.b / 255),
                        static_cast<uint8_t>(bgOpacity_ * shown.a / 255));
        renderer.addSolidQuad(corners, c);
    }
    // Drawn after the colour, so the image covers it. It takes the panel's tint and opacity but
    // not bgOpacity_, which belongs to the colour fill.
    if (bgImage_) detail::drawFrame(renderer, cmd.world, *bgImage_, box, shown);
}

}  // namespace pf
