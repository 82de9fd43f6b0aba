/*
 * Wraps one label as a widget whose size follows its text. Setters pass the change to the label
 * and then refit the widget, so they need a label that init() has already made. Drawing is handed
 * to the same label.
 */
#include "platform/ui/BitmapText.h"

namespace pf {

std::shared_ptr<BitmapText> BitmapText::create(const std::string& text, const std::string& font, float size) {
    auto t = make<BitmapText>();
    if (!t) return nullptr;
    t->setFntFile(font);
    t->setFontSize(size);
    t->setString(text);
    return t;
}

bool BitmapText::init() {
    if (!Widget::init()) return false;
    label_ = Label::create(std::string(), std::string(), 30.f);
    if (!label_) return false;
    label_->setHorizontalAlignment(TextHAlignment::CENTER);
    label_->setVerticalAlignment(TextVAlignment::CENTER);
    adaptSize_ = true;
    adaptSizeToContent();
    return true;
}

void BitmapText::setString(const std::string& text) {
    label_->setString(text);
    adaptSizeToContent();
}

void BitmapText::setFntFile(const std::string& font) {
    label_->setFontFile(font);
    adaptSizeToContent();
}

void BitmapText::setFontSize(float size) {
    label_->setFontSize(size);
    adaptSizeToContent();
}

// The requested box is dropped and the size is taken from the label again.
void BitmapText::setContentSize(const Size& /*size*/) {
    adaptSizeToContent();
}

void BitmapText::draw(Renderer& renderer, const DrawCommand& cmd) {
    // Only the node changes in the copy; the label inherits the widget's transform and state.
    DrawCommand inner = cmd;
    inner.node = label_.get();
    label_->draw(renderer, inner);
}

}  // namespace pf
