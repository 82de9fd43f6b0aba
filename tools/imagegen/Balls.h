#pragma once
// The 40 ball skins. One drawing serves the small sheet frame ("1.png" …) and
// the large store picture ("img/Big/Ball/big_ball_N.png"), so they match.
#include <string>

#include "tools/imagegen/Canvas.h"

namespace imagegen {

constexpr int kBallSkins = 40;

/// Draws skin n (1 … kBallSkins) as a ball of radius r centred on c.
void drawBall(Canvas& cv, int n, V2 c, float r);
/// A short name of skin n for the contact sheet and the docs.
std::string ballName(int n);

}  // namespace imagegen
