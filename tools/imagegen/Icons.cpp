/*
 * Builds icon silhouettes by joining and cutting simple shapes, with no colour or canvas involved.
 * iconShape sets up a Frame from the requested centre and size, then compares the name with its
 * branches in turn and returns the first match; longer drawings live in helpers that take the same
 * Frame. Coordinates are written in icon units, x to the right and y down, and converted by the
 * Frame, so one drawing serves any size. Details such as holes and slots are subtracted, leaving
 * whatever lies behind the icon visible there.
 */
#include "tools/imagegen/Icons.h"

#include <cmath>

namespace imagegen {
namespace {

// Icon drawing works in a box of ±1 around the centre, mapped onto the canvas.
struct Frame {
    V2 c;
    float k;  // units per icon unit
    // Positions go through at, which adds the centre; sizes, radii and offsets go through len,
    // which only scales. Swapping them misplaces or missizes a part as soon as the centre is not
    // the origin.
    V2 at(float x, float y) const { return {c.x + x * k, c.y + y * k}; }
    float len(float v) const { return v * k; }
};

Shape poly(const Frame& f, std::initializer_list<V2> pts) {
    std::vector<V2> out;
    for (V2 p : pts) out.push_back(f.at(p.x, p.y));
    return polygon(out);
}

Shape rrect(const Frame& f, float x, float y, float w, float h, float r) {
    const V2 p = f.at(x, y);
    return roundRect(p.x, p.y, f.len(w), f.len(h), f.len(r));
}

Shape line(const Frame& f, float x0, float y0, float x1, float y1, float r) {
    return capsule(f.at(x0, y0), f.at(x1, y1), f.len(r));
}

Shape speaker(const Frame& f) {
    // Drawn left of the centre on purpose: the right half stays free for the waves or the cross,
    // and iconShape shifts the speaker a little further left for both.
    return grow(poly(f, {{-0.78f, -0.28f},
                         {-0.42f, -0.28f},
                         {0.02f, -0.68f},
                         {0.02f, 0.68f},
                         {-0.42f, 0.28f},
                         {-0.78f, 0.28f}}),
                f.len(0.06f));
}

Shape phone(const Frame& f, float x) {
    const Shape body = rrect(f, x - 0.36f, -0.78f, 0.72f, 1.56f, 0.16f);
    const Shape screen = rrect(f, x - 0.24f, -0.6f, 0.48f, 1.0f, 0.04f);
    return unite(subtract(body, screen), circle(f.at(x, 0.58f), f.len(0.07f)));
}

Shape arrowRight(const Frame& f) {
    return unite(line(f, -0.7f, 0, 0.2f, 0, 0.17f),
                 grow(poly(f, {{0.05f, -0.55f}, {0.72f, 0}, {0.05f, 0.55f}}), f.len(0.08f)));
}

std::vector<V2> questionHook(const Frame& f) {
    // The arc starts just above the left side at 190 degrees, runs over the top at 270 and ends at
    // 400, which is 40 degrees past the right side, near (0.31, -0.04). The two added points lead
    // back to the middle and down as the stem.
    std::vector<V2> pts = arcPoints(f.at(0, -0.3f), f.len(0.4f), 190, 400, 24);
    pts.push_back(f.at(0, 0.12f));
    pts.push_back(f.at(0, 0.3f));
    return pts;
}

Shape gear(const Frame& f) {
    std::vector<Shape> teeth;
    // Teeth stand 45 degrees apart. Their inner ends at 0.42 lie within the body's radius of 0.62,
    // so no gap opens, yet stay outside the 0.26 hole cut last.
    for (int i = 0; i < 8; ++i)
        teeth.push_back(rotated(rrect(f, -0.17f, -0.92f, 0.34f, 0.5f, 0.08f), f.c, i * 45.f));
    const Shape body = unite(circle(f.c, f.len(0.62f)), unite(teeth));
    return subtract(body, circle(f.c, f.len(0.26f)));
}

Shape padlock(const Frame& f) {
    // The half ring from 180 to 360 degrees is the upper half; its legs run down to 0, past the
    // body's top at -0.1, so the parts join.
    const Shape shackle =
        unite(arc(f.at(0, -0.3f), f.len(0.36f), f.len(0.12f), 180, 360),
              unite(line(f, -0.36f, -0.3f, -0.36f, 0.0f, 0.12f), line(f, 0.36f, -0.3f, 0.36f, 0.0f, 0.12f)));
    const Shape body = rrect(f, -0.64f, -0.1f, 1.28f, 0.98f, 0.18f);
    const Shape hole = unite(circle(f.at(0, 0.28f), f.len(0.13f)), line(f, 0, 0.28f, 0, 0.56f, 0.07f));
    return unite(shackle, subtract(body, hole));
}

Shape film(const Frame& f) {
    // A video camera: body and lens cone.
    const Shape body = rrect(f, -0.86f, -0.5f, 1.16f, 1.0f, 0.2f);
    // Growing by 0.06 moves the narrow end from 0.32 to 0.26, under the body's right edge at 0.30;
    // without it the lens would float free.
    const Shape lens =
        grow(poly(f, {{0.32f, -0.1f}, {0.84f, -0.46f}, {0.84f, 0.46f}, {0.32f, 0.1f}}), f.len(0.06f));
    const Shape play = grow(poly(f, {{-0.42f, -0.24f}, {-0.06f, 0}, {-0.42f, 0.24f}}), f.len(0.03f));
    return subtract(unite(body, lens), play);
}

Shape globe(const Frame& f) {
    const float r = 0.82f, w = 0.1f;
    // The curved parallels are pieces of large circles centred above and below the globe: centre
    // -1.35 plus radius 1 puts the upper one at -0.35 on the middle line. The intersections trim
    // them and the equator to the globe's disc.
    std::vector<Shape> parts{
        outline(circle(f.c, f.len(r)), f.len(2 * w)),
        outline(ellipse(f.c, f.len(0.36f), f.len(r)), f.len(1.6f * w)),
        intersect(rrect(f, -r, -0.06f, 2 * r, 0.12f, 0), circle(f.c, f.len(r))),
        intersect(outline(circle(f.at(0, -1.35f), f.len(1.0f)), f.len(1.6f * w)), circle(f.c, f.len(r))),
        intersect(outline(circle(f.at(0, 1.35f), f.len(1.0f)), f.len(1.6f * w)), circle(f.c, f.len(r))),
        line(f, 0, -r, 0, r, 0.05f)};
    return unite(parts);
}

}  // namespace

// The list is built on the first call and the reference stays valid afterwards. Nothing ties it to
// iconShape, so a name added here needs a matching branch there, and the other way round.
const std::vector<std::string>& iconNames() {
    static const std::vector<std::string> names{
        "pause",    "play",       "home",        "replay", "next",  "close",    "settings",
        "sound_on", "sound_off",  "vibrate",     "help",   "video", "lock",     "gift",
        "wheel",    "calendar",   "map",         "shop",   "ball",  "star",     "heart",
        "check",    "arrow_left", "arrow_right", "skip",   "aim",   "language", "music"};
    return names;
}

Shape iconShape(const std::string& name, V2 c, float s) {
    // The box of ±1 covers 0.84 of s: for s = 100, k is 42 and the drawing box is 84 units wide.
    const Frame f{c, s * 0.42f};
    if (name == "pause")
        return unite(rrect(f, -0.62f, -0.72f, 0.44f, 1.44f, 0.14f),
                     rrect(f, 0.18f, -0.72f, 0.44f, 1.44f, 0.14f));
    if (name == "play") return grow(poly(f, {{-0.45f, -0.66f}, {0.7f, 0}, {-0.45f, 0.66f}}), f.len(0.14f));
    if (name == "home") {
        const Shape roof = grow(poly(f, {{0, -0.78f}, {0.82f, -0.05f}, {-0.82f, -0.05f}}), f.len(0.08f));
        const Shape body = rrect(f, -0.58f, -0.2f, 1.16f, 0.98f, 0.1f);
        // The door reaches down to 0.94, past the body's bottom at 0.78, so the cut opens through
        // the lower edge. The chimney is added after the cut.
        const Shape door = rrect(f, -0.17f, 0.24f, 0.34f, 0.7f, 0.08f);
        return unite(subtract(unite(roof, body), door), rrect(f, 0.36f, -0.72f, 0.2f, 0.4f, 0.04f));
    }
    if (name == "replay") {
        // Angles grow clockwise on screen, so the ring runs from the upper right at -50 degrees
        // round the bottom to the upper left at 215, leaving a 95 degree gap at the top. The
        // tangent at 305 degrees points up and right into that gap. Moving a moves the head along
        // with the arc's end.
        const float a = 215.f, r = 0.6f;
        const Shape ring = arc(f.c, f.len(r), f.len(0.16f), -50, a);
        // The head sits on the arc's end and points along its clockwise tangent.
        const V2 end = polar(f.c, f.len(r), a);
        const V2 tangent = polar({0, 0}, 1.f, a + 90.f), normal = polar({0, 0}, 1.f, a);
        const Shape head = grow(
            polygon({end + normal * f.len(0.34f), end + tangent * f.len(0.46f), end - normal * f.len(0.34f)}),
            f.len(0.05f));
        return unite(ring, head);
    }
    if (name == "next")
        return unite(grow(poly(f, {{-0.62f, -0.62f}, {0.34f, 0}, {-0.62f, 0.62f}}), f.len(0.1f)),
                     rrect(f, 0.4f, -0.7f, 0.26f, 1.4f, 0.1f));
    if (name == "skip")
        return unite(grow(poly(f, {{-0.82f, -0.56f}, {0, 0}, {-0.82f, 0.56f}}), f.len(0.08f)),
                     unite(grow(poly(f, {{-0.06f, -0.56f}, {0.66f, 0}, {-0.06f, 0.56f}}), f.len(0.08f)),
                           rrect(f, 0.62f, -0.64f, 0.2f, 1.28f, 0.08f)));
    if (name == "close")
        return unite(line(f, -0.6f, -0.6f, 0.6f, 0.6f, 0.2f), line(f, 0.6f, -0.6f, -0.6f, 0.6f, 0.2f));
    if (name == "settings") return gear(f);
    if (name == "sound_on")
        return unite(moved(speaker(f), {f.len(-0.12f), 0}),
                     unite(arc(f.at(-0.1f, 0), f.len(0.42f), f.len(0.1f), -45, 45),
                           arc(f.at(-0.1f, 0), f.len(0.74f), f.len(0.1f), -48, 48)));
    if (name == "sound_off")
        return unite(
            moved(speaker(f), {f.len(-0.24f), 0}),
            unite(line(f, 0.3f, -0.32f, 0.84f, 0.32f, 0.12f), line(f, 0.84f, -0.32f, 0.3f, 0.32f, 0.12f)));
    if (name == "vibrate") {
        std::vector<Shape> waves;
        // Multiplying x by side mirrors the zigzags, so both sides of the phone come from one set
        // of points.
        for (float side : {-1.f, 1.f}) {
            waves.push_back(
                stroke({f.at(side * 0.56f, -0.5f), f.at(side * 0.72f, -0.25f), f.at(side * 0.56f, 0.0f),
                        f.at(side * 0.72f, 0.25f), f.at(side * 0.56f, 0.5f)},
                       f.len(0.07f)));
            waves.push_back(stroke({f.at(side * 0.86f, -0.3f), f.at(side * 0.98f, -0.1f),
                                    f.at(side * 0.86f, 0.1f), f.at(side * 0.98f, 0.3f)},
                                   f.len(0.07f)));
        }
        return unite(phone(f, 0), unite(waves));
    }
    if (name == "help") {
        const Shape hook = stroke(questionHook(f), f.len(0.17f));
        return unite(hook, circle(f.at(0, 0.7f), f.len(0.17f)));
    }
    if (name == "video") return film(f);
    if (name == "lock") return padlock(f);
    if (name == "gift") {
        const Shape lid = rrect(f, -0.82f, -0.36f, 1.64f, 0.4f, 0.08f);
        const Shape box = rrect(f, -0.68f, 0.1f, 1.36f, 0.74f, 0.08f);
        // The ribbon has exactly the heights of the lid and box; the cut grows it by 0.02 so that
        // it passes beyond their edges and leaves no thin sliver. The bow joins after the cut and
        // stays whole.
        const Shape ribbon =
            unite(rrect(f, -0.14f, -0.36f, 0.28f, 0.4f, 0), rrect(f, -0.14f, 0.1f, 0.28f, 0.74f, 0));
        const Shape bow =
            unite(rotated(outline(ellipse(f.at(-0.3f, -0.58f), f.len(0.28f), f.len(0.16f)), f.len(0.14f)),
                          f.at(-0.3f, -0.58f), 25),
                  rotated(outline(ellipse(f.at(0.3f, -0.58f), f.len(0.28f), f.len(0.16f)), f.len(0.14f)),
                          f.at(0.3f, -0.58f), -25));
        return unite(subtract(unite(lid, box), grow(ribbon, f.len(0.02f))), bow);
    }
    if (name == "wheel") {
        std::vector<Shape> parts{outline(circle(f.at(0, 0.08f), f.len(0.66f)), f.len(0.2f)),
                                 circle(f.at(0, 0.08f), f.len(0.14f))};
        // A line crosses the hub and so makes two spokes; four of them at 0, 45, 90 and 135
        // degrees give eight.
        for (int i = 0; i < 4; ++i)
            parts.push_back(rotated(line(f, 0, -0.52f + 0.08f, 0, 0.68f, 0.06f), f.at(0, 0.08f), i * 45.f));
        parts.push_back(grow(poly(f, {{-0.2f, -0.96f}, {0.2f, -0.96f}, {0, -0.58f}}), f.len(0.05f)));
        return unite(parts);
    }
    if (name == "calendar") {
        const Shape body = rrect(f, -0.8f, -0.62f, 1.6f, 1.46f, 0.2f);
        std::vector<Shape> holes;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                holes.push_back(rrect(f, -0.58f + i * 0.42f, -0.04f + j * 0.4f, 0.3f, 0.26f, 0.05f));
        const Shape gap = rrect(f, -0.8f, -0.3f, 1.6f, 0.1f, 0.0f);
        const Shape rings =
            unite(rrect(f, -0.5f, -0.9f, 0.18f, 0.46f, 0.09f), rrect(f, 0.32f, -0.9f, 0.18f, 0.46f, 0.09f));
        // A wider copy of the rings is cut from the page first and the rings themselves are added
        // back last, which leaves a 0.08 gap around them. Adding them before the cut would erase
        // them.
        const Shape ringGaps = grow(rings, f.len(0.08f));
        return unite(subtract(subtract(body, unite(holes)), unite(gap, ringGaps)), rings);
    }
    if (name == "map") {
        const Shape sheet = grow(poly(f, {{-0.8f, -0.56f},
                                          {-0.3f, -0.74f},
                                          {0.3f, -0.56f},
                                          {0.8f, -0.74f},
                                          {0.8f, 0.58f},
                                          {0.3f, 0.76f},
                                          {-0.3f, 0.58f},
                                          {-0.8f, 0.76f}}),
                                 f.len(0.06f));
        const Shape folds =
            unite(line(f, -0.3f, -0.74f, -0.3f, 0.58f, 0.05f), line(f, 0.3f, -0.56f, 0.3f, 0.76f, 0.05f));
        return subtract(sheet, folds);
    }
    if (name == "shop") {
        const Shape basket =
            grow(poly(f, {{-0.58f, -0.44f}, {0.8f, -0.44f}, {0.6f, 0.26f}, {-0.4f, 0.26f}}), f.len(0.06f));
        const Shape handle =
            stroke({f.at(-0.92f, -0.7f), f.at(-0.66f, -0.7f), f.at(-0.38f, 0.42f), f.at(0.64f, 0.42f)},
                   f.len(0.09f));
        const Shape wheels =
            unite(circle(f.at(-0.3f, 0.7f), f.len(0.15f)), circle(f.at(0.5f, 0.7f), f.len(0.15f)));
        // Cut from the basket alone, before the handle and wheels join, so those stay solid.
        const Shape slots =
            unite(line(f, -0.12f, -0.3f, -0.06f, 0.12f, 0.05f), line(f, 0.3f, -0.3f, 0.26f, 0.12f, 0.05f));
        return unite(subtract(basket, slots), unite(handle, wheels));
    }
    if (name == "ball") {
        const Shape disc = circle(f.c, f.len(0.8f));
        return subtract(disc, rotated(ellipse(f.at(-0.32f, -0.34f), f.len(0.2f), f.len(0.12f)),
                                      f.at(-0.32f, -0.34f), -40));
    }
    if (name == "star") return star(f.c, f.len(0.92f), f.len(0.44f), 5, -90.f, f.len(0.08f));
    if (name == "heart") return heart(f.at(0, 0.02f), f.len(1.8f));
    if (name == "check")
        return stroke({f.at(-0.66f, 0.0f), f.at(-0.2f, 0.5f), f.at(0.7f, -0.54f)}, f.len(0.2f));
    if (name == "arrow_right") return arrowRight(f);
    // The arrow is already in canvas units, so the mirror axis is the icon's centre c.x and not 0;
    // the result keeps the same centre as arrow_right.
    if (name == "arrow_left") return mirroredX(arrowRight(f), c.x);
    if (name == "aim") {
        std::vector<Shape> parts{outline(circle(f.c, f.len(0.58f)), f.len(0.16f)), circle(f.c, f.len(0.12f))};
        for (int i = 0; i < 4; ++i)
            parts.push_back(rotated(line(f, 0, -0.92f, 0, -0.38f, 0.08f), f.c, i * 90.f));
        return unite(parts);
    }
    if (name == "language") return globe(f);
    if (name == "music") {
        // Two beamed quavers: heads below, stems up to one slanted beam.
        const Shape heads =
            unite(circle(f.at(-0.42f, 0.5f), f.len(0.24f)), circle(f.at(0.42f, 0.36f), f.len(0.24f)));
        // The stems end at the height of the head centres, -0.56 + 1.06 = 0.5 and -0.72 + 1.08 =
        // 0.36, and their right sides meet the heads' right edges at -0.18 and 0.66. Moving a head
        // means moving its stem and the beam too.
        const Shape stems =
            unite(rrect(f, -0.3f, -0.56f, 0.12f, 1.06f, 0.04f), rrect(f, 0.54f, -0.72f, 0.12f, 1.08f, 0.04f));
        const Shape beam = poly(f, {{-0.3f, -0.56f}, {0.66f, -0.72f}, {0.66f, -0.48f}, {-0.3f, -0.32f}});
        return unite(heads, unite(stems, beam));
    }
    // An unknown name gives a default Shape without any error, and the match is exact, including
    // case.
    return Shape();
}

}  // namespace imagegen
