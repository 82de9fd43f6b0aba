#pragma once
// The window's icon ("_NET_WM_ICON" on X11): the game's own picture, read
// through FileUtils like every other asset.
struct SDL_Window;

namespace pf::detail {

/// The asset that is the window's icon.
constexpr const char* kWindowIconFile = "img/Icon.png";

/// Gives window the icon; false (and the window keeps the system's) when it cannot be read.
bool setWindowIcon(SDL_Window* window);

}  // namespace pf::detail
