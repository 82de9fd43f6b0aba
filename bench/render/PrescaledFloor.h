#pragma once
// The practical floor of a software frame: SDL drawing the frame's sprites as
// cheaply as it can. Each quad of a frame is scaled (linear) and tinted once to
// the size and colour it is drawn at, and copied unturned with SDL_RenderCopy,
// its one unscaled blit, onto SDL's software renderer on a surface of the same
// size; solid quads are fills. Meshes that are not one quad (particles, the
// aim line's dots) are left out, so the floor is if anything too low.
#include <SDL.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/render/Renderer.h"

namespace bench {

class PrescaledFloor {
public:
    PrescaledFloor(int width, int height);
    ~PrescaledFloor();
    PrescaledFloor(const PrescaledFloor&) = delete;
    PrescaledFloor& operator=(const PrescaledFloor&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    /// Takes a frame's quads (Renderer::getLastQuads) and background, and makes
    /// the copies it has not made yet; keep this out of the timing.
    void take(const std::vector<pf::DrawnQuad>& quads, pf::Color4B clear);
    /// Draws the taken frame; its seconds.
    double draw();
    /// Copies in the last frame taken.
    int sprites() const { return static_cast<int>(items_.size()); }

private:
    struct Item {
        SDL_Texture* texture = nullptr;  // null: a fill
        SDL_Rect dst{};
        SDL_Color color{};  // a fill's colour; a copy's alpha
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool clipped = false;
        SDL_Rect clip{};
    };
    using Key = std::tuple<const pf::Texture*, int, int, int, int, int, int, uint32_t>;
    SDL_Texture* copyOf(const pf::DrawnQuad& q, const SDL_Rect& src, int w, int h);

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    pf::Color4B clear_;
    std::map<Key, SDL_Texture*> copies_;
    std::vector<std::shared_ptr<pf::Texture>> held_;
    std::vector<Item> items_;
};

}  // namespace bench
