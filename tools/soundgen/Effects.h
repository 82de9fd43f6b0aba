#pragma once
// The one-shot sound effects. Each returns an untrimmed, unnormalised track;
// Sounds.cpp levels and trims them.
#include "tools/soundgen/Synth.h"

namespace soundgen {

Track buttonClick();        // a soft, short pop
Track collisionTick();      // a quiet wooden tick, played many times a second
Track enterGame();          // a quick rising arpeggio
Track goldAdd();            // a two-note coin
Track lifeAdd();            // a bright rising run
Track propAdd();            // an upward glide with a sparkle
Track starChime(int star);  // 1, 2, 3: bell tones a third apart, the third with a flourish
Track winJingle();
Track loseJingle();

}  // namespace soundgen
