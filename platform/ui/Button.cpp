/*
 * Draws a button from up to three images and an optional title made on first use. Loading fills
 * the image slots, and the normal image alone refits the size. On each draw the bright and
 * highlighted flags pick the image; a state without its own image is shown by shading, and a press
 * also by shrinking. The title follows the same transform and colour.
 */
#include "platform/ui/Button.h"

#include "platform/ui/detail/FrameDraw.h"

namespace pf {
namespace {

constexpr float kPressedScale = 0.94f;  // of the button, about its centre
constexpr uint8_t kPressedShade = 210;  // colour multiplier when pressed without an image
constexpr uint8_t kDisabledShade = 140;

// The products are computed as int, so they cannot overflow a byte: 200 shaded by 210 gives 42000
// / 255 = 164. Alpha is kept.
Color4B shade(Color4B c, uint8_t by) {
    return Color4B(static_cast<uint8_t>(c.r * by / 255), static_cast<uint8_t>(c.g * by / 255),
                   static_cast<uint8_t>(c.b * by / 255), c.a);
}

// getTitleText() returns a reference, so the empty result must outlive the call.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

}  // namespace

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = make<Button>();
    if (b) b->loadTextures(normal, pressed, disabled);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    adaptSize_ = true;
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    bool ok = loadTextureNormal(normal);
    // The load stands left of && so that it still runs after an earlier one failed.
    ok = loadTexturePressed(pressed) && ok;
    ok = loadTextureDisabled(disabled) && ok;
    return ok;
}

bool Button::loadTextureNormal(const std::string& image) {
    // An empty or unknown name keeps the current normal image and size; only the unknown one
    // returns false.
    if (image.empty()) return true;
    SpriteFramePtr frame = detail::findImage(image);
    if (!frame) return false;
    normal_ = frame;
    adaptSizeToContent();
    return true;
}

bool Button::loadTexturePressed(const std::string& image) {
    // Assigned before the check, so an unknown name also drops the previous pressed image.
    pressed_ = detail::findImage(image);
    return image.empty() || pressed_ != nullptr;
}

bool Button::loadTextureDisabled(const std::string& image) {
    disabled_ = detail::findImage(image);
    return image.empty() || disabled_ != nullptr;
}

Label& Button::title() {
    if (!title_) {
        title_ = Label::create(std::string(), std::string(), 28.f);
        title_->setHorizontalAlignment(TextHAlignment::CENTER);
        title_->setVerticalAlignment(TextVAlignment::CENTER);
    }
    return *title_;
}

void Button::setTitleText(const std::string& text) {
    title().setString(text);
}
const std::string& Button::getTitleText() const {
    return title_ ? title_->getString() : emptyString();
}
void Button::setTitleFontName(const std::string& font) {
    title().setFontFile(font);
}
void Button::setTitleFontSize(float size) {
    title().setFontSize(size);
}
float Button::getTitleFontSize() const {
    return title_ ? title_->getFontSize() : 28.f;
}
void Button::setTitleColor(const Color3B& color) {
    title().setTextColor(Color4B(color, 255));
}

const SpriteFrame* Button::currentFrame() const {
    // Disabled wins over pressed. The result is null when no normal image was loaded either.
    if (!isBright() && disabled_) return disabled_.get();
    if (isHighlighted() && pressed_) return pressed_.get();
    return normal_.get();
}

void Button::draw(Renderer& renderer, const DrawCommand& cmd) {
    Color4B color = displayedColor(cmd);
    Transform world = cmd.world;
    if (!isBright()) {
        if (!disabled_) color = shade(color, kDisabledShade);
    } else if (isHighlighted() && !pressed_) {
        // No pressed image: shrink about the centre and darken, so a press still shows.
        const float cx = contentSize_.width * 0.5f, cy = contentSize_.height * 0.5f;
        Transform s;
        s.a = s.d = kPressedScale;
        // Keeps the centre in place: at width 100 the shift is 3, and 50 * 0.94 + 3 = 50.
        s.tx = cx * (1.f - kPressedScale);
        s.ty = cy * (1.f - kPressedScale);
        world = world * s;
        color = shade(color, kPressedShade);
    }
    if (const SpriteFrame* frame = currentFrame())
        detail::drawFrame(renderer, world, *frame, Rect(Vec2(), contentSize_), color);
    if (title_ && !title_->getString().empty()) {
        // The title is centred on the button whatever its own size.
        const Size t = title_->getContentSize();
        Transform at;
        // Negative for a title wider than the button, which then overhangs equally: (100 - 140) /
        // 2 = -20.
        at.tx = (contentSize_.width - t.width) * 0.5f;
        at.ty = (contentSize_.height - t.height) * 0.5f;
        DrawCommand inner = cmd;
        inner.node = title_.get();
        inner.world = world * at;
        // Carries the shade to the title; alpha is not passed on here.
        inner.state.color = Color3B(color.r, color.g, color.b);
        title_->draw(renderer, inner);
    }
}

}  // namespace pf
