#pragma once
// Every sound file the game ships, how it is made and how it is encoded.
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct SoundSpec {
    std::string path;         // under the asset root, e.g. "audio/Btn.mp3"
    bool music = false;       // music loops and is stereo; effects are mono one-shots
    double loudness = -16.0;  // LUFS after levelling: loudest 400 ms for effects, integrated for music
    Track (*make)() = nullptr;
};

const std::vector<SoundSpec>& allSounds();

/// The finished samples: levelled, and for effects trimmed to end at zero.
Track renderSound(const SoundSpec& sound);

}  // namespace soundgen
