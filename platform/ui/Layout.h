#pragma once
// A widget container (a panel): optional background colour or image, optional
// clipping of its children (Node::setClippingEnabled: children are then drawn
// and touched only inside it), positioned by its bottom-left corner. When touch is
// enabled it takes every touch inside it and, swallowing, blocks what lies
// beneath: a full-screen one is how a modal layer shuts out the screen.
#include <memory>
#include <string>

#include "platform/render/SpriteFrame.h"
#include "platform/ui/Widget.h"

namespace pf {

class Layout : public Widget {
public:
    static std::shared_ptr<Layout> create() { return make<Layout>(); }
    /// Anchor (0, 0), no background, no clipping, touch off.
    bool init() override;

    /// A solid background in this colour; the alpha channel is ignored (see opacity).
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return bgColor_; }
    /// Opacity of the background only (0-255); the children keep theirs.
    void setBackgroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackgroundColorOpacity() const { return bgOpacity_; }
    void setBackgroundColorEnabled(bool on) { bgColorOn_ = on; }
    bool isBackgroundColorEnabled() const { return bgColorOn_; }
    /// An image (frame name or file) stretched over the panel; empty removes it.
    /// False when the reference names no image.
    bool setBackGroundImage(const std::string& image);

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return bgColorOn_ || bgImage_ != nullptr; }

private:
    Color3B bgColor_ = Color3B::black();
    uint8_t bgOpacity_ = 255;
    bool bgColorOn_ = false;
    SpriteFramePtr bgImage_;
};

/// The same container under the name screens use for it.
using Panel = Layout;

}  // namespace pf
