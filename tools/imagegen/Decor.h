#pragma once
// The larger one-off pictures: the title logo, the lucky wheel and its
// pointer, the light burst behind a reward, the seven-day tile, the hand.
#include "tools/imagegen/Canvas.h"

namespace imagegen {

/// "BRICKFIELD" in stroke letters, fitted into the canvas.
void drawLogo(Canvas& cv);
/// The eight-segment wheel; segment i is centred i × 45° counter-clockwise from the top,
/// so turning the wheel clockwise by 45° × i brings segment i under a pointer at the top.
void drawWheel(Canvas& cv);
/// The pointer above the wheel, pointing down.
void drawWheelPointer(Canvas& cv);
/// Soft rays of light filling the canvas.
void drawSunburst(Canvas& cv);
enum class DayLook { Normal, Today, Claimed };
void drawDayTile(Canvas& cv, DayLook look);
/// The tutorial hand; its fingertip is at 20 % of the width and 20 % of the height from the top-left.
void drawHand(Canvas& cv);

}  // namespace imagegen
