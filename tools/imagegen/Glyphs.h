#pragma once
// A tiny stroke alphabet (capital letters of the title, digits, "x") built
// from rounded strokes, so pictures can carry a word or a count without a font.
#include <string>
#include <vector>

#include "tools/imagegen/Shape.h"

namespace imagegen {

/// One shape per character of text, the first letter's left edge at x, the cap line at top,
/// letters height units tall drawn with strokes of half-width weight (in units).
std::vector<Shape> strokeText(const std::string& text, float x, float top, float height, float weight,
                              float spacing);
/// The width strokeText covers.
float strokeTextWidth(const std::string& text, float height, float weight, float spacing);

}  // namespace imagegen
