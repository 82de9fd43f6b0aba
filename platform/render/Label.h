#pragma once
// A text drawn with a TrueType font, aligned inside its box. The text's image
// is made only when the text, font, size, outline or wrap width change; its
// colour is a vertex tint, so recolouring and fading cost nothing. Code points
// the font lacks are drawn with the default font on the same baseline.
#include <memory>
#include <string>

#include "platform/core/Node.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace pf {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    /// font: a font file through the search paths, empty for the default font; size in design units.
    static std::shared_ptr<Label> create(const std::string& text = std::string(),
                                         const std::string& font = std::string(), float size = 24.f);
    /// With a box of dimensions design units (0 × 0 = as big as the text).
    static std::shared_ptr<Label> create(const std::string& text, const std::string& font, float size,
                                         const Size& dimensions, TextHAlignment hAlign = TextHAlignment::LEFT,
                                         TextVAlignment vAlign = TextVAlignment::TOP);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Empty = the default font; a font that cannot be read also draws with the default.
    void setFontFile(const std::string& font);
    const std::string& getFontFile() const { return font_; }
    /// Design units.
    void setFontSize(float size);
    float getFontSize() const { return size_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    /// The box the text is aligned in, design units; a width above 0 also wraps
    /// lines at it. 0 × 0 makes the box follow the text.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(TextVAlignment a) { vAlign_ = a; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// An outline of width design units drawn under the text.
    void enableOutline(const Color4B& color, float width);
    void disableOutline();
    bool isOutlineEnabled() const { return outlineWidth_ > 0.f; }
    /// Design units; 0 without an outline.
    float getOutlineWidth() const { return outlineWidth_; }

    /// The size the text needs at the current font and size, unwrapped (design units).
    Size getTextSize() const;
    /// Where the text's image lands in the label's box, in its own space (design units):
    /// the measure, wrapped at the box width when there is one, placed by the alignment.
    /// It may reach past the box when the text needs more room than the box has.
    Rect getTextRect() const;
    /// How often the text's image has been made (tests of the cache).
    int getRenderCount() const { return renderCount_; }
    /// The text's last made image, white on transparent (tests; null before the first draw).
    const Texture* getImage() const { return fill_.get(); }
    /// The outline's last made image (tests; null without an outline).
    const Texture* getOutlineImage() const { return outline_.get(); }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return !text_.empty(); }

private:
    void updateContentSize();
    void rebuild(float pixelsPerUnit);

    std::string text_;
    std::string font_;
    float size_ = 24.f;
    Color4B textColor_{255, 255, 255, 255};
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B outlineColor_{0, 0, 0, 255};
    float outlineWidth_ = 0.f;

    // What the current images show; any difference means a new image.
    bool dirty_ = true;
    float builtScale_ = 0.f;
    TexturePtr fill_;
    TexturePtr outline_;
    Size fillSize_;     // design units
    Size outlineSize_;  // design units
    float outlineOffset_ = 0.f;
    int renderCount_ = 0;
};

}  // namespace pf
