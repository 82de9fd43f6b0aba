#pragma once
// Length of a sound file read from its headers, without an audio device: the
// silent backend needs lengths but must not open one. Knows WAV (PCM and
// float) and MPEG audio (layers I-III, with the encoder's gapless tag).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf {

/// Playing time in seconds of the file's bytes; negative when the bytes are not a
/// sound this probe can read or hold no samples at all.
double probeSoundLength(const uint8_t* data, size_t size);
inline double probeSoundLength(const std::vector<uint8_t>& bytes) {
    return probeSoundLength(bytes.data(), bytes.size());
}

}  // namespace pf
