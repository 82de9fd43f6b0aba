#pragma once
// Where the desktop window first opens: the asked size, made smaller in its own
// shape until it and its frame fit the display's usable area, centred in it.
namespace pf {

/// A rectangle of whole points, origin at the top-left.
struct PointRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// The decorations a window manager adds round a window, in points.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

/// The window's client area for a wish of w × h points on a display whose usable
/// area is usable (empty when unknown: the wish as it is, centred at the origin).
/// The shape stays (a portrait window stays portrait) and the frame never hangs
/// off the area.
PointRect placeWindow(int w, int h, const PointRect& usable, const WindowBorders& borders);

}  // namespace pf
