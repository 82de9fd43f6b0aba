/*
 * Saves an in-memory RGBA image as a PNG through SDL, reporting a failed step on stderr and by
 * returning false.
 */
#include "tools/imagegen/ImageIo.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>

namespace imagegen {

bool savePng(const Image& img, const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent, so there is no folder to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (ec) {
        std::fprintf(stderr, "imagegen: cannot create the folder %s: %s\n", parent.c_str(),
                     ec.message().c_str());
        return false;
    }
    // The surface borrows the image's pixels, so img must stay alive until the surface is freed;
    // rows lie w * 4 bytes apart with no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.w, img.h,
                                                        32, img.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "imagegen: no surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "imagegen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace imagegen
