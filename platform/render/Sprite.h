#pragma once
// A textured rectangle: the frame's texture stretched over the content size.
#include <memory>
#include <string>

#include "platform/core/Node.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrame.h"

namespace pf {

class Sprite : public Node {
public:
    /// An empty sprite (no texture, draws nothing until given a frame).
    static std::shared_ptr<Sprite> create();
    /// From an image file through the search paths; nullptr when it cannot be loaded.
    static std::shared_ptr<Sprite> create(const std::string& file);
    /// From a frame of a loaded atlas; nullptr for an unknown name.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const SpriteFramePtr& frame);
    static std::shared_ptr<Sprite> createWithTexture(const TexturePtr& texture);

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithSpriteFrameName(const std::string& name);
    /// Takes the frame and its size as the content size; false for a null frame.
    bool initWithSpriteFrame(const SpriteFramePtr& frame);

    /// Shows another frame; the content size becomes the frame's size. A null frame is ignored.
    void setSpriteFrame(const SpriteFramePtr& frame);
    /// By frame name; an unknown name keeps the current frame.
    void setSpriteFrame(const std::string& name);
    /// The whole of an image file (frame name or path, as image references are looked up).
    bool setTexture(const std::string& file);
    void setTexture(const TexturePtr& texture);
    const SpriteFramePtr& getSpriteFrame() const { return frame_; }
    Texture* getTexture() const { return frame_ ? frame_->texture.get() : nullptr; }
    /// Draws only part of the frame's texture: rect in texture pixels, top-left origin.
    /// The content size follows at the frame's pixels per unit.
    void setTextureRect(const Rect& rectPx);
    const Rect& getTextureRect() const { return rect_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendMode(BlendMode mode) { blend_ = mode; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(Renderer& renderer, const DrawCommand& cmd) override;
    bool hasContent() const override { return frame_ && frame_->texture; }

protected:
    template <class T>
    static std::shared_ptr<T> makeFromFile(const std::string& file) {
        auto s = make<T>();
        return s && s->initWithFile(file) ? s : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> makeFromFrameName(const std::string& name) {
        auto s = make<T>();
        return s && s->initWithSpriteFrameName(name) ? s : nullptr;
    }
    template <class T>
    static std::shared_ptr<T> makeFromFrame(const SpriteFramePtr& frame) {
        auto s = make<T>();
        return s && s->initWithSpriteFrame(frame) ? s : nullptr;
    }

    SpriteFramePtr frame_;
    Rect rect_;  // part of the texture drawn, pixels
    bool flipX_ = false;
    bool flipY_ = false;
    BlendMode blend_ = BlendMode::ALPHA;
};

}  // namespace pf
