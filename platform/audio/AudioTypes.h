#pragma once
// Small value types shared by the audio engine's facade and its backends.
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

enum class AudioState {
    STOPPED,  // unknown id, stopped or ended
    PLAYING,
    PAUSED,
};

enum class AudioCallKind {
    PLAY,
    STOP,
    STOP_ALL,
    PRELOAD,
    PAUSE_ALL,
    RESUME_ALL,
    UNCACHE_ALL,
};

/// A sound file as the device plays it: interleaved 16-bit samples.
struct DecodedSound {
    int rate = 0;      // frames per second
    int channels = 0;  // 2 on the mixer's device
    std::vector<int16_t> samples;
};

/// One call made on the silent backend, for tests to read back.
struct AudioCall {
    AudioCallKind kind;
    std::string file;    // PLAY, PRELOAD
    bool loop = false;   // PLAY
    float volume = 0.f;  // PLAY, 0..1
    int id = -1;         // PLAY: the id returned; STOP: the id asked for
};

}  // namespace pf
