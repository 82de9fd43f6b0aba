#pragma once
// A short text at a fixed size: counters, prices, level numbers. Drawn from a
// TrueType font at the size the layout gives; always as big as its text.
#include <memory>
#include <string>

#include "platform/render/Label.h"
#include "platform/ui/Widget.h"

namespace pf {

class BitmapText : public Widget {
public:
    static std::shared_ptr<BitmapText> create() { return make<BitmapText>(); }
    /// font: a font file, empty for the default; size in design units.
    static std::shared_ptr<BitmapText> create(const std::string& text, const std::string& font, float size);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    /// The font file the glyphs come from; empty selects the default font.
    void setFntFile(const std::string& font);
    const std::string& getFntFile() const { return label_->getFontFile(); }
    /// Design units.
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void enableOutline(const Color4B& color, float width) { label_->enableOutline(color, width); }

    /// The text keeps its own size; a box given here is ignored.
    void setContentSize(const Size& size) override;

    /// The label that draws the text (tests, measuring).
    Label* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return !label_->getString().empty(); }

protected:
    Size naturalSize() const override { return label_->getContentSize(); }

private:
    std::shared_ptr<Label> label_;
};

}  // namespace pf
