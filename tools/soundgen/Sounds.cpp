#include "tools/soundgen/Sounds.h"

#include <cmath>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Music.h"

namespace soundgen {
namespace {

constexpr double kEffectLoudness = -16.0;  // LUFS, loudest 400 ms: mobile effects sit at -16 to -12
constexpr double kMusicLoudness = -20.0;   // LUFS integrated
constexpr float kPeakCeiling = 0.71f;      // -3 dBFS before encoding, room for the encoder and the mix

Track home() {
    return renderSong(homeSong());
}
Track game() {
    return renderSong(gameSong());
}
Track star1() {
    return starChime(1);
}
Track star2() {
    return starChime(2);
}
Track star3() {
    return starChime(3);
}

}  // namespace

const std::vector<SoundSpec>& allSounds() {
    // Every effect at one loudness, the ball hit and the click included; the
    // music 4 dB under them, so the effects read over it.
    static const std::vector<SoundSpec> kSounds = {
        {"audio/Home.mp3", true, kMusicLoudness, home},
        {"audio/Game.mp3", true, kMusicLoudness, game},
        {"audio/Btn.mp3", false, kEffectLoudness, buttonClick},
        {"audio/Collision.mp3", false, kEffectLoudness, collisionTick},
        {"audio/EnterGame.mp3", false, kEffectLoudness, enterGame},
        {"audio/GoldAdd.mp3", false, kEffectLoudness, goldAdd},
        {"audio/LifeAdd.mp3", false, kEffectLoudness, lifeAdd},
        {"audio/PropAdd.mp3", false, kEffectLoudness, propAdd},
        {"audio/Star_1.mp3", false, kEffectLoudness, star1},
        {"audio/Star_2.mp3", false, kEffectLoudness, star2},
        {"audio/Star_3.mp3", false, kEffectLoudness, star3},
        {"audio/Win.mp3", false, kEffectLoudness, winJingle},
        {"audio/Lose.mp3", false, kEffectLoudness, loseJingle},
    };
    return kSounds;
}

Track renderSound(const SoundSpec& sound) {
    Track t = sound.make();
    if (!sound.music) t.trimTail(0.004);
    // Gain to the loudness, then a limiter keeps short loud hits off full scale;
    // limiting costs a little loudness, so measure and go again.
    for (int pass = 0; pass < 6; ++pass) {
        const Loudness l = measureLoudness(t.left(), t.right(), kRate);
        const double level = sound.music ? l.integrated : l.maxMomentary;
        if (level <= -69.0) break;
        const double gainDb = sound.loudness - level;
        if (std::fabs(gainDb) < 0.1) break;
        t.scale(static_cast<float>(std::pow(10.0, gainDb / 20.0)));
        t.limit(kPeakCeiling, t.circular());
    }
    return t;
}

}  // namespace soundgen
