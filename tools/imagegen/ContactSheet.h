#pragma once
// The contact sheet docs/assets.png: every frame and file, grouped by folder,
// each at its design size (shrunk to fit a cell) over its name and size.
#include <string>

#include "tools/imagegen/Picture.h"

namespace imagegen {

/// Lays the pictures out in their groups' order of first appearance and labels them with fontPath;
/// false with a message when the font cannot be opened.
bool contactSheet(const Pictures& all, const std::string& fontPath, Image& out);

}  // namespace imagegen
