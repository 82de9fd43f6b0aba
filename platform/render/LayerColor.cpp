#include "platform/render/LayerColor.h"

#include "platform/core/Director.h"

namespace pf {

std::shared_ptr<LayerColor> LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color) {
    const Size& visible = Director::getInstance().getVisibleSize();
    return create(color, visible.width, visible.height);
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = make<LayerColor>();
    if (!layer || !layer->initWithColor(color, width, height)) return nullptr;
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    anchor_ = Vec2(0.f, 0.f);
    // The colour is what the layer paints, not a tint for what hangs on it
    // (a transparent layer used as a container must not hide its children).
    cascadeOpacity_ = false;
    cascadeColor_ = false;
    setContentSize(Size(width, height));
    setColor4B(color);
    return true;
}

void LayerColor::setColor4B(const Color4B& color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const DrawCommand& cmd) {
    const float w = contentSize_.width, h = contentSize_.height;
    if (w <= 0.f || h <= 0.f) return;
    const Vec2 corners[4] = {cmd.world.apply({0.f, 0.f}), cmd.world.apply({w, 0.f}), cmd.world.apply({w, h}),
                             cmd.world.apply({0.f, h})};
    renderer.addSolidQuad(corners, displayedColor(cmd), blend_);
}

}  // namespace pf
