/*
 * Draws the standalone picture files, as opposed to packing frames into a sheet, and hands them
 * back as named pictures without writing anything to disk. One function appends the buttons,
 * balls, gold packs, props and dialog pieces to the caller's list; the other returns the particle
 * texture by itself. Each entry pairs a path and a folder prefix with a canvas size and a drawing
 * callback, and the callbacks rely on the local helpers and on the shared kit, ball, prop and icon
 * drawings. The helpers keep no state between calls. Most of them size their parts as fractions of
 * the canvas, so paint order and proportions matter more than absolute numbers.
 */
#include "tools/imagegen/Files.h"

#include <cstdio>

#include "tools/imagegen/Balls.h"
#include "tools/imagegen/Decor.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Kit.h"
#include "tools/imagegen/Props.h"

namespace imagegen {
namespace {

// The radius comes from the width alone, so a 110-unit canvas gives r = 49.5. The same icon name
// serves both states, because the off look is made here by recolouring and striking through.
void toggleButton(Canvas& cv, const char* icon, bool on) {
    const V2 c = cv.centre();
    const float r = cv.width() * 0.45f;
    kit::roundButton(cv, {c.x, c.y - 2}, r, on ? kit::green() : rgb(110, 120, 148));
    const Shape g = iconShape(icon, {c.x, c.y - r * 0.1f}, r * 1.1f);
    if (on) {
        kit::glyph(cv, g, kit::paper(), r * 0.05f);
        return;
    }
    // Off: the same glyph, dimmed and struck through.
    const V2 a{c.x - r * 0.5f, c.y - r * 0.6f}, b{c.x + r * 0.5f, c.y + r * 0.4f};
    // The slash runs from 0.6r above the centre to 0.4r below it, so its midpoint lies 0.1r above,
    // exactly on the glyph's centre.
    const Shape slash = capsule(a, b, r * 0.08f);
    // A widened copy of the slash is cut out of the glyph first, leaving a strip of button colour
    // on both sides. Without that gap the red stroke would touch the pale glyph.
    kit::glyph(cv, subtract(g, grow(slash, r * 0.08f)), rgb(214, 220, 234), r * 0.05f);
    kit::glyph(cv, slash, rgb(255, 90, 90), r * 0.05f);
}

// A bag of gold: a sack tied at the neck with a coin on its front.
void goldBag(Canvas& cv, V2 c, float s) {
    // s is the full size of the picture, not a radius: the finished sack reaches from 0.42s above
    // c to 0.5s below it.
    const Shape body =
        unite(circle({c.x, c.y + s * 0.12f}, s * 0.36f), polygon({{c.x - s * 0.16f, c.y - s * 0.2f},
                                                                  {c.x + s * 0.16f, c.y - s * 0.2f},
                                                                  {c.x + s * 0.3f, c.y + s * 0.05f},
                                                                  {c.x - s * 0.3f, c.y + s * 0.05f}}));
    // The flared mouth ends 0.22s above c, while the body's circle peaks at 0.24s above, so the
    // two overlap and the union has no gap at the neck.
    const Shape top = polygon({{c.x - s * 0.22f, c.y - s * 0.4f},
                               {c.x + s * 0.22f, c.y - s * 0.4f},
                               {c.x + s * 0.1f, c.y - s * 0.22f},
                               {c.x - s * 0.1f, c.y - s * 0.22f}});
    const Shape sack = grow(unite(body, top), s * 0.02f);
    cv.shadow(sack, {0, s * 0.03f}, s * 0.04f, withAlpha(kit::ink(), 0.5f));
    cv.fill(sack,
            radialStops({c.x - s * 0.12f, c.y - s * 0.05f}, s * 0.55f,
                        {{0.f, rgb(226, 168, 110)}, {0.7f, rgb(176, 110, 60)}, {1.f, rgb(130, 76, 36)}}));
    // The tie covers 0.25s to 0.18s above c and so hides the join at 0.22s. It is painted after
    // the sack and is slightly wider than the neck.
    cv.fill(roundRect(c.x - s * 0.17f, c.y - s * 0.25f, s * 0.34f, s * 0.07f, s * 0.035f), rgb(200, 40, 50));
    // Line width scales with the picture but is never less than one unit: s = 120 gives 2.4, and
    // anything below s = 50 gets 1.
    cv.fill(outline(sack, std::max(1.f, s * 0.02f)), withAlpha(kit::ink(), 0.7f));
    kit::coin(cv, {c.x, c.y + s * 0.14f}, s * 0.17f);
}

// Painted back to front: glow, gold, then the box, whose front hides whatever part of the coins
// hangs below the rim at y. The five flat coins sit at 18, 34, 50, 66 and 82 % of the width,
// alternately 0.06s and 0.11s above the rim, so the heap looks uneven.
void goldChest(Canvas& cv, V2 c, float s) {
    kit::glow(cv, {c.x, c.y - s * 0.1f}, s * 0.5f, withAlpha(rgb(255, 236, 140), 0.8f));
    const float w = s * 0.8f, h = s * 0.42f, x = c.x - w * 0.5f, y = c.y - s * 0.02f;
    // Gold heaped above the rim.
    for (int i = 0; i < 5; ++i)
        kit::coinFlat(cv, {x + w * (0.18f + 0.16f * i), y - s * (0.06f + 0.05f * (i % 2))}, s * 0.12f,
                      s * 0.05f, s * 0.03f);
    kit::coin(cv, {c.x - s * 0.12f, y - s * 0.16f}, s * 0.11f);
    kit::coin(cv, {c.x + s * 0.15f, y - s * 0.12f}, s * 0.1f);
    const Shape box = roundRect(x, y, w, h, s * 0.05f);
    cv.shadow(box, {0, s * 0.03f}, s * 0.04f, withAlpha(kit::ink(), 0.5f));
    cv.fill(box, vertical(y, rgb(190, 110, 50), y + h, rgb(120, 60, 26)));
    cv.fill(roundRect(x, y, w, h * 0.22f, s * 0.03f),
            vertical(y, rgb(255, 210, 70), y + h * 0.22f, rgb(210, 130, 20)));
    // Both straps are 0.08w wide, so starting at 0.12w and 0.8w leaves the same 0.12w margin at
    // either side.
    for (float bx : {x + w * 0.12f, x + w * 0.8f})
        cv.fill(roundRect(bx, y, w * 0.08f, h, 0), vertical(y, rgb(255, 210, 70), y + h, rgb(190, 110, 16)));
    cv.fill(roundRect(c.x - s * 0.06f, y + h * 0.3f, s * 0.12f, h * 0.34f, s * 0.02f), rgb(255, 220, 90));
    cv.fill(circle({c.x, y + h * 0.44f}, s * 0.02f), rgb(90, 40, 10));
    cv.fill(outline(box, std::max(1.f, s * 0.018f)), withAlpha(kit::ink(), 0.7f));
}

// Gold packs, growing from one coin to a chest.
void goldPack(Canvas& cv, int n) {
    // Every pack is laid out in fractions of the width around the centre, which lets the 120-unit
    // symbols and the 200-unit big picture share this code.
    const float s = cv.width();
    const V2 c = cv.centre();
    switch (n) {
        case 1:
            kit::coin(cv, c, s * 0.3f);
            break;
        case 2:
            kit::coin(cv, {c.x - s * 0.12f, c.y + s * 0.04f}, s * 0.26f);
            kit::coin(cv, {c.x + s * 0.13f, c.y - s * 0.06f}, s * 0.26f);
            break;
        case 3:
            kit::coinStack(cv, {c.x, c.y + s * 0.16f}, s * 0.3f, 4);
            break;
        case 4:
            // Where stacks overlap, those standing lower in the picture are drawn later so that
            // they appear in front. Cases 5 and 6 keep the same order.
            kit::coinStack(cv, {c.x - s * 0.17f, c.y + s * 0.1f}, s * 0.22f, 5);
            kit::coinStack(cv, {c.x + s * 0.17f, c.y + s * 0.22f}, s * 0.22f, 3);
            break;
        case 5:
            kit::coinStack(cv, {c.x, c.y + s * 0.06f}, s * 0.2f, 6);
            kit::coinStack(cv, {c.x - s * 0.24f, c.y + s * 0.24f}, s * 0.2f, 3);
            kit::coinStack(cv, {c.x + s * 0.24f, c.y + s * 0.24f}, s * 0.2f, 4);
            break;
        case 6:
            kit::coinStack(cv, {c.x - s * 0.2f, c.y + s * 0.1f}, s * 0.18f, 6);
            kit::coinStack(cv, {c.x + s * 0.2f, c.y + s * 0.1f}, s * 0.18f, 7);
            kit::coinStack(cv, {c.x, c.y + s * 0.26f}, s * 0.2f, 4);
            kit::coin(cv, {c.x + s * 0.3f, c.y + s * 0.28f}, s * 0.13f);
            break;
        case 7:
            goldBag(cv, c, s);
            break;
        // Pack 8 lands here, as would any number outside 1 to 7. The chest is moved down by 0.08s
        // to make room for the gold above it; at s = 120 its box then ends at 117.6, just inside
        // the canvas.
        default:
            goldChest(cv, {c.x, c.y + s * 0.08f}, s);
            break;
    }
}

void mysteryBall(Canvas& cv) {
    const V2 c = cv.centre();
    const float r = cv.width() * 0.4f;
    cv.shadow(circle(c, r), {0, r * 0.06f}, r * 0.08f, withAlpha(kit::ink(), 0.5f));
    cv.fill(circle(c, r),
            linearStops({c.x - r, c.y - r}, {c.x + r, c.y + r},
                        {{0.f, rgb(255, 110, 170)}, {0.5f, rgb(150, 90, 240)}, {1.f, rgb(40, 160, 255)}}));
    kit::glyph(cv, iconShape("help", c, r * 1.3f), kit::paper(), r * 0.05f);
    // Shading goes on last, over the question mark too, so the mark looks painted on the ball
    // rather than laid on top of it.
    kit::sphereShade(cv, c, r);
}

// The lid ends 0.02s above the centre and the box starts 0.05s above it; this 0.03s overlap keeps
// the background from showing between them.
void giftBox(Canvas& cv) {
    const float s = cv.width();
    const V2 c = cv.centre();
    const Shape box = roundRect(c.x - s * 0.32f, c.y - s * 0.05f, s * 0.64f, s * 0.4f, s * 0.04f);
    const Shape lid = roundRect(c.x - s * 0.38f, c.y - s * 0.2f, s * 0.76f, s * 0.18f, s * 0.04f);
    cv.shadow(unite(box, lid), {0, s * 0.03f}, s * 0.04f, withAlpha(kit::ink(), 0.5f));
    cv.fill(box, vertical(c.y, rgb(255, 90, 120), c.y + s * 0.35f, rgb(200, 30, 70)));
    cv.fill(lid, vertical(c.y - s * 0.2f, rgb(255, 130, 150), c.y, rgb(230, 50, 90)));
    const Shape ribbon = roundRect(c.x - s * 0.06f, c.y - s * 0.2f, s * 0.12f, s * 0.55f, 0);
    // Clipping to the box and lid together keeps the ribbon inside their silhouette.
    cv.fill(intersect(ribbon, unite(box, lid)),
            vertical(c.y - s * 0.2f, rgb(255, 240, 140), c.y + s * 0.35f, rgb(240, 170, 20)));
    for (float side : {-1.f, 1.f}) {
        const V2 lc{c.x + side * s * 0.13f, c.y - s * 0.29f};
        // Each loop is an ellipse with a smaller one cut out, turned about its own centre. The
        // sign of side flips both position and angle, so the two loops mirror each other.
        const Shape loop = rotated(
            subtract(ellipse(lc, s * 0.14f, s * 0.08f), ellipse(lc, s * 0.07f, s * 0.03f)), lc, side * -25.f);
        cv.fill(loop, rgb(255, 214, 60));
        cv.fill(outline(loop, std::max(1.f, s * 0.012f)), withAlpha(kit::ink(), 0.6f));
    }
    // The knot must follow the loops, since it covers their inner ends where they meet at the
    // middle.
    cv.fill(circle({c.x, c.y - s * 0.24f}, s * 0.05f), rgb(255, 196, 40));
    cv.fill(outline(unite(box, lid), std::max(1.f, s * 0.015f)), withAlpha(kit::ink(), 0.7f));
    cv.fill(intersect(lid, roundRect(c.x - s * 0.36f, c.y - s * 0.19f, s * 0.72f, s * 0.05f, 0)),
            withAlpha(kit::white(), 0.3f));
}

void rowPlate(Canvas& cv) {
    const float w = cv.width(), h = cv.height();
    const Shape plate = roundRect(4, 3, w - 8, h - 8, 24);
    cv.shadow(plate, {0, 3}, 4, withAlpha(kit::ink(), 0.5f));
    cv.fill(plate, vertical(3, rgb(74, 90, 156), h - 5, rgb(56, 68, 124)));
    // Subtracting the plate shifted 3 units down leaves only a thin sliver along the top edge,
    // which becomes the highlight.
    cv.fill(subtract(plate, moved(plate, {0, 3})), withAlpha(kit::white(), 0.25f));
    // A round well on the left for the pack picture.
    cv.fill(circle({h * 0.55f, h * 0.5f}, h * 0.4f), withAlpha(kit::ink(), 0.25f));
    cv.fill(outline(plate, 2.5f), withAlpha(kit::ink(), 0.7f));
}

// Pads to two digits, so 7 becomes "07". The return type is a string, so the characters are copied
// out before the local buffer goes away.
std::string two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// Appends to out and leaves existing entries alone. The scale argument is 1 throughout, so canvas
// units here equal pixels. The order of the calls is the order in the list.
void addGameFiles(Pictures& out) {
    const std::string img = "img", big = "img/Big/Ball", sym = "res/res/Symbol", dlg = "res/res/Dlg";
    out.push_back(draw("img/Gold.png", img, 56, 56, 1, [](Canvas& cv) { kit::coin(cv, {28, 27}, 25); }));
    out.push_back(draw("img/Hand.png", img, 110, 130, 1, drawHand));
    out.push_back(
        draw("img/BtnSoundOn.png", img, 110, 110, 1, [](Canvas& cv) { toggleButton(cv, "sound_on", true); }));
    // Uses the "sound_on" icon deliberately: toggleButton adds the slash itself.
    out.push_back(draw("img/BtnSoundOff.png", img, 110, 110, 1,
                       [](Canvas& cv) { toggleButton(cv, "sound_on", false); }));
    out.push_back(
        draw("img/BtnMusicOn.png", img, 110, 110, 1, [](Canvas& cv) { toggleButton(cv, "music", true); }));
    out.push_back(
        draw("img/BtnMusicOff.png", img, 110, 110, 1, [](Canvas& cv) { toggleButton(cv, "music", false); }));
    out.push_back(
        draw("img/BtnShakeOn.png", img, 110, 110, 1, [](Canvas& cv) { toggleButton(cv, "vibrate", true); }));
    out.push_back(draw("img/BtnShakeOff.png", img, 110, 110, 1,
                       [](Canvas& cv) { toggleButton(cv, "vibrate", false); }));
    // Radius 97 on a 200-pixel canvas leaves 3 pixels free on each side. The skin number is
    // captured by value, so each callback holds its own.
    for (int n = 1; n <= kBallSkins; ++n)
        out.push_back(draw(big + "/big_ball_" + std::to_string(n) + ".png", big, 200, 200, 1,
                           [n](Canvas& cv) { drawBall(cv, n, cv.centre(), 97); }));
    out.push_back(draw(big + "/big_gem_01.png", big, 200, 200, 1, [](Canvas& cv) {
        kit::glow(cv, {100, 96}, 96, withAlpha(rgb(255, 230, 120), 0.7f));
        goldPack(cv, 6);
    }));
    for (int n = 1; n <= 8; ++n)
        out.push_back(
            draw(sym + "/gem_" + two(n) + ".png", sym, 120, 120, 1, [n](Canvas& cv) { goldPack(cv, n); }));
    // Position decides the file number: props[0] becomes prop_01 and props[7] prop_08. Reordering
    // changes which picture a file holds, and the loop bound must stay equal to the array's
    // length.
    const Prop props[8] = {Prop::Split,        Prop::Ball3,      Prop::Protect,  Prop::Life,
                           Prop::InfiniteLife, Prop::ControlAdd, Prop::FireBall, Prop::Gold};
    for (int n = 1; n <= 8; ++n) {
        const Prop p = props[n - 1];
        out.push_back(draw(sym + "/prop_" + two(n) + ".png", sym, 120, 120, 1,
                           [p](Canvas& cv) { drawProp(cv, p, cv.centre(), 116); }));
    }
    out.push_back(draw(sym + "/prop_09.png", sym, 120, 120, 1, mysteryBall));
    out.push_back(draw(sym + "/prop_10.png", sym, 120, 120, 1, giftBox));
    // The names with a trailing underscore repeat props 1 and 3 from the table above, Split and
    // Protect, so they must follow if the table is reordered.
    out.push_back(draw(sym + "/prop_01_.png", sym, 120, 120, 1,
                       [](Canvas& cv) { drawProp(cv, Prop::Split, cv.centre(), 116, true); }));
    out.push_back(draw(sym + "/prop_03_.png", sym, 120, 120, 1,
                       [](Canvas& cv) { drawProp(cv, Prop::Protect, cv.centre(), 116, true); }));
    out.push_back(draw(dlg + "/Obtain/obtain01.png", dlg, 480, 480, 1, drawSunburst));
    out.push_back(draw(dlg + "/Obtain/btn_ad_reward.png", dlg, 260, 96, 1, [](Canvas& cv) {
        kit::button(cv, {4, 3, 256, 90}, kit::purple(), 34);
        kit::glyph(cv, iconShape("video", {52, 42}, 54), kit::paper(), 2);
    }));
    // Only the button's plate is drawn, with no lettering or glyph; the buy button below is the
    // same.
    out.push_back(draw(dlg + "/7Day/btn_receive.png", dlg, 240, 88, 1, [](Canvas& cv) {
        kit::button(cv, {4, 3, 236, 82}, kit::green(), 30);
    }));
    out.push_back(draw(dlg + "/Store/btn_buy.png", dlg, 180, 76, 1, [](Canvas& cv) {
        kit::button(cv, {4, 3, 176, 70}, kit::orange(), 26);
    }));
    out.push_back(draw(dlg + "/Store/btn_select03.png", dlg, 600, 128, 1, rowPlate));
}

// Returned to the caller instead of joining the list that addGameFiles fills.
Picture fireParticleTexture() {
    return draw("plist/fire_ball.png", "plist", 64, 64, 1, [](Canvas& cv) {
        const V2 c = cv.centre();
        // Every stop is white and only the alpha falls: 0.85 at 8 pixels from the centre, 0.3 at
        // 19.2 and 0 at 32. Reaching zero exactly at the circle's radius keeps a hard rim from
        // showing.
        cv.fill(circle(c, 32), radialStops(c, 32,
                                           {{0.f, withAlpha(kit::white(), 1.f)},
                                            {0.25f, withAlpha(kit::white(), 0.85f)},
                                            {0.6f, withAlpha(kit::white(), 0.3f)},
                                            {1.f, withAlpha(kit::white(), 0.f)}}));
    });
}

}  // namespace imagegen
