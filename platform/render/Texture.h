#pragma once
// An image kept in memory as decoded pixels and uploaded to the renderer on its
// first draw, so the game can load and preload images before any window exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

struct SDL_Surface;

namespace pf {

class Renderer;

class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// Decodes an encoded image (PNG, JPEG, ...); nullptr when the bytes are not an image.
    static std::shared_ptr<Texture> createFromEncoded(const std::vector<uint8_t>& bytes,
                                                      const std::string& name);
    /// Copies raw pixels, 4 bytes each in R, G, B, A order, rows from the top; nullptr for an empty size.
    static std::shared_ptr<Texture> createFromRGBA(int width, int height, const uint8_t* rgba,
                                                   const std::string& name = std::string());
    /// Takes ownership of a surface of any format (platform code: text, screenshots).
    static std::shared_ptr<Texture> adoptSurface(SDL_Surface* surface, const std::string& name);

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Width in pixels.
    int getPixelsWide() const { return width_; }
    /// Height in pixels.
    int getPixelsHigh() const { return height_; }
    /// Size in design units when one pixel is one unit.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    /// The path or name it was made from.
    const std::string& getName() const { return name_; }
    /// One pixel of the decoded image (x right, y down from the top-left); transparent outside.
    Color4B getPixel(int x, int y) const;

    /// The decoded pixels, RGBA32: what a renderer's backend uploads.
    const SDL_Surface* getSurface() const { return surface_; }

    /// The renderer's copy (its backend's handle), uploaded on first use and kept
    /// until the texture or the renderer dies; 0 when the upload fails.
    uintptr_t upload(Renderer& renderer);
    /// Whether a renderer holds a copy right now (tests of the lazy upload).
    bool isUploaded() const;

private:
    /// One renderer's copy: each renderer that draws the texture uploads it once.
    struct GpuCopy {
        Renderer* renderer = nullptr;
        std::weak_ptr<void> alive;  // expires with the renderer, which then freed the copy itself
        uintptr_t handle = 0;
    };

    Texture() = default;

    SDL_Surface* surface_ = nullptr;  // RGBA32, kept so another renderer can upload again
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::vector<GpuCopy> copies_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pf
