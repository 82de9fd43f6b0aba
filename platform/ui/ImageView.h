#pragma once
// A widget showing one image stretched over its content size. Without a size
// of its own it takes the image's size.
#include <memory>
#include <string>

#include "platform/render/SpriteFrame.h"
#include "platform/ui/Widget.h"

namespace pf {

class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create() { return make<ImageView>(); }
    /// With an image (frame name or file); an unknown one leaves it empty.
    static std::shared_ptr<ImageView> create(const std::string& image);
    bool init() override;

    /// Shows the image a reference names (a frame name first, then a file).
    /// False, keeping the current image, when it names none.
    bool loadTexture(const std::string& image);
    const std::string& getImageName() const { return imageName_; }
    const SpriteFramePtr& getFrame() const { return frame_; }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return frame_ != nullptr; }

protected:
    Size naturalSize() const override;

private:
    SpriteFramePtr frame_;
    std::string imageName_;
};

}  // namespace pf
