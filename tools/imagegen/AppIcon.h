#pragma once
// The game's icon: a corner of the field (bricks, a ball in flight, the paddle)
// on the navy tile. The window shows "img/Icon.png"; the desktop's icon theme
// gets the same drawing at each of its usual sizes.
#include <vector>

#include "tools/imagegen/Picture.h"

namespace imagegen {

/// The sizes (pixels) of the hicolor icon theme's folders that are written.
const std::vector<int>& appIconSizes();
/// The icon drawn at px × px pixels, named name.
Picture appIcon(const std::string& name, int px);

}  // namespace imagegen
