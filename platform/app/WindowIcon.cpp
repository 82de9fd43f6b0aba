/*
 * Copies the icon asset's pixels into a temporary SDL surface and hands that to the window; a null
 * window, an unreadable image or a failed surface returns false before the window is touched.
 */
#include "platform/app/detail/WindowIcon.h"

#include <SDL.h>

#include "platform/files/FileUtils.h"
#include "platform/render/Texture.h"

namespace pf::detail {

bool setWindowIcon(SDL_Window* window) {
    if (!window) return false;
    auto icon = Texture::createFromEncoded(FileUtils::getInstance().getDataFromFile(kWindowIconFile),
                                           kWindowIconFile);
    if (!icon) return false;
    const int w = icon->getPixelsWide(), h = icon->getPixelsHigh();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            const Color4B c = icon->getPixel(x, y);
            row[4 * x] = c.r;
            row[4 * x + 1] = c.g;
            row[4 * x + 2] = c.b;
            row[4 * x + 3] = c.a;
        }
    }
    SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
    SDL_FreeSurface(surface);
    return true;
}

}  // namespace pf::detail
