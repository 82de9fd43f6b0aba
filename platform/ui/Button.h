#pragma once
// A pressable image with an optional title. Three images: normal, pressed and
// disabled, each a sprite frame name or an image file (frame names are tried
// first). Without a pressed image a pressed button is drawn slightly smaller
// and darker; without a disabled image a disabled one is drawn greyed.
#include <memory>
#include <string>

#include "platform/render/Label.h"
#include "platform/render/SpriteFrame.h"
#include "platform/ui/Widget.h"

namespace pf {

class Button : public Widget {
public:
    static std::shared_ptr<Button> create() { return make<Button>(); }
    /// Images by reference; empty pressed or disabled references leave those unset.
    static std::shared_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = std::string(),
                                          const std::string& disabled = std::string());
    /// Touch enabled, as buttons are meant to be pressed.
    bool init() override;

    /// Sets all three images; an empty pressed or disabled reference clears that image.
    /// False when a non-empty reference names no image (the others are still set).
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    bool loadTextureNormal(const std::string& image);
    bool loadTexturePressed(const std::string& image);
    bool loadTextureDisabled(const std::string& image);
    const SpriteFramePtr& getNormalFrame() const { return normal_; }
    const SpriteFramePtr& getPressedFrame() const { return pressed_; }
    const SpriteFramePtr& getDisabledFrame() const { return disabled_; }

    /// The title, centred on the button.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontName(const std::string& font);
    /// Design units.
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    Label* getTitleLabel() const { return title_.get(); }

    /// The image drawn now: disabled when not bright, pressed while highlighted.
    const SpriteFrame* currentFrame() const;

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return normal_ != nullptr || title_ != nullptr; }

protected:
    Size naturalSize() const override { return normal_ ? normal_->originalSize : Size(); }

private:
    Label& title();

    SpriteFramePtr normal_, pressed_, disabled_;
    std::shared_ptr<Label> title_;  // made on first use; drawn by the button
};

}  // namespace pf
