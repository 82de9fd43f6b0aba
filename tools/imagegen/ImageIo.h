#pragma once
// PNG files through SDL_image.
#include <string>

#include "tools/imagegen/Canvas.h"

namespace imagegen {

/// Writes img as a PNG, creating missing folders; false (with a message on stderr) on failure.
bool savePng(const Image& img, const std::string& path);

}  // namespace imagegen
