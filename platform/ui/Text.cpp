#include "platform/ui/Text.h"

namespace pf {

std::shared_ptr<Text> Text::create(const std::string& text, const std::string& font, float size) {
    auto t = make<Text>();
    if (!t) return nullptr;
    t->setFontName(font);
    t->setFontSize(size);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // The label is drawn by the text, not hung below it, so it never shows up
    // among the children that layouts and lookups by name see.
    label_ = Label::create();
    if (!label_) return false;
    label_->setHorizontalAlignment(TextHAlignment::CENTER);
    label_->setVerticalAlignment(TextVAlignment::CENTER);
    adaptSize_ = true;
    textChanged();
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}

void Text::setFontName(const std::string& font) {
    label_->setFontFile(font);
    textChanged();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    textChanged();
}

void Text::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    label_->setDimensions(size);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore) label_->setDimensions(Size());
    Widget::ignoreContentAdaptWithSize(ignore);
    if (!ignore) label_->setDimensions(contentSize_);
}

void Text::textChanged() {
    adaptSizeToContent();
}

void Text::draw(Renderer& renderer, const DrawCommand& cmd) {
    DrawCommand inner = cmd;
    inner.node = label_.get();
    label_->draw(renderer, inner);
}

}  // namespace pf
