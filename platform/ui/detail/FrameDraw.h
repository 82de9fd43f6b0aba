#pragma once
// Drawing a sprite frame, or a part of it, over a rectangle of a widget.
#include "platform/core/Node.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrame.h"

namespace pf::detail {

/// Draws the part part of frame (fractions of the frame, origin bottom-left) over
/// dst (the widget's content space, design units).
void drawFrame(Renderer& renderer, const Transform& world, const SpriteFrame& frame, const Rect& dst,
               const Rect& part, Color4B color, BlendMode blend = BlendMode::ALPHA);

/// The whole frame over dst.
inline void drawFrame(Renderer& renderer, const Transform& world, const SpriteFrame& frame, const Rect& dst,
                      Color4B color) {
    drawFrame(renderer, world, frame, dst, Rect(0.f, 0.f, 1.f, 1.f), color);
}

/// The frame an image reference names (a frame name first, then a file); nullptr
/// for an empty or unknown reference.
SpriteFramePtr findImage(const std::string& reference);

}  // namespace pf::detail
