#pragma once
// Which pixels of a frame can differ from the frame drawn before it. Every mesh
// of a frame is known by a digest of what it draws (texture, blend, clip,
// vertices) and the pixels it may touch. The meshes both frames draw in the
// same order are matched; a pixel that no unmatched mesh touches is covered by
// the same meshes in the same order in both frames, so it comes out the same.
// The unmatched meshes' pixels, old and new, are the damage: a window that keeps
// its last frame (SDL's software renderer) redraws only those.
#include <cstdint>
#include <vector>

#include "platform/render/detail/RenderBackend.h"

namespace pf::detail {

/// A rectangle of frame pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    PixelRect intersection(const PixelRect& o) const;
    PixelRect united(const PixelRect& o) const;
    int64_t area() const { return empty() ? 0 : int64_t{w} * h; }
};

class FrameDamage {
public:
    /// Digests frame's meshes and the pixels each may touch.
    void measure(const Frame& frame);
    /// The pixels mesh i of the measured frame may touch.
    const PixelRect& bounds(int mesh) const { return now_[static_cast<size_t>(mesh)].bounds; }
    /// The rectangles to redraw to turn the kept frame into the measured one; false
    /// when the whole frame must be drawn (none kept, another size or background,
    /// or most of it changed). No rectangles and true: nothing changed.
    bool damage(std::vector<PixelRect>& out);
    /// The measured frame is now the one shown.
    void keep();
    /// Nothing is known of what is shown (uncovered, resized, drawn another way).
    void forget() { kept_ = false; }

private:
    struct Item {
        uint64_t digest = 0;
        PixelRect bounds;
    };
    std::vector<Item> now_, shown_;
    std::vector<PixelRect> changed_;  // kept between frames: a steady frame allocates nothing
    Color4B clear_{}, shownClear_{};
    int width_ = 0, height_ = 0, shownW_ = 0, shownH_ = 0;
    bool kept_ = false;
};

}  // namespace pf::detail
