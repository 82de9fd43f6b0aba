/*
 * Finds the rectangles to repaint by comparing the digests of a new frame's meshes with those kept
 * from the frame shown. The calls go measure, damage, then keep once the frame is drawn: measure
 * fills now_, damage walks shown_ and now_ side by side, and keep swaps the two. Meshes without a
 * partner contribute their bounds, which damage merges into a few rectangles. It returns false
 * when there is nothing comparable to start from or when too much has changed for pieces to pay
 * off.
 */
#include "platform/render/detail/FrameDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf::detail {
namespace {

// Past this many changed meshes (hundreds of balls in flight) redrawing
// everything costs about what finding and drawing the pieces would.
constexpr size_t kMostChanged = 96;
// How far apart two meshes may be matched: a mesh that appears or goes shifts
// the ones after it.
constexpr size_t kLookAhead = 16;
// At most this many rectangles are redrawn; more are merged.
constexpr size_t kMostRects = 8;
// Above this share of the frame, the whole frame is drawn.
constexpr double kMostShare = 0.6;
// A mesh's pixels reach this far past its corners (rounding, a turned copy's margin).
constexpr int kSlackPx = 2;

// Each step feeds on the previous hash, so the digest depends on the order of the values as well
// as on the values themselves.
inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
    return h ^ (h >> 29);
}

// memcpy reads the words without requiring aligned data. Bytes left after the last full word are
// mixed one at a time.
uint64_t words(uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 4 <= bytes; i += 4) {
        uint32_t w;
        std::memcpy(&w, p + i, 4);
        h = mix(h, w);
    }
    for (; i < bytes; ++i) h = mix(h, p[i]);
    return h;
}

}  // namespace

