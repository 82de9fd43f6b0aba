#pragma once
// A solid rectangle of one colour: backgrounds and the dimmers behind dialogs.
// Positioned by its bottom-left corner (anchor (0, 0)).
#include <memory>

#include "platform/core/Node.h"
#include "platform/render/Renderer.h"

namespace pf {

class LayerColor : public Node {
public:
    /// Transparent black over the whole visible area.
    static std::shared_ptr<LayerColor> create();
    /// The colour (alpha becomes the opacity) over the whole visible area.
    static std::shared_ptr<LayerColor> create(const Color4B& color);
    /// The colour over width × height design units.
    static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);

    bool initWithColor(const Color4B& color, float width, float height);
    /// Colour and opacity at once.
    void setColor4B(const Color4B& color);
    void changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
    void changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    void setBlendMode(BlendMode mode) { blend_ = mode; }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return true; }

private:
    BlendMode blend_ = BlendMode::ALPHA;
};

}  // namespace pf
