#pragma once
// The frames of the shared sprite sheet "img/img.png" (drawn at 2 pixels per
// design unit) and the few drawings other pictures reuse.
#include "tools/imagegen/Picture.h"

namespace imagegen {

constexpr float kSheetScale = 2.f;  // sheet pixels per design unit

/// Appends every frame of "img/img.plist" (names as the game looks them up).
void addSheetFrames(Pictures& out);

enum class LevelLook { Cleared, Current, Open, Locked };
/// A level-map button filling the canvas.
void drawLevelButton(Canvas& cv, LevelLook look);
/// A paddle filling the canvas; wide adds the power-up's gold caps.
void drawPaddle(Canvas& cv, bool wide);

}  // namespace imagegen
