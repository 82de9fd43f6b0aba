#pragma once
// The game's one visual language: the palette and the pieces every picture is
// built from (raised glossy buttons, round badges, shaded spheres, stars,
// hearts, coins). Flat and rounded, bright on the navy field (31, 38, 68),
// light from the top left, a soft shadow below, a thin ink outline.
#include "tools/imagegen/Canvas.h"

namespace imagegen {
namespace kit {

// Palette.
inline Rgba navy() {
    return rgb(31, 38, 68);
}  // the field
inline Rgba ink() {
    return rgb(16, 20, 40);
}  // outlines and shadows
inline Rgba white() {
    return rgb(255, 255, 255);
}
inline Rgba paper() {
    return rgb(246, 248, 255);
}  // icon white
inline Rgba green() {
    return rgb(76, 200, 70);
}
inline Rgba orange() {
    return rgb(255, 146, 28);
}
inline Rgba blue() {
    return rgb(44, 142, 255);
}
inline Rgba red() {
    return rgb(240, 64, 78);
}
inline Rgba grey() {
    return rgb(128, 138, 164);
}
inline Rgba purple() {
    return rgb(150, 88, 240);
}
inline Rgba teal() {
    return rgb(22, 196, 178);
}
inline Rgba pink() {
    return rgb(240, 72, 170);
}
inline Rgba gold() {
    return rgb(255, 196, 40);
}
inline Rgba yellow() {
    return rgb(255, 224, 64);
}
inline Rgba panelFace() {
    return rgb(48, 60, 108);
}  // dialog body, one step above the field

/// A raised glossy button filling box (its shadow reaches about 6 % of the height below).
void button(Canvas& cv, Box box, Rgba base, float radius);
/// The same on a circle.
void roundButton(Canvas& cv, V2 c, float r, Rgba base);
/// Round prop badge: white rim, coloured disc, gloss; the glyph goes on top.
void badge(Canvas& cv, V2 c, float r, Rgba base);
/// A glyph in colour with a soft drop shadow, so it reads on any button.
void glyph(Canvas& cv, const Shape& s, Rgba colour, float shadowOffset,
           Rgba shadowColour = withAlpha(ink(), 0.45f));
/// Sphere shading over whatever was drawn inside the disc (balls, coins): rim shade, highlight, outline.
void sphereShade(Canvas& cv, V2 c, float r, float outlineAlpha = 0.55f);

/// The rounded five-pointed star of the whole game.
Shape starShape(V2 c, float r);
void starOn(Canvas& cv, V2 c, float r);
void starOff(Canvas& cv, V2 c, float r);
void heartOn(Canvas& cv, V2 c, float w);
void heartOff(Canvas& cv, V2 c, float w);
/// A gold coin seen from the front.
void coin(Canvas& cv, V2 c, float r);
/// A gold coin lying flat, seen from above at an angle: top face radius rx, squash ry, edge thickness t.
void coinFlat(Canvas& cv, V2 c, float rx, float ry, float t);
/// A stack of n flat coins whose bottom coin sits at base.
void coinStack(Canvas& cv, V2 base, float rx, int n);
/// A cut gem (the kit's "gem"), about 2r wide.
void gem(Canvas& cv, V2 c, float r, Rgba base);
/// A soft radial glow (alpha falls to 0 at r).
void glow(Canvas& cv, V2 c, float r, Rgba colour);

}  // namespace kit
}  // namespace imagegen
