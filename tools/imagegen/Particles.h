#pragma once
// The fire ball's particle file "plist/fire_ball.plist".
#include <string>

namespace imagegen {

/// The particle system's text: a short-lived additive flame that trails a moving ball.
std::string fireBallParticles();

}  // namespace imagegen
