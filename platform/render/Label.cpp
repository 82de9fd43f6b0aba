/*
 * Draws a text as a fill texture and, if asked for, an outline texture beneath it, aligned within
 * the label's content box. Setters store their value and set dirty_ where the images would change;
 * the textures are made later, by the first draw() that finds dirty_ set or the renderer's scale
 * changed. Colours are applied as tints while drawing, so a new colour needs no new texture.
 * Measuring does not depend on the textures, so sizes can be asked for before anything is drawn.
 */
#include "platform/render/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Fonts.h"
#include "platform/render/detail/FontRuns.h"

namespace pf {

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    return create(text, font, size, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font, float size,
                                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto l = make<Label>();
    if (!l) return nullptr;
    l->text_ = text;
    l->font_ = font;
    l->size_ = size > 0.f ? size : 1.f;
    l->dimensions_ = dimensions;
    l->hAlign_ = hAlign;
    l->vAlign_ = vAlign;
    // The fields were set directly, not through the setters, so the content size has to be worked
    // out here.
    l->updateContentSize();
    return l;
}

bool Label::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    dirty_ = true;
    updateContentSize();
}

void Label::setFontFile(const std::string& font) {
    if (font == font_) return;
    font_ = font;
    dirty_ = true;
    updateContentSize();
}

void Label::setFontSize(float size) {
    // Written as a negation so that NaN, for which every comparison is false, also becomes 1.
    // rebuild() divides by a factor derived from this size, so it must not be zero.
    if (!(size > 0.f) || !std::isfinite(size)) size = 1.f;
    if (size == size_) return;
    size_ = size;
    dirty_ = true;
    updateContentSize();
}

void Label::setDimensions(const Size& dimensions) {
    if (dimensions == dimensions_) return;
    // A new height alone keeps the texture: draw() works out the image's place in the box each
    // time.
    if (dimensions.width != dimensions_.width) dirty_ = true;  // the wrap width changed
    dimensions_ = dimensions;
    updateContentSize();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    // A single unwrapped line keeps its texture, as draw() shifts the whole image.
    if (a == hAlign_) return;
    hAlign_ = a;
    // Lines inside a several-line image are aligned when it is made.
    if (text_.find('\n') != std::string::npos || dimensions_.width > 0.f) dirty_ = true;
}

void Label::enableOutline(const Color4B& color, float width) {
    // No dirty_ for the colour, which draw() applies as a tint.
    outlineColor_ = color;
    if (width != outlineWidth_) dirty_ = true;
    outlineWidth_ = std::max(0.f, width);
}

void Label::disableOutline() {
    if (outlineWidth_ > 0.f) dirty_ = true;
    outlineWidth_ = 0.f;
}

Size Label::getTextSize() const {
    return measureText(font_, size_, text_);
}

namespace {

// The corner where an image of size `image` sits in a box of size `box`.
Vec2 alignedOrigin(const Size& box, const Size& image, TextHAlignment h, TextVAlignment v) {
    // y grows upwards and 0 is the bottom: an image 30 high in a box of 100 sits at 70 for TOP, 35
    // for CENTER and 0 otherwise. An image larger than its box gets a negative origin and sticks
    // out, on both sides when centred.
    float x = 0.f, y = 0.f;
    if (h == TextHAlignment::CENTER)
        x = (box.width - image.width) * 0.5f;
    else if (h == TextHAlignment::RIGHT)
        x = box.width - image.width;
    if (v == TextVAlignment::TOP)
        y = box.height - image.height;
    else if (v == TextVAlignment::CENTER)
        y = (box.height - image.height) * 0.5f;
    return Vec2(x, y);
}

}  // namespace

Rect Label::getTextRect() const {
    if (text_.empty()) return Rect();
    const Size size =
        dimensions_.width > 0.f ? measureText(font_, size_, text_, dimensions_.width) : getTextSize();
    const Vec2 at = alignedOrigin(contentSize_, size, hAlign_, vAlign_);
    return Rect(at.x, at.y, size.width, size.height);
}

// A side of 0 in dimensions_ means that the text decides it; with both sides given nothing needs
// measuring. The outline is not counted, so it may reach beyond the content box.
void Label::updateContentSize() {
    if (dimensions_.width > 0.f && dimensions_.height > 0.f) {
        setContentSize(dimensions_);
        return;
    }
    const Size t = getTextSize();
    setContentSize(Size(dimensions_.width > 0.f ? dimensions_.width : t.width,
                        dimensions_.height > 0.f ? dimensions_.height : t.height));
}

