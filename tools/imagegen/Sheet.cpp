/*
 * Paints the frames of the shared sprite sheet and appends them to a list of pictures.
 * addSheetFrames pairs each frame name with a size in design units and a paint function, and draw
 * runs that function at once on a fresh canvas. The painters take their measures from the canvas,
 * layering body, shading, gloss and outline in that order where they have them. drawPaddle and
 * drawLevelButton are visible outside so that other pictures can reuse them.
 */
#include "tools/imagegen/Sheet.h"

#include "tools/imagegen/Balls.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Kit.h"
#include "tools/imagegen/Props.h"

namespace imagegen {
namespace {

// Every frame made here carries this group, so the frames stay together in one section.
const char* kGroup = "img/img.plist";

// A white brick with a soft bevel: the game tints it, so white must be the face colour.
void square(Canvas& cv) {
    const float s = cv.width(), rad = s * 0.14f, bevel = s * 0.08f;
    const Shape whole = roundRect(0, 0, s, s, rad);
    cv.fill(whole, vertical(0, rgb(212, 216, 226), s, rgb(160, 164, 182)));
    // The face sits higher than the middle of the body, so more of the darker body shows below it:
    // for s = 60 the strip is 2.4 at the top and 7.2 at the bottom, which reads as light from
    // above.
    const Shape face = roundRect(bevel * 0.6f, bevel * 0.5f, s - bevel * 1.2f, s - bevel * 2.0f, rad * 0.8f);
    cv.fill(face, vertical(0, rgb(255, 255, 255), s, rgb(236, 238, 244)));
    // Taking away a copy shifted down leaves only a thin bright line along the top edge of the
    // face.
    cv.fill(subtract(face, moved(face, {0, bevel * 0.35f})), withAlpha(kit::white(), 0.9f));
    const Shape gloss = intersect(ellipse({s * 0.32f, s * 0.22f}, s * 0.2f, s * 0.09f), face);
    cv.fill(rotated(gloss, {s * 0.32f, s * 0.22f}, -12.f), withAlpha(kit::white(), 0.9f));
    cv.fill(outline(whole, s * 0.03f), withAlpha(rgb(140, 146, 166), 0.6f));
}

void protectBorder(Canvas& cv) {
    const float w = cv.width(), h = cv.height();
    cv.fill(roundRect(0, 0, w, h, h * 0.5f), withAlpha(rgb(60, 220, 255), 0.35f));
    // The solid core is inset by a fifth of the height, so the translucent layer beneath shows
    // around it as a halo. At a height of 10 that is 2 on every side.
    cv.fill(roundRect(h * 0.2f, h * 0.2f, w - h * 0.4f, h * 0.6f, h * 0.3f),
            vertical(h * 0.2f, rgb(170, 250, 255), h * 0.8f, rgb(30, 180, 240)));
    cv.fill(roundRect(h * 0.5f, h * 0.36f, w - h, h * 0.18f, h * 0.09f), withAlpha(kit::white(), 0.9f));
}

void tab(Canvas& cv, bool active) {
    const float w = cv.width(), h = cv.height();
    kit::button(cv, {3, 3, w - 3, h - 5}, active ? kit::orange() : rgb(66, 80, 136), 22);
    // Dims the idle tab over the same area as the button. The button takes a box of corners while
    // roundRect takes a size, so the corners {3, 3, w - 3, h - 5} turn into w - 6 by h - 8 here;
    // change both together.
    if (!active) cv.fill(roundRect(3, 3, w - 6, h - 8, 22), withAlpha(kit::navy(), 0.25f));
}

void shopButton(Canvas& cv, Rgba base, bool video) {
    const float w = cv.width(), h = cv.height();
    kit::button(cv, {3, 2, w - 3, h - 4}, base, 20);
    // Only the video variant gets an icon, centred a little above the middle of the canvas.
    if (video) kit::glyph(cv, iconShape("video", {w * 0.5f, h * 0.45f}, h * 0.62f), kit::paper(), 1.5f);
}

}  // namespace

void drawPaddle(Canvas& cv, bool wide) {
    const float w = cv.width(), h = cv.height(), r = h * 0.5f;
    const Shape body = roundRect(0, 0, w, h, r);
    cv.fill(body, vertical(0, rgb(150, 236, 255), h, rgb(20, 120, 220)));
    const Rgba cap = wide ? kit::gold() : kit::orange();
    const float cw = h * 1.1f;
    // The end pieces are plain rectangles; intersecting them with the body gives them the rounded
    // ends of the paddle.
    const Shape caps = intersect(body, unite(roundRect(0, 0, cw, h, 0), roundRect(w - cw, 0, cw, h, 0)));
    cv.fill(caps, vertical(0, lighten(cap, 0.35f), h, darken(cap, 0.2f)));
    // Dark seams centred on the inner edge of each cap, 0.16 h wide. At h = 20 a cap is 22 long
    // and its seam covers 20.4 to 23.6.
    cv.fill(intersect(body, unite(roundRect(cw - h * 0.08f, 0, h * 0.16f, h, 0),
                                  roundRect(w - cw - h * 0.08f, 0, h * 0.16f, h, 0))),
            withAlpha(kit::ink(), 0.5f));
    if (wide)
        for (float x : {w * 0.5f - h * 0.9f, w * 0.5f + h * 0.9f}) {
            // Each arrowhead points away from the middle. On the 150 x 20 paddle the bases stand
            // at x = 57 and 93, and the left tip lies at 50.6 before rounding.
            const float d = x < w * 0.5f ? -1.f : 1.f;
            cv.fill(grow(polygon({{x, h * 0.3f}, {x + d * h * 0.32f, h * 0.5f}, {x, h * 0.7f}}), h * 0.04f),
                    withAlpha(kit::white(), 0.8f));
        }
    cv.fill(roundRect(h * 0.3f, h * 0.12f, w - h * 0.6f, h * 0.3f, h * 0.15f),
            withAlpha(kit::white(), 0.55f));
    // Drawn last so that it covers the edges of the caps and gloss; the lower limit of 1 keeps the
    // line visible on a small canvas.
    cv.fill(outline(body, std::max(1.f, h * 0.08f)), withAlpha(kit::ink(), 0.7f));
}

// Measures come from the width alone, so the canvas is expected to be square. The margin m leaves
// room around the button, 7.2 on a canvas of 120, which the glow of the current level needs.
void drawLevelButton(Canvas& cv, LevelLook look) {
    const float s = cv.width();
    const float m = s * 0.06f;
    const Box box{m, m, s - m, s - m * 1.1f};
    switch (look) {
        case LevelLook::Cleared:
            kit::button(cv, box, kit::green(), s * 0.24f);
            break;
        case LevelLook::Open:
            kit::button(cv, box, kit::blue(), s * 0.24f);
            break;
        case LevelLook::Current:
            // The current level glows, so the eye finds it on a long map.
            cv.shadow(roundRect(box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0, s * 0.24f), {0, 0},
                      m * 0.9f, withAlpha(rgb(255, 230, 90), 0.9f));
            kit::button(cv, box, kit::orange(), s * 0.24f);
            break;
        case LevelLook::Locked:
            kit::button(cv, box, rgb(88, 100, 136), s * 0.24f);
            kit::glyph(cv, iconShape("lock", {s * 0.5f, s * 0.47f}, s * 0.5f), rgb(196, 204, 228), s * 0.02f);
            break;
    }
}

void addSheetFrames(Pictures& out) {
    // One scale for the whole sheet: a frame of 60 x 60 units becomes 120 x 120 pixels.
    const float k = kSheetScale;
    out.push_back(draw("SQUARE.png", kGroup, 60, 60, k, square));
    // Both paddles are 20 high and differ in width, so their caps, which depend on the height,
    // come out the same size.
    out.push_back(draw("Control.png", kGroup, 122, 20, k, [](Canvas& cv) { drawPaddle(cv, false); }));
    out.push_back(draw("ControlAdd2.png", kGroup, 150, 20, k, [](Canvas& cv) { drawPaddle(cv, true); }));
    out.push_back(draw("Box.png", kGroup, 720, 10, k, protectBorder));
    const std::pair<const char*, Prop> props[] = {{"Split.png", Prop::Split},
                                                  {"Ball3.png", Prop::Ball3},
                                                  {"BProtect.png", Prop::Protect},
                                                  {"Life.png", Prop::Life},
                                                  {"InfiniteLife.png", Prop::InfiniteLife},
                                                  {"ControlAdd.png", Prop::ControlAdd},
                                                  {"FireBall.png", Prop::FireBall},
                                                  {"Gold.png", Prop::Gold}};
    for (const auto& [name, prop] : props) {
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const Prop p = prop;
        out.push_back(draw(name, kGroup, 60, 60, k, [p](Canvas& cv) { drawProp(cv, p, cv.centre(), 60); }));
    }
    out.push_back(
        draw("BtnOk.png", kGroup, 120, 120, k, [](Canvas& cv) { drawLevelButton(cv, LevelLook::Cleared); }));
    // The names do not mirror the looks: BtnNo.png holds the current level and BtnOk.png a cleared
    // one. LevelLook::Open has no frame in this sheet.
    out.push_back(
        draw("BtnNo.png", kGroup, 120, 120, k, [](Canvas& cv) { drawLevelButton(cv, LevelLook::Current); }));
    out.push_back(
        draw("BtnLock.png", kGroup, 120, 120, k, [](Canvas& cv) { drawLevelButton(cv, LevelLook::Locked); }));
    out.push_back(draw("ShopTabActive.png", kGroup, 290, 84, k, [](Canvas& cv) { tab(cv, true); }));
    out.push_back(draw("ShopTabHide.png", kGroup, 290, 84, k, [](Canvas& cv) { tab(cv, false); }));
    out.push_back(draw("ShopBallSelect.png", kGroup, 170, 64, k,
                       [](Canvas& cv) { shopButton(cv, kit::green(), false); }));
    out.push_back(draw("ShopBallPrice.png", kGroup, 170, 64, k,
                       [](Canvas& cv) { shopButton(cv, kit::orange(), false); }));
    out.push_back(draw("ShopBallVideo.png", kGroup, 170, 64, k,
                       [](Canvas& cv) { shopButton(cv, kit::purple(), true); }));
    // Skins count from 1, so the files run from 1.png to the number kBallSkins. A radius of 23.5
    // on a canvas of 48 leaves half a unit free at each side.
    for (int n = 1; n <= kBallSkins; ++n)
        out.push_back(draw(std::to_string(n) + ".png", kGroup, 48, 48, k,
                           [n](Canvas& cv) { drawBall(cv, n, cv.centre(), 23.5f); }));
}

}  // namespace imagegen
