#pragma once
// A TrueType text widget. Without a box of its own it is as big as its text;
// with one (setTextAreaSize, or any setContentSize) the text is aligned inside
// it and wraps at its width. getAutoRenderSize() is what the text needs on one
// line, which is how callers fit a font size to the box.
#include <memory>
#include <string>

#include "platform/render/Label.h"
#include "platform/ui/Widget.h"

namespace pf {

class Text : public Widget {
public:
    static std::shared_ptr<Text> create() { return make<Text>(); }
    /// font: a font file through the search paths, empty for the default; size in design units.
    static std::shared_ptr<Text> create(const std::string& text, const std::string& font, float size);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    /// A font file ("Font/DroidSansFallback.ttf"); empty selects the default font.
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return label_->getFontFile(); }
    /// Design units; fractional sizes are kept (fitting to a box produces them).
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    /// Alignment inside the box; centred both ways unless set.
    void setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); }
    TextVAlignment getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }
    /// A fixed box, design units (the same as setContentSize).
    void setTextAreaSize(const Size& size) { setContentSize(size); }
    /// The size the text needs at the current font and size, on one line (design units).
    Size getAutoRenderSize() const { return label_->getTextSize(); }
    /// An outline of width design units around the glyphs.
    void enableOutline(const Color4B& color, float width) { label_->enableOutline(color, width); }
    void disableOutline() { label_->disableOutline(); }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;
    /// The label that draws the text (tests, measuring).
    Label* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return !label_->getString().empty(); }

protected:
    Size naturalSize() const override { return label_->getContentSize(); }

private:
    void textChanged();

    std::shared_ptr<Label> label_;
};

}  // namespace pf
