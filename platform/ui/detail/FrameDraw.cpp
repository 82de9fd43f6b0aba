/*
 * Maps a fraction of a sprite frame onto a widget rectangle as one world-space quad, and resolves
 * image references through the sprite frame cache.
 */
#include "platform/ui/detail/FrameDraw.h"

#include "platform/render/SpriteFrameCache.h"

namespace pf::detail {

void drawFrame(Renderer& renderer, const Transform& world, const SpriteFrame& frame, const Rect& dst,
               const Rect& part, Color4B color, BlendMode blend) {
    if (!frame.texture || dst.size.width <= 0.f || dst.size.height <= 0.f) return;
    if (part.size.width <= 0.f || part.size.height <= 0.f) return;
    const Rect& r = frame.rect;  // pixels, top-left origin
    // Fractions count up from the bottom while frame pixels count down from the top, hence one
    // minus the part's upper edge: in a frame 100 pixels high, a part from 0 to 0.25 starts at row
    // 75 and is 25 rows tall.
    const Rect src(r.origin.x + r.size.width * part.getMinX(),
                   r.origin.y + r.size.height * (1.f - part.getMaxY()), r.size.width * part.size.width,
                   r.size.height * part.size.height);
    const Vec2 corners[4] = {
        world.apply({dst.getMinX(), dst.getMinY()}), world.apply({dst.getMaxX(), dst.getMinY()}),
        world.apply({dst.getMaxX(), dst.getMaxY()}), world.apply({dst.getMinX(), dst.getMaxY()})};
    renderer.addQuad(frame.texture.get(), src, corners, color, blend);
}

SpriteFramePtr findImage(const std::string& reference) {
    if (reference.empty()) return nullptr;
    return SpriteFrameCache::getInstance().findImage(reference);
}

}  // namespace pf::detail
