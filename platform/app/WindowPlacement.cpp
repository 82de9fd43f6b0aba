#include "platform/app/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace pf {

PointRect placeWindow(int w, int h, const PointRect& usable, const WindowBorders& borders) {
    PointRect out{0, 0, std::max(w, 1), std::max(h, 1)};
    if (usable.w <= 0 || usable.h <= 0) return out;
    const int roomW = std::max(usable.w - borders.left - borders.right, 1);
    const int roomH = std::max(usable.h - borders.top - borders.bottom, 1);
    // One factor for both sides keeps the shape.
    const double factor =
        std::min({1.0, static_cast<double>(roomW) / out.w, static_cast<double>(roomH) / out.h});
    if (factor < 1.0) {
        out.w = std::max(1, static_cast<int>(std::floor(out.w * factor)));
        out.h = std::max(1, static_cast<int>(std::floor(out.h * factor)));
    }
    out.w = std::min(out.w, roomW);
    out.h = std::min(out.h, roomH);
    // Centred in the room the frame leaves, so the title bar stays on the display.
    out.x = usable.x + borders.left + (roomW - out.w) / 2;
    out.y = usable.y + borders.top + (roomH - out.h) / 2;
    return out;
}

}  // namespace pf
