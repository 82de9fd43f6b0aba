#include "tools/imagegen/AppIcon.h"

#include "tools/imagegen/Balls.h"
#include "tools/imagegen/Kit.h"
#include "tools/imagegen/Sheet.h"

namespace imagegen {
namespace {

constexpr float kSide = 256.f;  // the drawing's units, whatever the pixel size

// One brick of the field in its colour, bevelled and glossed like the sheet's.
void brick(Canvas& cv, float x, float y, float w, float h, Rgba c) {
    const Shape body = roundRect(x, y, w, h, h * 0.28f);
    cv.fill(body, vertical(y, lighten(c, 0.25f), y + h, darken(c, 0.2f)));
    const Shape face = roundRect(x + h * 0.12f, y + h * 0.1f, w - h * 0.24f, h * 0.62f, h * 0.22f);
    cv.fill(face, vertical(y, lighten(c, 0.45f), y + h * 0.7f, c));
    cv.fill(intersect(ellipse({x + w * 0.3f, y + h * 0.26f}, w * 0.2f, h * 0.14f), face),
            withAlpha(kit::white(), 0.8f));
    cv.fill(outline(body, 2.5f), withAlpha(kit::ink(), 0.6f));
}

}  // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> kSizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return kSizes;
}

Picture appIcon(const std::string& name, int px) {
    return draw(name, "icon", kSide, kSide, px / kSide, [](Canvas& cv) {
        const float s = kSide;
        // The tile: the field's navy, lighter towards the top, a thin rim.
        const Shape tile = roundRect(8, 8, s - 16, s - 16, 52);
        cv.shadow(tile, {0, 4}, 6, withAlpha(kit::ink(), 0.5f));
        cv.fill(tile, vertical(8, rgb(58, 70, 124), s - 8, kit::navy()));
        // Three rows of bricks, one knocked out where the ball went through.
        const Rgba rows[3][4] = {{kit::red(), kit::orange(), kit::yellow(), kit::green()},
                                 {kit::pink(), kit::purple(), kit::blue(), kit::teal()},
                                 {kit::orange(), kit::green(), kit::red(), kit::blue()}};
        const float bw = 46, bh = 26, gap = 6, left = (s - 4 * bw - 3 * gap) * 0.5f, top = 42;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                if (!(r == 2 && c == 2))
                    brick(cv, left + c * (bw + gap), top + r * (bh + gap), bw, bh, rows[r][c]);
        // The ball on its way up, with a short fading trail from the paddle.
        const V2 ball{150, 150};
        for (int i = 1; i <= 3; ++i)
            cv.fill(circle({ball.x - 12.f * i, ball.y + 22.f * i}, 11 - 2.5f * i),
                    withAlpha(kit::white(), 0.5f - 0.12f * i));
        drawBall(cv, 1, ball, 17);
        // The paddle, drawn as in the game.
        Canvas paddle(120, 22, cv.pxPerUnit() * 2);
        drawPaddle(paddle, false);
        cv.drawImage(paddle.image(), (s - 120) * 0.5f, 196, 120, 22);
        cv.fill(outline(tile, 3), withAlpha(rgb(120, 140, 210), 0.7f));
    });
}

}  // namespace imagegen
