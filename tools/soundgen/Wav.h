#pragma once
// 16-bit PCM WAV output, the form the MP3 encoder reads.
#include <string>

#include "tools/soundgen/Synth.h"

namespace soundgen {

/// Writes the track at kRate, stereo or mixed down to mono; false on any I/O error.
bool writeWav(const std::string& path, const Track& track, bool stereo);

}  // namespace soundgen
