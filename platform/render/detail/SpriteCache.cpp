#include "platform/render/detail/SpriteCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace pf::detail {
namespace {

// What an entry costs beyond its pixels (the SDL texture and surface, the list
// and map nodes), so that many tiny copies are bounded too.
constexpr size_t kEntryOverhead = 512;
// The size, in pixels, at which a big sprite is looked at for its symmetry.
constexpr int kProbeSide = 96;

inline uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

inline uint32_t packTint(Color4B c) {
    return (uint32_t{c.a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// A 3 × 3 tent blur: what two resamplings of one edge disagree on, a pixel's
// phase, is smoothed away, and a feature that moved is not.
PremulImage softened(const PremulImage& a) {
    PremulImage out = a;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int w = (2 - std::abs(dx)) * (2 - std::abs(dy));
                    const Color4B p = a.at(x + dx, y + dy);
                    sum[0] += w * p.r;
                    sum[1] += w * p.g;
                    sum[2] += w * p.b;
                    sum[3] += w * p.a;
                }
            uint8_t* o = &out.px[(static_cast<size_t>(y) * a.width + x) * 4];
            for (int k = 0; k < 4; ++k) o[k] = static_cast<uint8_t>((sum[k] + 8) / 16);
        }
    return out;
}

// Whether two turns of one image (boxes of one size) look the same: the mean
// and the 99th percentile of the largest channel difference over the pixels
// either covers, both softened. Symmetric pictures stay within a level or two
// on average; a highlight that moved by a fraction of a turn is off by three
// and more, a picture of another part tens.
bool lookAlike(const PremulImage& a0, const PremulImage& b0) {
    const PremulImage a = softened(a0), b = softened(b0);
    const int w = std::min(a.width, b.width), h = std::min(a.height, b.height);
    std::vector<int> counts(256, 0);
    int64_t sum = 0, n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B p = a.at(x, y), q = b.at(x, y);
            if (p.a == 0 && q.a == 0) continue;
            const int d = std::max(
                {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            ++counts[static_cast<size_t>(d)];
            sum += d;
            ++n;
        }
    if (n == 0) return true;
    int64_t seen = 0;
    int p99 = 0;
    for (int d = 0; d < 256; ++d) {
        seen += counts[static_cast<size_t>(d)];
        if (seen * 100 >= n * 99) {
            p99 = d;
            break;
        }
    }
    return static_cast<double>(sum) / static_cast<double>(n) <= 2.0 && p99 <= 10;
}

// The turns after which image looks as it did: 0 for any turn (a plain disc),
// else k for the largest k it repeats every 360 / k degrees (a sunburst of 12
// rays: 12), 1 when only a whole turn brings it back.
int symmetryOrder(const PremulImage& image) {
    constexpr double kFrom = 0.37;  // both sides turned, so both are resampled alike
    // One box for every turn, so that the centres line up to the pixel.
    const int box = static_cast<int>(std::ceil(std::hypot(image.width, image.height))) + 2;
    PremulImage from, turned;
    turnImage(image, kFrom, from, box, box);
    bool any = true;
    for (double a : {0.9, 2.3}) {
        turnImage(image, kFrom + a, turned, box, box);
        any = any && lookAlike(from, turned);
    }
    if (any) return 0;
    for (int k : {24, 20, 16, 12, 10, 8, 6, 5, 4, 3, 2}) {
        turnImage(image, kFrom + 2.0 * M_PI / k, turned, box, box);
        if (lookAlike(from, turned)) return k;
    }
    return 1;
}

// Steps a whole turn of image is rounded to: its outermost visible pixel moves
// a pixel per step at most, and whole quarter turns are steps of their own.
int turnSteps(const PremulImage& image) {
    double reach = 0.0;
    const double cx = 0.5 * image.width, cy = 0.5 * image.height;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (image.px[(static_cast<size_t>(y) * image.width + x) * 4 + 3] == 0) continue;
            const double dx = std::fabs(x + 0.5 - cx) + 0.5, dy = std::fabs(y + 0.5 - cy) + 0.5;
            reach = std::max(reach, dx * dx + dy * dy);
        }
    const int quarter = std::max(2, static_cast<int>(std::ceil(2.0 * M_PI * std::sqrt(reach) / 4.0)));
    return 4 * quarter;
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

SpriteCache::Entry* SpriteCache::scaledFor(const SpriteRequest& r, const Key& copyKey, bool mayMake) {
    Key key = copyKey;
    key.turn = -1;
    key.tint = 0;
    if (Entry* e = lookup(key)) return e;
    if (!mayMake) return nullptr;
    Entry e;
    e.key = key;
    scaleTexels(texelsOf(r), r.w, r.h, e.scaled);
    made_ += static_cast<int64_t>(r.w) * r.h;
    e.steps = turnSteps(e.scaled);
    // Judged on a small copy: the same answer, at a fraction of the work for a big sprite.
    const int side = std::max(r.w, r.h);
    if (side <= kProbeSide) {
        e.order = symmetryOrder(e.scaled);
    } else {
        PremulImage probe;
        scaleTexels(texelsOf(r), std::max(1, r.w * kProbeSide / side), std::max(1, r.h * kProbeSide / side),
                    probe);
        e.order = symmetryOrder(probe);
    }
    e.bytes = e.scaled.px.size() + kEntryOverhead;
    return &insert(std::move(e));
}

const SpriteCopy* SpriteCache::find(const SpriteRequest& r, bool mayMake) {
    if (!r.pixels || r.w <= 0 || r.h <= 0 || r.srcW <= 0 || r.srcH <= 0) return nullptr;
    if (r.srcX < 0 || r.srcY < 0 || r.srcX + r.srcW > r.pixels->w || r.srcY + r.srcH > r.pixels->h)
        return nullptr;
    Key key{
        r.source, r.srcX,          r.srcY, r.srcW, r.srcH, r.w, r.h, (r.flipX ? 1 : 0) | (r.flipY ? 2 : 0),
        0,        packTint(r.tint)};
    if (r.degrees == 0.0) {
        if (Entry* e = lookup(key)) return &e->copy;
        if (!mayMake) return nullptr;
        PremulImage scaled;
        scaleTexels(texelsOf(r), r.w, r.h, scaled);
        made_ += static_cast<int64_t>(r.w) * r.h;
        Entry e;
        e.key = key;
        if (!upload(scaled, r.tint, e.copy)) return nullptr;
        e.bytes = static_cast<size_t>(e.copy.w) * e.copy.h * 4 + kEntryOverhead;
        return &insert(std::move(e)).copy;
    }
    // A turn: rounded to a step of the scaled image, within the turn after which it repeats.
    Entry* base = scaledFor(r, key, mayMake);
    if (!base) return nullptr;
    double step = 0.0;
    if (base->order > 0) {
        const double period = 360.0 / base->order;
        const int steps =
            std::max(1, static_cast<int>(std::lround(static_cast<double>(base->steps) / base->order)));
        step = period / steps;
        double a = std::fmod(r.degrees, period);
        if (a < 0.0) a += period;
        key.turn = static_cast<int>(std::lround(a / step)) % steps;
    }
    if (Entry* e = lookup(key)) return &e->copy;
    if (!mayMake) return nullptr;
    Entry e;
    e.key = key;
    bool made = false;
    if (key.turn == 0) {
        made = upload(base->scaled, r.tint, e.copy);
    } else {
        PremulImage turned;
        turnImage(base->scaled, key.turn * step * (M_PI / 180.0), turned);
        made = upload(turned, r.tint, e.copy);
    }
    if (!made) return nullptr;
    e.bytes = static_cast<size_t>(e.copy.w) * e.copy.h * 4 + kEntryOverhead;
    return &insert(std::move(e)).copy;
}

}  // namespace pf::detail
