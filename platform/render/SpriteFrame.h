#pragma once
// A rectangle of a texture with the size it has in the game.
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/render/Texture.h"

namespace pf {

struct SpriteFrame {
    std::string name;
    TexturePtr texture;
    /// Pixels of the texture, origin at the top-left corner, y down.
    Rect rect;
    /// Size in design units a sprite of this frame gets.
    Size originalSize;

    /// The whole texture as one frame; nullptr without a texture.
    static std::shared_ptr<SpriteFrame> createWithTexture(const TexturePtr& texture);
    /// A part of a texture; pixelsPerUnit > 1 for sheets drawn at a higher resolution.
    static std::shared_ptr<SpriteFrame> create(const TexturePtr& texture, const Rect& rectPx,
                                               float pixelsPerUnit = 1.f,
                                               const std::string& name = std::string());
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace pf
