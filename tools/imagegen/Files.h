#pragma once
// The pictures the game loads by path: "img/…", the large ball skins, the
// preloaded symbols and dialog pictures under "res/res/", the fire particle.
#include "tools/imagegen/Picture.h"

namespace imagegen {

void addGameFiles(Pictures& out);
/// The particle texture "plist/fire_ball.png": a soft white glow the particle colours tint.
Picture fireParticleTexture();

}  // namespace imagegen
