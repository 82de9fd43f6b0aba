/*
 * Turns text into shapes made of thick rounded lines. glyphFor supplies the centre lines of a
 * character in a box one unit high; strokeText scales them, strokes each line and unites the
 * strokes into one shape per character. strokeTextWidth adds up the same advances without building
 * shapes, so a change to the spacing rule in one must be made in the other.
 */
#include "tools/imagegen/Glyphs.h"

namespace imagegen {
namespace {

// Centre lines in a box one unit high (y down), width w; strokes are laid on top.
struct Glyph {
    // Used for the advance only. Some strokes pass it slightly, such as the arms of F, which end
    // at 0.54 with a width of 0.52.
    float w = 0;
    std::vector<std::vector<V2>> lines;
};

// Both ends are included, so 16 steps give 17 points; steps must not be zero. As y points down,
// going from -90 to 90 runs from the top over the right side to the bottom.
std::vector<V2> ellipsePoints(V2 c, float rx, float ry, float deg0, float deg1, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        const V2 u = polar({0, 0}, 1.f, deg0 + (deg1 - deg0) * i / steps);
        out.push_back({c.x + u.x * rx, c.y + u.y * ry});
    }
    return out;
}

// Nothing is inserted between the two lists, so the stroke bridges them with a straight segment.
// The letters use this to tie their bowls to the stem.
std::vector<V2> join(std::vector<V2> a, const std::vector<V2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Glyph glyphFor(char ch) {
    switch (ch) {
        case 'B':
            return {
                0.62f,
                {{{0, 0}, {0, 1}},
                 join(join({{0, 0}}, ellipsePoints({0.34f, 0.24f}, 0.24f, 0.24f, -90, 90, 16)), {{0, 0.48f}}),
                 join(join({{0, 0.48f}}, ellipsePoints({0.36f, 0.74f}, 0.26f, 0.26f, -90, 90, 16)),
                      {{0, 1}})}};
        case 'R':
            return {
                0.62f,
                {{{0, 1}, {0, 0}},
                 join(join({{0, 0}}, ellipsePoints({0.34f, 0.25f}, 0.26f, 0.25f, -90, 90, 16)), {{0, 0.5f}}),
                 {{0.3f, 0.5f}, {0.62f, 1}}}};
        case 'I':
            // The centre line has no width; the advance comes wholly from the stroke thickness and
            // the spacing.
            return {0.f, {{{0, 0}, {0, 1}}}};
        case 'C':
            // Starting at 45 and ending at 315 leaves a quarter turn open on the right.
            return {0.74f, {ellipsePoints({0.44f, 0.5f}, 0.44f, 0.5f, 45, 315, 40)}};
        case 'K':
            return {0.6f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.04f, 0.58f}}, {{0.22f, 0.4f}, {0.62f, 1}}}};
        case 'F':
            return {0.52f, {{{0.54f, 0}, {0, 0}, {0, 1}}, {{0, 0.48f}, {0.42f, 0.48f}}}};
        case 'E':
            return {0.52f, {{{0.54f, 0}, {0, 0}, {0, 1}, {0.54f, 1}}, {{0, 0.5f}, {0.44f, 0.5f}}}};
        case 'L':
            return {0.5f, {{{0, 0}, {0, 1}, {0.52f, 1}}}};
        case 'D':
            return {0.66f,
                    {join(join({{0, 1}, {0, 0}, {0.16f, 0}},
                               ellipsePoints({0.16f, 0.5f}, 0.5f, 0.5f, -90, 90, 24)),
                          {{0, 1}})}};
        case '0':
            return {0.56f, {ellipsePoints({0.28f, 0.5f}, 0.28f, 0.5f, 0, 360, 40)}};
        case '1':
            return {0.3f, {{{0, 0.2f}, {0.26f, 0}, {0.26f, 1}}}};
        case '2':
            return {0.58f,
                    {join(ellipsePoints({0.29f, 0.29f}, 0.29f, 0.29f, 190, 380, 20), {{0, 1}, {0.6f, 1}})}};
        case '3':
            // The upper arc ends at (0.27, 0.5) and the lower one begins at (0.28, 0.48), so they
            // join in the middle of the digit.
            return {0.56f,
                    {join(ellipsePoints({0.27f, 0.25f}, 0.26f, 0.25f, 200, 450, 20),
                          ellipsePoints({0.28f, 0.74f}, 0.28f, 0.26f, -90, 160, 20))}};
        case '5':
            return {0.58f,
                    {join({{0.56f, 0}, {0.06f, 0}, {0.02f, 0.46f}, {0.2f, 0.4f}},
                          ellipsePoints({0.28f, 0.69f}, 0.3f, 0.31f, -105, 150, 24))}};
        case 'x':
            return {0.46f, {{{0, 0.38f}, {0.46f, 1}}, {{0.46f, 0.38f}, {0, 1}}}};
        case '+':
            return {0.5f, {{{0.25f, 0.3f}, {0.25f, 0.9f}}, {{-0.05f, 0.6f}, {0.55f, 0.6f}}}};
        default:
            // A character without a case, a space included, draws nothing but still moves the pen.
            return {0.4f, {}};
    }
}

}  // namespace

std::vector<Shape> strokeText(const std::string& text, float x, float top, float height, float weight,
                              float spacing) {
    std::vector<Shape> out;
    // Centre lines sit inside the box by the stroke half-width, so the ink spans exactly height.
    const float inner = height - 2 * weight;
    // With height 100 and weight 8, inner is 84 and the first centre line starts 8 units in. The
    // height must exceed twice the weight, or the letters collapse or flip.
    float pen = x + weight;
    for (char ch : text) {
        const Glyph g = glyphFor(ch);
        std::vector<Shape> parts;
        for (const auto& line : g.lines) {
            std::vector<V2> pts;
            for (V2 p : line) pts.push_back({pen + p.x * inner, top + weight + p.y * inner});
            parts.push_back(stroke(pts, weight));
        }
        // A blank character adds an entry too, so indices match those of the text.
        out.push_back(unite(parts));
        pen += g.w * inner + 2 * weight + spacing;
    }
    return out;
}

float strokeTextWidth(const std::string& text, float height, float weight, float spacing) {
    const float inner = height - 2 * weight;
    float w = 0;
    for (char ch : text) w += glyphFor(ch).w * inner + 2 * weight + spacing;
    // The last letter's spacing is taken off again: "II" at height 100, weight 8 and spacing 4
    // gives 2 * 20 - 4 = 36. Empty text has to be caught, or the result would be minus the
    // spacing.
    return text.empty() ? 0.f : w - spacing;
}

}  // namespace imagegen
