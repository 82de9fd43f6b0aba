/*
 * Turns a frame's quads into a list of plain copies and fills, then replays that list on a
 * software renderer and times it. take() rebuilds the list from scratch and gets each textured
 * quad's bitmap from copyOf(), which scales and tints it on first use and afterwards finds it in a
 * cache. draw() works only from the stored list and background, so take() must run first, and the
 * scaling work stays outside the measured time. The cached textures belong to the renderer and
 * last as long as this object.
 */
#include "bench/render/PrescaledFloor.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/render/Texture.h"

namespace bench {

PrescaledFloor::PrescaledFloor(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

PrescaledFloor::~PrescaledFloor() {
    // The renderer goes first because it draws into the surface.
    if (renderer_) SDL_DestroyRenderer(renderer_);  // with every copy made on it
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* PrescaledFloor::copyOf(const pf::DrawnQuad& q, const SDL_Rect& src, int w, int h) {
    // Alpha and blend mode are not in the key because draw() applies them, so a fading sprite
    // keeps one copy. Colour (255, 128, 0) packs to 0xFF8000.
    const Key key{
        q.texture.get(), src.x, src.y, src.w,
        src.h,           w,     h,     (uint32_t{q.color.r} << 16) | (uint32_t{q.color.g} << 8) | q.color.b};
    auto found = copies_.find(key);
    if (found != copies_.end()) return found->second;
    held_.push_back(q.texture);  // so that no other texture takes its address
    SDL_Surface* from = const_cast<SDL_Surface*>(q.texture->getSurface());
    // The stretch needs both surfaces in the same format.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, from->format->format);
    SDL_Texture* t = nullptr;
    if (scaled && SDL_SoftStretchLinear(from, &src, scaled, nullptr) == 0) {
        SDL_LockSurface(scaled);
        for (int y = 0; y < h; ++y) {
            auto* row = static_cast<uint8_t*>(scaled->pixels) + static_cast<size_t>(y) * scaled->pitch;
            for (int x = 0; x < w; ++x) {  // RGBA32: R, G, B, A in memory
                uint8_t* p = row + x * 4;
                // A tint of 255 leaves a channel as it is; 200 tinted by 128 gives 25600 / 255 =
                // 100. Alpha is not touched.
                p[0] = static_cast<uint8_t>(p[0] * q.color.r / 255);
                p[1] = static_cast<uint8_t>(p[1] * q.color.g / 255);
                p[2] = static_cast<uint8_t>(p[2] * q.color.b / 255);
            }
        }
        SDL_UnlockSurface(scaled);
        // In the target's format, so SDL blits it without converting.
        SDL_Surface* native = SDL_ConvertSurfaceFormat(scaled, SDL_PIXELFORMAT_ARGB8888, 0);
        if (native) {
            t = SDL_CreateTextureFromSurface(renderer_, native);
            SDL_FreeSurface(native);
        }
    }
    if (scaled) SDL_FreeSurface(scaled);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // A failure is stored too, as null, so it is not tried again and take() leaves out such quads.
    copies_[key] = t;
    return t;
}

void PrescaledFloor::take(const std::vector<pf::DrawnQuad>& quads, pf::Color4B clear) {
    clear_ = clear;
    items_.clear();
    if (!renderer_) return;
    for (const pf::DrawnQuad& q : quads) {
        if (!q.texture) continue;
        // Drawn size and centre, as if the quad were not turned.
        const pf::Vec2 along = q.corners[1] - q.corners[0], up = q.corners[3] - q.corners[0];
        // Edge lengths do not change with a turn: an edge of (30, 40) gives a width of 50.
        const int w = static_cast<int>(std::lround(along.length()));
        const int h = static_cast<int>(std::lround(up.length()));
        if (w <= 0 || h <= 0) continue;
        const pf::Vec2 centre = (q.corners[0] + q.corners[2]) * 0.5f;
        Item item;
        item.dst = SDL_Rect{static_cast<int>(std::lround(centre.x - 0.5f * w)),
                            static_cast<int>(std::lround(centre.y - 0.5f * h)), w, h};
        item.color = SDL_Color{q.color.r, q.color.g, q.color.b, q.color.a};
        item.blend = q.blend == pf::BlendMode::ADDITIVE ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        item.clipped = q.clipped;
        item.clip = SDL_Rect{q.clipX, q.clipY, q.clipW, q.clipH};
        // A solid quad keeps a null texture, which draw() takes as a fill.
        if (!q.solid) {
            const float tw = static_cast<float>(q.texture->getPixelsWide()),
                        th = static_cast<float>(q.texture->getPixelsHigh());
            // The smallest and largest of the corners' coordinates bound the source whatever order
            // the corners come in.
            float u0 = q.uv[0].x, u1 = u0, v0 = q.uv[0].y, v1 = v0;
            for (const pf::Vec2& uv : q.uv) {
                u0 = std::min(u0, uv.x);
                u1 = std::max(u1, uv.x);
                v0 = std::min(v0, uv.y);
                v1 = std::max(v1, uv.y);
            }
            // Rounds outwards to whole texels: 0.1 to 0.3 of 128 is 12.8 to 38.4, so x is 12 and
            // the width 27.
            SDL_Rect src{static_cast<int>(std::floor(u0 * tw)), static_cast<int>(std::floor(v0 * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::ceil(u1 * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::ceil(v1 * th)) - src.y);
            item.texture = copyOf(q, src, w, h);
            if (!item.texture) continue;
        }
        items_.push_back(item);
    }
}

double PrescaledFloor::draw() {
    if (!renderer_) return 0.0;
    const auto t0 = std::chrono::steady_clock::now();
    // The previous draw may have ended on a clipped item, and clipOn starts out false.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    SDL_RenderClear(renderer_);
    bool clipOn = false;
    for (const Item& it : items_) {
        if (it.clipped) {
            SDL_RenderSetClipRect(renderer_, &it.clip);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipOn = false;
        }
        if (!it.texture) {
            SDL_SetRenderDrawBlendMode(renderer_, it.blend);
            SDL_SetRenderDrawColor(renderer_, it.color.r, it.color.g, it.color.b, it.color.a);
            SDL_RenderFillRect(renderer_, &it.dst);
            continue;
        }
        // Items can share one cached texture, so its blend and alpha are set before each copy.
        SDL_SetTextureBlendMode(it.texture, it.blend);
        SDL_SetTextureAlphaMod(it.texture, it.color.a);
        SDL_RenderCopy(renderer_, it.texture, nullptr, &it.dst);
    }
    // Runs whatever SDL still has queued, so its cost falls inside the time returned.
    SDL_RenderFlush(renderer_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace bench
