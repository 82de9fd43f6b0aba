#include "tools/soundgen/Sounds.h"

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"

namespace soundgen {
namespace {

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
    // Music sits under the effects, and the collision tick, heard most, is the quietest.
    static const std::vector<SoundSpec> kSounds = {
        {"audio/Home.mp3", true, 0.5f, home},
        {"audio/Game.mp3", true, 0.5f, game},
        {"audio/Btn.mp3", false, 0.5f, buttonClick},
        {"audio/Collision.mp3", false, 0.32f, collisionTick},
        {"audio/EnterGame.mp3", false, 0.6f, enterGame},
        {"audio/GoldAdd.mp3", false, 0.55f, goldAdd},
        {"audio/LifeAdd.mp3", false, 0.6f, lifeAdd},
        {"audio/PropAdd.mp3", false, 0.55f, propAdd},
        {"audio/Star_1.mp3", false, 0.55f, star1},
        {"audio/Star_2.mp3", false, 0.58f, star2},
        {"audio/Star_3.mp3", false, 0.62f, star3},
        {"audio/Win.mp3", false, 0.65f, winJingle},
        {"audio/Lose.mp3", false, 0.6f, loseJingle},
    };
    return kSounds;
}

Track renderSound(const SoundSpec& sound) {
    Track t = sound.make();
    if (!sound.music) t.trimTail(0.004);
    t.normalize(sound.peak);
    return t;
}

}  // namespace soundgen
