#include "tools/imagegen/Particles.h"

namespace imagegen {

std::string fireBallParticles() {
    // A ball flies at about 420 units/s: particles living ~0.3 s leave a tail of a
    // little over two ball widths that shrinks and cools from yellow to red as it fades.
    return R"({
  "texture": "fire_ball.png",
  "maxParticles": 90,
  "emissionRate": 220,
  "duration": -1,
  "life": 0.3, "lifeVar": 0.1,
  "angle": 90, "angleVar": 180,
  "speed": 24, "speedVar": 12,
  "gravity": [0, 0],
  "posVar": [5, 5],
  "startSize": 44, "startSizeVar": 8,
  "endSize": 10, "endSizeVar": 4,
  "startSpin": 0, "startSpinVar": 0, "endSpin": 0, "endSpinVar": 0,
  "startColor": [255, 200, 70, 220], "startColorVar": [0, 30, 20, 20],
  "endColor": [255, 50, 10, 0], "endColorVar": [0, 20, 0, 0],
  "blend": "additive",
  "positionType": "free"
}
)";
}

}  // namespace imagegen
