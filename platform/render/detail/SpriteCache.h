#pragma once
// Copies of sprites for SDL's software renderer, each at the size, turn and
// tint it is drawn with, so SDL draws it with its plain unscaled blit instead
// of scaling, turning (a temporary surface per call) or tinting it texel by
// texel every frame. Copies are made filtered (Resample); only the copy is
// blitted, pixel for pixel. A turn is rounded to the nearest of as many steps
// as move the sprite's outermost visible pixel by a pixel at most, within the
// turn after which the sprite looks the same (a sunburst of 12 rays repeats
// every 30°), so a spinning ball or the won dialog's turning rays draw from a
// small set of turned copies. The copies are bounded by bytes: the least
// recently drawn go first.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/core/Geometry.h"
#include "platform/render/detail/Resample.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace pf::detail {

/// What to copy: a texel rectangle of a texture drawn w × h pixels, turned and tinted.
struct SpriteRequest {
    uintptr_t source = 0;                 // the backend's handle of the texture
    const SDL_Surface* pixels = nullptr;  // its decoded pixels, RGBA32
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    bool flipX = false, flipY = false;
    int w = 0, h = 0;      // drawn size in pixels, before the turn
    double degrees = 0.0;  // clockwise on the screen
    Color4B tint{255, 255, 255, 255};
};

/// A copy ready to blit: its box and where the box sits against the drawn rectangle's centre.
struct SpriteCopy {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float offsetX = 0.f, offsetY = 0.f;  // the box's top-left corner minus the centre
};

class SpriteCache {
public:
    /// Copies made for renderer, at most budget bytes of them.
    SpriteCache(SDL_Renderer* renderer, size_t budget);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// The copy for request; made now when missing and mayMake, else nullptr.
    const SpriteCopy* find(const SpriteRequest& request, bool mayMake);
    /// Forgets every copy made from source (its texture is gone; another may get its handle).
    void dropSource(uintptr_t source);
    /// Forgets everything (the output changed size, so every drawn size did).
    void clear();
    /// Pixels made by find since the last call (the cost of the misses).
    int64_t takeMadePixels();

    size_t bytes() const { return bytes_; }
    size_t entries() const { return map_.size(); }
    size_t budget() const { return budget_; }

private:
    struct Key {
        uintptr_t source;
        int srcX, srcY, srcW, srcH;
        int w, h;
        int flip;
        int turn;       // steps of the scaled image's turn; -1: the scaled image kept for turning
        uint32_t tint;  // 0xAARRGGBB
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        SpriteCopy copy;     // a copy to blit
        PremulImage scaled;  // or the scaled image turned copies are made from,
        int steps = 0;       // with the steps of its whole turn
        int order = 1;       // and the turns after which it looks the same (0: any turn)
        size_t bytes = 0;
    };
    using List = std::list<Entry>;

    Entry* lookup(const Key& key);
    Entry& insert(Entry&& e);
    void evict(Entry& e);
    void trim();
    static TexelRect texelsOf(const SpriteRequest& r);
    /// The unturned scaled image of a turned request; made when missing and mayMake.
    Entry* scaledFor(const SpriteRequest& r, const Key& copyKey, bool mayMake);
    bool upload(const PremulImage& image, Color4B tint, SpriteCopy& out);

    SDL_Renderer* renderer_ = nullptr;
    size_t budget_ = 0;
    size_t bytes_ = 0;
    int64_t made_ = 0;
    List lru_;  // most recently drawn first
    std::unordered_map<Key, List::iterator, KeyHash> map_;
};

}  // namespace pf::detail
