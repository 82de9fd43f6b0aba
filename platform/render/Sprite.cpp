/*
 * Turns images into textured quads. The static creators make an object, run the matching init
 * method and give nullptr when that fails. Files, frame names and textures all end up as a sprite
 * frame passed to setSpriteFrame, which sets the frame, its pixel rectangle and the content size
 * together, and draw later works from those three.
 */
#include "platform/render/Sprite.h"

#include "platform/render/SpriteFrameCache.h"
#include "platform/render/TextureCache.h"

namespace pf {

std::shared_ptr<Sprite> Sprite::create() {
    return make<Sprite>();
}
std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    return makeFromFile<Sprite>(file);
}
std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    return makeFromFrameName<Sprite>(name);
}
std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
    return makeFromFrame<Sprite>(frame);
}
std::shared_ptr<Sprite> Sprite::createWithTexture(const TexturePtr& texture) {
    return makeFromFrame<Sprite>(SpriteFrame::createWithTexture(texture));
}

bool Sprite::init() {
    anchor_ = Vec2(0.5f, 0.5f);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    return initWithSpriteFrame(TextureCache::getInstance().addImageFrame(file));
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// Checks the frame itself because setSpriteFrame ignores a bad one silently, while the creators
// need a false result.
bool Sprite::initWithSpriteFrame(const SpriteFramePtr& frame) {
    if (!frame || !frame->texture) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
    if (!frame || !frame->texture) return;
    frame_ = frame;
    rect_ = frame->rect;
    setContentSize(frame->originalSize);
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

bool Sprite::setTexture(const std::string& file) {
    SpriteFramePtr f = SpriteFrameCache::getInstance().findImage(file);
    if (!f) return false;
    setSpriteFrame(f);
    return true;
}

// A null texture yields a null frame, so this call cannot clear the sprite.
void Sprite::setTexture(const TexturePtr& texture) {
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

void Sprite::setTextureRect(const Rect& rectPx) {
    if (!frame_) return;
    rect_ = rectPx;
    // Keep the frame's pixels per unit so a part of a 2x sheet stays at the right size.
    const float ppu =
        frame_->originalSize.width > 0.f ? frame_->rect.size.width / frame_->originalSize.width : 1.f;
    // With a frame 200 pixels wide and 100 units in size, ppu is 2, so a 50x30 pixel part becomes
    // 25x15 units. The width ratio serves both axes.
    setContentSize(Size(rectPx.size.width / ppu, rectPx.size.height / ppu));
}

void Sprite::draw(Renderer& renderer, const DrawCommand& cmd) {
    Texture* tex = getTexture();
    if (!tex) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const Vec2 corners[4] = {cmd.world.apply({0.f, 0.f}), cmd.world.apply({w, 0.f}), cmd.world.apply({w, h}),
                             cmd.world.apply({0.f, h})};
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    // Pixels become fractions of the texture: 64 to 128 on a 256 pixel wide texture gives 0.25 to
    // 0.5.
    float u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
    float vTop = rect_.getMinY() / th, vBottom = rect_.getMaxY() / th;
    // Swapping texture coordinates mirrors the image while the corners stay put.
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);
    // Must keep the order of corners, where y = 0 takes the bottom edge of the image.
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    renderer.addQuadUV(tex, corners, uv, displayedColor(cmd), blend_);
}

}  // namespace pf