// Rectangles that do not meet give a width or height clamped to 0, so the result counts as empty.
PixelRect PixelRect::intersection(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Empty operands are left out; otherwise a default rectangle at (0, 0) would stretch the union to
// the frame's corner.
PixelRect PixelRect::united(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void FrameDamage::measure(const Frame& frame) {
    clear_ = frame.clear;
    width_ = frame.width;
    height_ = frame.height;
    const PixelRect whole{0, 0, width_, height_};
    now_.assign(frame.meshes->size(), Item{});
    const std::vector<PixelVertex>& vertices = *frame.vertices;
    const std::vector<int>& indices = *frame.indices;
    for (const Batch& b : *frame.batches) {
        // The batch's state seeds the digest of its meshes, so another texture handle, blend or
        // clip marks them all as changed. The batch's own position is not mixed in, so regrouping
        // the same meshes into other batches leaves their digests alone.
        uint64_t head = mix(0xcbf29ce484222325ull, static_cast<uint64_t>(b.gpu));
        head = mix(head, (static_cast<uint64_t>(b.blend) << 2) | (b.solid ? 2 : 0) | (b.clipped ? 1 : 0));
        PixelRect area = whole;
        if (b.clipped) {
            const PixelRect clip{b.clipX, b.clipY, b.clipW, b.clipH};
            head = words(head, &clip, sizeof clip);
            area = area.intersection(clip);
        }
        for (int mi = b.firstMesh; mi < b.firstMesh + b.meshCount; ++mi) {
            const Mesh& m = (*frame.meshes)[static_cast<size_t>(mi)];
            Item& item = now_[static_cast<size_t>(mi)];
            const PixelVertex* v = vertices.data() + m.firstVertex;
            uint64_t h = words(head, v, sizeof(PixelVertex) * static_cast<size_t>(m.vertexCount));
            // Taking local off makes indices relative to the mesh, so a mesh added earlier in the
            // batch does not alter this digest. With the batch at vertex 8 and the mesh at 12,
            // local is 4 and a stored index 5 is hashed as 1.
            const int local = m.firstVertex - b.firstVertex;  // the mesh's indices count from its batch
            for (int i = 0; i < m.indexCount; ++i)
                h = mix(h, static_cast<uint32_t>(indices[static_cast<size_t>(m.firstIndex + i)] - local));
            item.digest = h;
            // Bounds stay empty for a mesh without vertices, so it can be unmatched without adding
            // a rectangle.
            if (m.vertexCount <= 0) continue;
            float x0 = v[0].x, x1 = x0, y0 = v[0].y, y1 = y0;
            for (int i = 1; i < m.vertexCount; ++i) {
                x0 = std::min(x0, v[i].x);
                x1 = std::max(x1, v[i].x);
                y0 = std::min(y0, v[i].y);
                y1 = std::max(y1, v[i].y);
            }
            // A corner that is not a number or far out: the whole area, to be safe.
            if (!(x0 >= -1e6f && x1 <= 1e6f && y0 >= -1e6f && y1 <= 1e6f)) {
                item.bounds = area;
                continue;
            }
            // Rounds outwards before adding the slack: x from 10.4 to 20.2 gives a left edge of 8
            // and a width of 11 + 4 = 15, covering pixels 8 to 22.
            const PixelRect box{static_cast<int>(std::floor(x0)) - kSlackPx,
                                static_cast<int>(std::floor(y0)) - kSlackPx,
                                static_cast<int>(std::ceil(x1) - std::floor(x0)) + 2 * kSlackPx,
                                static_cast<int>(std::ceil(y1) - std::floor(y0)) + 2 * kSlackPx};
            item.bounds = box.intersection(area);
        }
    }
}

// Needs a measure call for the new frame first. out is cleared at the start and filled only on
// success, so it is empty whenever the result is false.
bool FrameDamage::damage(std::vector<PixelRect>& out) {
    out.clear();
    if (!kept_ || width_ != shownW_ || height_ != shownH_ || clear_ != shownClear_) return false;
    // Match the meshes both frames draw in the same order; the rest changed.
    std::vector<PixelRect>& changed = changed_;
    changed.clear();
    // Returns false once the list grows past kMostChanged, and the callers then give up on the
    // whole comparison.
    auto add = [&](const Item& item) {
        if (!item.bounds.empty()) changed.push_back(item.bounds);
        return changed.size() <= kMostChanged;
    };
    size_t i = 0, j = 0;
    while (i < shown_.size() && j < now_.size()) {
        if (shown_[i].digest == now_[j].digest) {
            ++i;
            ++j;
            continue;
        }
        bool resynced = false;
        // Looks for the nearest point where the lists agree again, trying an inserted mesh before
        // a removed one at each distance. With A B C shown and A X B C now, k = 1 finds B again,
        // so just X is damaged.
        for (size_t k = 1; k <= kLookAhead && !resynced; ++k) {
            if (j + k < now_.size() && now_[j + k].digest == shown_[i].digest) {
                for (size_t n = j; n < j + k; ++n)
                    if (!add(now_[n])) return false;
                j += k;
                resynced = true;
            } else if (i + k < shown_.size() && shown_[i + k].digest == now_[j].digest) {
                for (size_t n = i; n < i + k; ++n)
                    if (!add(shown_[n])) return false;
                i += k;
                resynced = true;
            }
        }
        if (resynced) continue;
        // No partner within reach: both meshes count as changed, and both lists move on by one.
        if (!add(shown_[i++]) || !add(now_[j++])) return false;
    }
    for (; i < shown_.size(); ++i)
        if (!add(shown_[i])) return false;
    for (; j < now_.size(); ++j)
        if (!add(now_[j])) return false;

    // Overlapping rectangles become one; then the closest pairs until few are left.
    bool merged = true;
    // Starts over after each merge, because the grown rectangle may now overlap one that was
    // already passed.
    while (merged) {
        merged = false;
        for (size_t a = 0; a < changed.size() && !merged; ++a)
            for (size_t b = a + 1; b < changed.size() && !merged; ++b)
                if (changed[a].intersects(changed[b])) {
                    changed[a] = changed[a].united(changed[b]);
                    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    // Merges the pair whose union adds the least extra area. Two 10 by 10 squares in one row, at x
    // = 0 and x = 12, have a union of 220 pixels and a growth of 20.
    while (changed.size() > kMostRects) {
        size_t best = 0, with = 1;
        int64_t growth = INT64_MAX;
        for (size_t a = 0; a < changed.size(); ++a)
            for (size_t b = a + 1; b < changed.size(); ++b) {
                const int64_t g =
                    changed[a].united(changed[b]).area() - changed[a].area() - changed[b].area();
                if (g < growth) {
                    growth = g;
                    best = a;
                    with = b;
                }
            }
        changed[best] = changed[best].united(changed[with]);
        changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(with));
    }
    int64_t total = 0;
    for (const PixelRect& r : changed) total += r.area();
    // For a 100 by 100 frame, rectangles totalling more than about 6000 pixels lead to a full
    // redraw.
    if (static_cast<double>(total) > kMostShare * width_ * height_) return false;
    out.assign(changed.begin(), changed.end());
    return true;
}

// Swapping reuses both buffers but leaves the former frame's items in now_, so bounds and damage
// need a new measure before they are used again.
void FrameDamage::keep() {
    shown_.swap(now_);
    shownClear_ = clear_;
    shownW_ = width_;
    shownH_ = height_;
    kept_ = true;
}

}  // namespace pf::detail