void Label::rebuild(float pixelsPerUnit) {
    // Cleared before the early returns below, so a label without a usable font is not rebuilt on
    // each frame but waits for a change of its values or of the scale.
    dirty_ = false;
    builtScale_ = pixelsPerUnit;
    fill_.reset();
    outline_.reset();
    fillSize_ = outlineSize_ = Size();
    if (text_.empty()) return;
    std::string text = text_;
    // Leaves "\n" as the line break, so "a\r\nb" is rendered as "a\nb".
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());

    const int px = Fonts::pixelSizeFor(size_, pixelsPerUnit);
    // Turns texture pixels back into the label's units. With size_ 20 and px 40 it is 0.5, and an
    // image 300 pixels wide covers 150 units. Taken from px, not from pixelsPerUnit, because px is
    // a whole number.
    const float toDesign = size_ / static_cast<float>(px);
    const int wrapPx = dimensions_.width > 0.f ? wrapPixelsFor(dimensions_.width, size_, pixelsPerUnit) : 0;
    const int align = hAlign_ == TextHAlignment::CENTER  ? TTF_WRAPPED_ALIGN_CENTER
                      : hAlign_ == TextHAlignment::RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_LEFT;
    const SDL_Color white{255, 255, 255, 255};
    Fonts& fonts = Fonts::getInstance();
    const detail::FontPair plain{fonts.get(font_, px), fonts.getFallback(font_, px)};
    if (!plain.own) return;
    const bool outlined = outlineWidth_ > 0.f;
    // Wrapped and outlined texts are laid out once by the runs code, so the outline
    // has the fill's line breaks and the measure (measureText with a wrap width)
    // is the image's size. An unwrapped plain text its font covers is drawn by
    // SDL_ttf in one go, as it always was.
    if (wrapPx > 0 || outlined || detail::needsFallback(plain, text)) {
        fill_ = Texture::adoptSurface(detail::renderRuns(plain, plain, 0, text, wrapPx, align), text_);
    } else {
        // SDL_ttf keeps the alignment in the font, not in the render call, so it is set before
        // each rendering.
        TTF_SetFontWrappedAlign(plain.own, align);
        // A wrap length of 0 breaks lines at newlines only.
        fill_ =
            Texture::adoptSurface(TTF_RenderUTF8_Blended_Wrapped(plain.own, text.c_str(), white, 0), text_);
    }
    // Counts attempts, including those that yield no texture; empty texts and missing fonts have
    // returned earlier.
    ++renderCount_;
    if (!fill_) return;
    fillSize_ = Size(fill_->getPixelsWide() * toDesign, fill_->getPixelsHigh() * toDesign);
    if (outlined) {
        // At least one pixel, so a thin outline does not round away: width 0.2 at toDesign 0.5 is
        // 0.4 pixels and becomes 1, while width 3 becomes 6.
        const int outlinePx = std::max(1, static_cast<int>(std::lround(outlineWidth_ / toDesign)));
        const detail::FontPair ringed{fonts.get(font_, px, outlinePx),
                                      fonts.getFallback(font_, px, outlinePx)};
        outline_ =
            Texture::adoptSurface(detail::renderRuns(plain, ringed, outlinePx, text, wrapPx, align), text_);
        if (outline_) {
            outlineSize_ = Size(outline_->getPixelsWide() * toDesign, outline_->getPixelsHigh() * toDesign);
            // From the rounded pixel width, not outlineWidth_, so that the shift in draw() matches
            // the border actually rendered.
            outlineOffset_ = static_cast<float>(outlinePx) * toDesign;
        }
    }
}

void Label::draw(Renderer& renderer, const DrawCommand& cmd) {
    if (text_.empty()) return;
    // An exact comparison is enough, as builtScale_ is a copy of the scale last built for.
    if (dirty_ || renderer.getScale() != builtScale_) rebuild(renderer.getScale());
    if (!fill_) return;
    // Placed by the fill's size, so switching the outline on does not move the text.
    const Vec2 at = alignedOrigin(contentSize_, fillSize_, hAlign_, vAlign_);
    const float x = at.x, y = at.y;

    const Color4B node = displayedColor(cmd);
    auto tinted = [&](const Color4B& c) {
        // Multiplied before dividing: 128 and 128 give 64, and 255 leaves the other value as it
        // is.
        return Color4B(static_cast<uint8_t>(c.r * node.r / 255), static_cast<uint8_t>(c.g * node.g / 255),
                       static_cast<uint8_t>(c.b * node.b / 255), static_cast<uint8_t>(c.a * node.a / 255));
    };
    auto quad = [&](Texture* tex, float x0, float y0, const Size& s, const Color4B& color) {
        // Each corner is transformed by itself, starting at the lower left, so a rotated or skewed
        // label keeps its shape.
        const Vec2 corners[4] = {cmd.world.apply({x0, y0}), cmd.world.apply({x0 + s.width, y0}),
                                 cmd.world.apply({x0 + s.width, y0 + s.height}),
                                 cmd.world.apply({x0, y0 + s.height})};
        const Rect src(0.f, 0.f, static_cast<float>(tex->getPixelsWide()),
                       static_cast<float>(tex->getPixelsHigh()));
        renderer.addQuad(tex, src, corners, color, BlendMode::ALPHA);
    };
    // The outline goes first, so that the fill covers its inner part.
    if (outline_)
        quad(outline_.get(), x - outlineOffset_, y - outlineOffset_, outlineSize_, tinted(outlineColor_));
    quad(fill_.get(), x, y, fillSize_, tinted(textColor_));
}

}  // namespace pf
