#pragma once
// Small free functions shared across the game.
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

/// Appends the pieces of text between occurrences of separator to out. Empty
/// pieces between separators are kept; a trailing empty piece is not.
/// separator must not be empty.
void SplitString(const std::string& text, std::vector<std::string>& out, const std::string& separator);
/// The value in plain decimal.
std::string to_stringEx(int value);
/// direction reflected at a surface whose normal has length 1.
pf::Vec2 Reflect2D(const pf::Vec2& direction, const pf::Vec2& normal);
/// Whether |a - b| <= 0.001, allowing for the float rounding of a and b.
bool MatchFloat(float a, float b);
/// a + b held at the ends of int instead of overflowing: a stored count may be anything.
int AddClamped(int a, int b);
