/*
 * Draws the pictures that dialogs, buttons, bars and the level map are put together from, and
 * appends them to one list. addUiKit makes each picture through draw, which sets up a canvas, runs
 * a painter on it at once and keeps the resulting image; saving is left to the caller. The
 * painters lay fills over one another from back to front, so the order of their calls is part of
 * the drawing. Panel sizes come from the table in PanelFrames.h, while the other sizes and the
 * file names are spelled out in addUiKit.
 */
#include "tools/imagegen/UiKit.h"

#include "tools/imagegen/Decor.h"
#include "tools/imagegen/Icons.h"
#include "tools/imagegen/Kit.h"
#include "tools/imagegen/PanelFrames.h"
#include "tools/imagegen/Sheet.h"

namespace imagegen {
namespace {

// Relative to the asset root and ending in a slash, because file names are appended to it
// directly.
const std::string kDir = "res/res/UI/";

// A dialog panel: raised navy body, a bright title band (when it has one), an
// inset content well; the geometry is PanelFrames.h's.
void panel(Canvas& cv, const PanelFrame& frame) {
    const float w = cv.width(), h = cv.height(), m = kPanelMargin, rad = 40;
    const float band = frame.band;
    // The body ends 4 units short of the bottom margin, which leaves the shadow, shifted down by
    // 6, more room below than above.
    const Shape body = roundRect(m, m, w - 2 * m, h - 2 * m - 4, rad);
    cv.shadow(body, {0, 6}, 9, withAlpha(kit::ink(), 0.6f));
    cv.fill(grow(body, 0), rgb(104, 128, 214));
    const Shape face = grow(body, -kPanelBorder);
    cv.fill(face, vertical(m, rgb(54, 68, 122), h - m, rgb(40, 50, 94)));
    if (band > 0) {
        // Title band with its own gloss.
        const Shape head = intersect(face, roundRect(m, m, w - 2 * m, band, 0));
        // The rectangle starts at the body's top edge and is wider than the face, so the
        // intersection trims it to the face's rounded corners. With a band of 100 it spans y 10 to
        // 110, of which 16 to 110 shows: the height of 94 that PanelBandBox reports.
        cv.fill(head, vertical(m, rgb(96, 150, 255), m + band, rgb(52, 100, 230)));
        cv.fill(intersect(head, roundRect(m, m, w - 2 * m, band * 0.45f, 0)), withAlpha(kit::white(), 0.18f));
        // A dark seam that straddles the band's lower edge, from 3 units above it to 2 below.
        cv.fill(intersect(face, roundRect(m, m + band - 3, w - 2 * m, 5, 0)), withAlpha(kit::ink(), 0.45f));
    }
    // The content well.
    const PanelBox wb = PanelWellBox(frame);
    const Shape well = roundRect(wb.x, wb.y, wb.w, wb.h, 26);
    cv.fill(well, withAlpha(rgb(22, 28, 56), 0.55f));
    // Taking away the well moved down by 4 leaves a thin sliver along its top edge, which reads as
    // the shadow of a sunken surface. The light sliver on the body below is made the same way and
    // makes the panel look raised.
    cv.fill(subtract(well, moved(well, {0, 4})), withAlpha(kit::ink(), 0.5f));
    cv.fill(outline(body, 3), withAlpha(kit::ink(), 0.8f));
    // Shrunk by 2 so that the highlight starts inside the outline, whose 3 units reach 1.5 to
    // either side of the body's edge.
    cv.fill(subtract(grow(body, -2), moved(grow(body, -2), {0, 3})), withAlpha(kit::white(), 0.35f));
}

void timebarBack(Canvas& cv) {
    const float w = cv.width(), h = cv.height();
    const Shape bar = roundRect(2, 2, w - 4, h - 4, (h - 4) * 0.5f);
    cv.fill(bar, rgb(92, 110, 170));
    // At 480 x 40 the bar is 476 x 36 and this well 468 x 28, exactly the size addUiKit gives
    // timebar_fill.png. Change the inset, the border or either picture's size only together with
    // the others.
    const Shape well = grow(bar, -4);
    cv.fill(well, vertical(0, rgb(14, 18, 38), h, rgb(30, 38, 70)));
    cv.fill(subtract(well, moved(well, {0, 3})), withAlpha(kit::ink(), 0.7f));
    cv.fill(outline(bar, 2), withAlpha(kit::ink(), 0.8f));
}

void timebarFill(Canvas& cv) {
    const float w = cv.width(), h = cv.height();
    const Shape bar = roundRect(0, 0, w, h, h * 0.5f);
    // The colour runs along the whole width, red at the left through yellow at 35 % to green, so
    // each part of the bar has its fixed colour.
    cv.fill(bar,
            linearStops({0, 0}, {w, 0},
                        {{0.f, rgb(255, 90, 60)}, {0.35f, rgb(255, 200, 40)}, {1.f, rgb(100, 220, 70)}}));
    cv.fill(bar, vertical(0, withAlpha(kit::white(), 0.f), h, withAlpha(kit::ink(), 0.25f)));
    // The gloss strip's radius is half its height, which gives it round ends; it begins 0.4 of the
    // bar's height in from each side to stay clear of the bar's own round ends.
    cv.fill(roundRect(h * 0.4f, h * 0.16f, w - h * 0.8f, h * 0.26f, h * 0.13f),
            withAlpha(kit::white(), 0.5f));
}

void badgeDot(Canvas& cv) {
    const V2 c = cv.centre();
    const float r = cv.width() * 0.42f;
    cv.shadow(circle(c, r), {0, 1.5f}, 2, withAlpha(kit::ink(), 0.5f));
    cv.fill(circle(c, r), kit::white());
    // The red disc covers 78 % of the white one and leaves a ring: about 15.1 against 11.8 units
    // of radius in the 36 unit picture.
    cv.fill(circle(c, r * 0.78f), vertical(c.y - r, rgb(255, 110, 110), c.y + r, rgb(220, 30, 50)));
    cv.fill(outline(circle(c, r), 1.5f), withAlpha(kit::ink(), 0.7f));
}

void mapDot(Canvas& cv) {
    const V2 c = cv.centre();
    const float r = cv.width() * 0.36f;
    cv.shadow(circle(c, r), {0, 1.5f}, 2, withAlpha(kit::ink(), 0.6f));
    cv.fill(circle(c, r), vertical(c.y - r, rgb(255, 255, 255), c.y + r, rgb(190, 200, 232)));
    cv.fill(outline(circle(c, r), 1.5f), withAlpha(kit::ink(), 0.7f));
}

}  // namespace

void addUiKit(Pictures& out) {
    const std::string g = "res/res/UI";
    // Each row of the table becomes one picture, so a new panel needs only a new row there.
    // Capturing frame by reference is fine because draw runs the painter before it returns.
    for (const PanelFrame& frame : kPanelFrames)
        out.push_back(
            draw(frame.file, g, frame.width, frame.height, 1, [&frame](Canvas& cv) { panel(cv, frame); }));
    const std::pair<const char*, Rgba> colours[] = {{"green", kit::green()},
                                                    {"orange", kit::orange()},
                                                    {"blue", kit::blue()},
                                                    {"red", kit::red()},
                                                    {"grey", kit::grey()}};
    for (const auto& [name, col] : colours) {
        // Before C++20 a lambda cannot capture a structured binding, hence the plain copy. Each
        // colour yields three pictures: a wide button, a small one and a round one.
        const Rgba c = col;
        out.push_back(draw(kDir + "btn_" + name + ".png", g, 260, 96, 1, [c](Canvas& cv) {
            kit::button(cv, {4, 3, 256, 90}, c, 34);
        }));
        out.push_back(draw(kDir + "btn_" + name + "_small.png", g, 180, 80, 1, [c](Canvas& cv) {
            kit::button(cv, {4, 3, 176, 75}, c, 28);
        }));
        out.push_back(draw(kDir + "btn_round_" + name + ".png", g, 96, 96, 1, [c](Canvas& cv) {
            kit::roundButton(cv, {48, 46}, 43, c);
        }));
    }
    out.push_back(draw(kDir + "btn_close.png", g, 96, 96, 1, [](Canvas& cv) {
        kit::roundButton(cv, {48, 46}, 43, kit::red());
        kit::glyph(cv, iconShape("close", {48, 42}, 50), kit::paper(), 2);
    }));
    // One picture per name in iconNames(), so the file names follow that list.
    for (const std::string& name : iconNames())
        out.push_back(draw(kDir + "icon_" + name + ".png", g, 64, 64, 1, [name](Canvas& cv) {
            kit::glyph(cv, iconShape(name, {32, 31}, 58), kit::paper(), 2);
        }));
    // The on and off pictures of a star or heart share canvas size, centre and radius, so swapping
    // one for the other moves nothing on screen. Keep each pair equal when changing a number.
    out.push_back(draw(kDir + "star_big_on.png", g, 120, 120, 1, [](Canvas& cv) {
        kit::starOn(cv, {60, 62}, 54);
    }));
    out.push_back(draw(kDir + "star_big_off.png", g, 120, 120, 1, [](Canvas& cv) {
        kit::starOff(cv, {60, 62}, 54);
    }));
    out.push_back(draw(kDir + "star_small_on.png", g, 48, 48, 1, [](Canvas& cv) {
        kit::starOn(cv, {24, 25}, 21);
    }));
    out.push_back(draw(kDir + "star_small_off.png", g, 48, 48, 1, [](Canvas& cv) {
        kit::starOff(cv, {24, 25}, 21);
    }));
    out.push_back(draw(kDir + "heart_on.png", g, 56, 56, 1, [](Canvas& cv) {
        kit::heartOn(cv, {28, 28}, 48);
    }));
    out.push_back(draw(kDir + "heart_off.png", g, 56, 56, 1, [](Canvas& cv) {
        kit::heartOff(cv, {28, 28}, 48);
    }));
    out.push_back(draw(kDir + "timebar_bg.png", g, 480, 40, 1, timebarBack));
    out.push_back(draw(kDir + "timebar_fill.png", g, 468, 28, 1, timebarFill));
    out.push_back(draw(kDir + "timebar_star_on.png", g, 44, 44, 1, [](Canvas& cv) {
        kit::starOn(cv, {22, 23}, 19);
    }));
    out.push_back(draw(kDir + "timebar_star_off.png", g, 44, 44, 1, [](Canvas& cv) {
        kit::starOff(cv, {22, 23}, 19);
    }));
    const std::pair<const char*, LevelLook> levels[] = {{"level_locked.png", LevelLook::Locked},
                                                        {"level_open.png", LevelLook::Open},
                                                        {"level_cleared.png", LevelLook::Cleared},
                                                        {"level_current.png", LevelLook::Current}};
    for (const auto& [name, look] : levels) {
        // Copied for the lambda, as with the button colours. The drawing is the one Sheet.h
        // declares, here filling a 120 unit canvas.
        const LevelLook l = look;
        out.push_back(draw(kDir + name, g, 120, 120, 1, [l](Canvas& cv) { drawLevelButton(cv, l); }));
    }
    out.push_back(draw(kDir + "level_star_on.png", g, 36, 36, 1, [](Canvas& cv) {
        kit::starOn(cv, {18, 19}, 16);
    }));
    out.push_back(draw(kDir + "level_star_off.png", g, 36, 36, 1, [](Canvas& cv) {
        kit::starOff(cv, {18, 19}, 16);
    }));
    out.push_back(draw(kDir + "map_dot.png", g, 28, 28, 1, mapDot));
    out.push_back(draw(kDir + "logo.png", g, 640, 240, 1, drawLogo));
    out.push_back(draw(kDir + "wheel.png", g, 600, 600, 1, drawWheel));
    out.push_back(draw(kDir + "wheel_pointer.png", g, 90, 120, 1, drawWheelPointer));
    out.push_back(
        draw(kDir + "day_tile.png", g, 150, 190, 1, [](Canvas& cv) { drawDayTile(cv, DayLook::Normal); }));
    out.push_back(draw(kDir + "day_tile_today.png", g, 150, 190, 1,
                       [](Canvas& cv) { drawDayTile(cv, DayLook::Today); }));
    out.push_back(draw(kDir + "day_tile_claimed.png", g, 150, 190, 1,
                       [](Canvas& cv) { drawDayTile(cv, DayLook::Claimed); }));
    out.push_back(draw(kDir + "coin_stack.png", g, 128, 128, 1, [](Canvas& cv) {
        kit::coinStack(cv, {56, 86}, 38, 5);
        // Drawn after the stack so that this single coin lies in front of it.
        kit::coin(cv, {98, 98}, 22);
    }));
    out.push_back(draw(kDir + "gem.png", g, 96, 96, 1, [](Canvas& cv) {
        kit::gem(cv, {48, 50}, 42, rgb(40, 200, 255));
    }));
    out.push_back(draw(kDir + "badge_dot.png", g, 36, 36, 1, badgeDot));
}

}  // namespace imagegen
