#pragma once
// The props (power-ups), the fire ball and the gold: the same pictures in the
// sheet ("Split.png" …) and as large symbols ("res/res/Symbol/prop_NN.png").
#include "tools/imagegen/Canvas.h"

namespace imagegen {

enum class Prop { Split, Ball3, Protect, Life, InfiniteLife, ControlAdd, FireBall, Gold };

/// Draws the prop filling a square of side s centred on c; greyed draws the unavailable look.
void drawProp(Canvas& cv, Prop p, V2 c, float s, bool greyed = false);

}  // namespace imagegen
