/*
 * Builds textures from encoded bytes, raw pixels or a ready surface, keeps the pixels in memory as
 * RGBA32, and copies them to a renderer on demand. Both create functions end in adoptSurface,
 * which settles the pixel format that getPixel relies on. upload records one handle per renderer
 * in copies_, next to a weak token that expires with that renderer. isUploaded and the destructor
 * judge a copy by the same token, so a handle is not used once its renderer is gone.
 */
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/render/ImageLimits.h"
#include "platform/render/Renderer.h"

namespace pf {

// Consumes the surface whatever the outcome: a failed conversion or an empty size frees it here,
// so the caller must not touch it afterwards. A null surface is accepted, which lets
// createFromEncoded pass on a failed decode unchecked.
std::shared_ptr<Texture> Texture::adoptSurface(SDL_Surface* surface, const std::string& name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    if (rgba->w <= 0 || rgba->h <= 0) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = rgba;
    t->width_ = rgba->w;
    t->height_ = rgba->h;
    t->name_ = name;
    return t;
}

std::shared_ptr<Texture> Texture::createFromEncoded(const std::vector<uint8_t>& bytes,
                                                    const std::string& name) {
    if (bytes.empty()) return nullptr;
    std::string why;
    // Checked on the encoded bytes, before the decoder allocates room for the pixels.
    if (!imageSizeAllowed(bytes.data(), bytes.size(), why)) {
        std::fprintf(stderr, "brickfield: the image %s is not loaded: %s.\n", name.c_str(), why.c_str());
        return nullptr;
    }
    // The stream reads bytes in place without copying, so decoding must finish before the vector
    // goes away. The 1 passed to IMG_Load_RW makes it close the stream, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    return adoptSurface(IMG_Load_RW(rw, 1), name);
}

std::shared_ptr<Texture> Texture::createFromRGBA(int width, int height, const uint8_t* rgba,
                                                 const std::string& name) {
    if (width <= 0 || height <= 0 || !rgba) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Rows are copied one by one because the surface's pitch may be larger than width * 4, while
    // the source rows are tightly packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    rgba + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
    return adoptSurface(s, name);
}

Texture::~Texture() {
    // A renderer frees its copies when it dies; only a live one's copy is ours to free.
    for (const GpuCopy& c : copies_)
        if (!c.alive.expired()) c.renderer->destroyGpuCopy(c.handle);
    if (surface_) SDL_FreeSurface(surface_);
}

Color4B Texture::getPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

uintptr_t Texture::upload(Renderer& renderer) {
    for (const GpuCopy& c : copies_)
        if (c.renderer == &renderer && !c.alive.expired()) return c.handle;
    // Copies of renderers that are gone: a new renderer may have the old one's address.
    copies_.erase(
        std::remove_if(copies_.begin(), copies_.end(), [](const GpuCopy& c) { return c.alive.expired(); }),
        copies_.end());
    if (!surface_) return 0;
    const uintptr_t handle = renderer.createGpuCopy(*this);
    if (!handle) return 0;
    copies_.push_back(GpuCopy{&renderer, renderer.lifeToken(), handle});
    return handle;
}

bool Texture::isUploaded() const {
    return std::any_of(copies_.begin(), copies_.end(), [](const GpuCopy& c) { return !c.alive.expired(); });
}

}  // namespace pf
