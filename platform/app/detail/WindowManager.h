#pragma once
// What the desktop's window manager does for the game's window.
struct SDL_Window;

namespace pf::detail {

/// Whether something will make the window full screen when SDL asks for it. On
/// X11 that is a window manager that says it supports "_NET_WM_STATE_FULLSCREEN";
/// on a bare X server (a kiosk started with `startx brickfield`) SDL asks no one
/// and then draws a screen-sized frame into the unchanged window. Other video
/// drivers do it themselves.
bool windowManagerMakesFullscreen(SDL_Window* window);

}  // namespace pf::detail
