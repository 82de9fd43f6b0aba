#pragma once
// An image kept in memory as decoded pixels and uploaded to the renderer on its
// first draw, so the game can load and preload images before any window exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

struct SDL_Surface;
struct SDL_Texture;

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

    /// The renderer's copy, uploaded on first use; nullptr when the upload fails.
    SDL_Texture* upload(Renderer& renderer);
    /// Whether a renderer copy exists right now (tests of the lazy upload).
    bool isUploaded() const { return gpu_ != nullptr; }

private:
    Texture() = default;
    void releaseGpu();

    SDL_Surface* surface_ = nullptr;  // RGBA32, kept so another renderer can upload again
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    SDL_Texture* gpu_ = nullptr;
    std::weak_ptr<void> gpuOwner_;  // alive while the renderer that owns gpu_ is alive
    const void* gpuRenderer_ = nullptr;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace pf
