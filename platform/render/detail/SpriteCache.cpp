#include "platform/render/detail/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace pf::detail {
namespace {

// What an entry costs beyond its pixels (the SDL texture and surface, the list
// and map nodes), so that many tiny copies are bounded too.
constexpr size_t kEntryOverhead = 512;

inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

inline uint32_t packTint(Color4B c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

int turnSteps(int w, int h) {
    // The corner of the drawn rectangle moves a pixel per step at most.
    const double corner = 0.5 * std::sqrt(static_cast<double>(w) * w + static_cast<double>(h) * h);
    const int quarter = std::max(2, static_cast<int>(std::ceil(2.0 * M_PI * corner / 4.0)));
    return 4 * quarter;  // whole quarter turns are steps of their own
}

}  // namespace

bool SpriteCache::Key::operator==(const Key& o) const {
    return source == o.source && srcX == o.srcX && srcY == o.srcY && srcW == o.srcW && srcH == o.srcH &&
           w == o.w && h == o.h && flip == o.flip && turn == o.turn && tint == o.tint;
}

size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = static_cast<uint64_t>(k.source);
    for (int v : {k.srcX, k.srcY, k.srcW, k.srcH, k.w, k.h, k.flip, k.turn})
        h = mix(h, static_cast<uint32_t>(v));
    return static_cast<size_t>(mix(h, k.tint));
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budget) : renderer_(renderer), budget_(budget) {}

SpriteCache::~SpriteCache() {
    clear();
}

double SpriteCache::turnStep(int w, int h) {
    return 360.0 / turnSteps(w, h);
}

SpriteCache::Entry* SpriteCache::lookup(const Key& key) {
    auto found = map_.find(key);
    if (found == map_.end()) return nullptr;
    lru_.splice(lru_.begin(), lru_, found->second);
    return &*found->second;
}

SpriteCache::Entry& SpriteCache::insert(Entry&& e) {
    bytes_ += e.bytes;
    lru_.push_front(std::move(e));
    map_[lru_.front().key] = lru_.begin();
    trim();
    return lru_.front();
}

void SpriteCache::evict(Entry& e) {
    if (e.copy.texture) SDL_DestroyTexture(e.copy.texture);
    bytes_ -= e.bytes;
    auto it = map_.find(e.key);
    const List::iterator node = it->second;
    map_.erase(it);
    lru_.erase(node);
}

void SpriteCache::trim() {
    // The newest entry stays even when it alone is over the budget.
    while (bytes_ > budget_ && lru_.size() > 1) evict(lru_.back());
}

void SpriteCache::clear() {
    while (!lru_.empty()) evict(lru_.back());
}

void SpriteCache::dropSource(uintptr_t source) {
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (it->key.source == source) evict(*it);
        it = next;
    }
}

int64_t SpriteCache::takeMadePixels() {
    const int64_t n = made_;
    made_ = 0;
    return n;
}

bool SpriteCache::upload(const PremulImage& image, Color4B tint, SpriteCopy& out) {
    // Only the box round the pixels that show: SDL's blit pays for every pixel it
    // passes, and a turned ball's box is twice its area.
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* p = &image.px[static_cast<size_t>(y) * image.width * 4];
        for (int x = 0; x < image.width; ++x) {
            if (p[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0 || tint.a == 0) return false;  // nothing shows
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    // In the target's own format (0xAARRGGBB), so SDL's blit converts nothing.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        SDL_DestroyTexture(t);
        return false;
    }
    toArgb(image, x0, y0, w, h, tint, static_cast<uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(t);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out.texture = t;
    out.w = w;
    out.h = h;
    out.offsetX = x0 - 0.5f * image.width;
    out.offsetY = y0 - 0.5f * image.height;
    made_ += static_cast<int64_t>(image.width) * image.height;
    return true;
}

TexelRect SpriteCache::texelsOf(const SpriteRequest& r) {
    TexelRect src;
    src.rgba = static_cast<const uint8_t*>(r.pixels->pixels);
    src.pitch = r.pixels->pitch;
    src.x = r.srcX;
    src.y = r.srcY;
    src.w = r.srcW;
    src.h = r.srcH;
    src.flipX = r.flipX;
    src.flipY = r.flipY;
    return src;
}

const PremulImage* SpriteCache::scaledFor(const SpriteRequest& r, const Key& copyKey) {
    Key key = copyKey;
    key.turn = -1;
    key.tint = 0;
    if (Entry* e = lookup(key)) return &e->scaled;
    Entry e;
    e.key = key;
    scaleTexels(texelsOf(r), r.w, r.h, e.scaled);
    made_ += static_cast<int64_t>(r.w) * r.h;
    e.bytes = e.scaled.px.size() + kEntryOverhead;
    return &insert(std::move(e)).scaled;
}

const SpriteCopy* SpriteCache::find(const SpriteRequest& r, bool mayMake) {
    if (!r.pixels || r.w <= 0 || r.h <= 0 || r.srcW <= 0 || r.srcH <= 0) return nullptr;
    if (r.srcX < 0 || r.srcY < 0 || r.srcX + r.srcW > r.pixels->w || r.srcY + r.srcH > r.pixels->h)
        return nullptr;
    const int steps = turnSteps(r.w, r.h);
    long turn = std::lround(r.degrees / 360.0 * steps) % steps;
    if (turn < 0) turn += steps;
    Key key{r.source,
            r.srcX,
            r.srcY,
            r.srcW,
            r.srcH,
            r.w,
            r.h,
            (r.flipX ? 1 : 0) | (r.flipY ? 2 : 0),
            static_cast<int>(turn),
            packTint(r.tint)};
    if (Entry* e = lookup(key)) return &e->copy;
    if (!mayMake) return nullptr;
    Entry e;
    e.key = key;
    bool made = false;
    if (turn == 0) {
        PremulImage scaled;
        scaleTexels(texelsOf(r), r.w, r.h, scaled);
        made_ += static_cast<int64_t>(r.w) * r.h;
        made = upload(scaled, r.tint, e.copy);
    } else {
        // The scaled image stays for the next turn of the same sprite.
        const PremulImage* scaled = scaledFor(r, key);
        PremulImage turned;
        turnImage(*scaled, turn * (2.0 * M_PI / steps), turned);
        made = upload(turned, r.tint, e.copy);
    }
    if (!made) return nullptr;
    e.bytes = static_cast<size_t>(e.copy.w) * e.copy.h * 4 + kEntryOverhead;
    return &insert(std::move(e)).copy;
}

}  // namespace pf::detail
