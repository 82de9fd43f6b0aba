#pragma once
// Preview picture of a level: the brick block as the game lays it out in its
// 720 x 720 band, on the field's dark background.
#include <string>

#include "tools/levelcheck/LevelCheck.h"

namespace levelcheck {

/// Side of the preview picture in pixels (one pixel per design unit).
constexpr int kPreviewSide = 720;

/// Background of the play field.
constexpr Rgb kBackground{31, 38, 68};

/// Writes a PNG of the level; bricks with a problem get a dark cross. False with `error` set on failure.
bool writePreview(const LevelReport& level, const std::string& pngPath, std::string& error);

}  // namespace levelcheck
