/*
 * Builds a complete WAV file in memory, a 44-byte header and then little-endian 16-bit samples,
 * and writes it out in one call. Float samples are clamped and scaled on the way, and a mono file
 * takes the mean of the two channels.
 */
#include "tools/soundgen/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace soundgen {
namespace {

int16_t toPcm(float v) {
    return int16_t(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

}  // namespace

bool writeWav(const std::string& path, const Track& track, bool stereo) {
    const uint16_t channels = stereo ? 2 : 1;
    const uint32_t frames = uint32_t(track.frames());
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own tag and length field, 8 bytes, hence 36 and not 44.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    const auto& l = track.left();
    const auto& r = track.right();
    for (uint32_t i = 0; i < frames; ++i) {
        if (stereo) {
            // Stereo samples are interleaved, left before right in each frame.
            put16(out, uint16_t(toPcm(l[i])));
            put16(out, uint16_t(toPcm(r[i])));
        } else {
            // The average keeps the peak the track was levelled to.
            put16(out, uint16_t(toPcm((l[i] + r[i]) * 0.5f)));
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    return bool(file);
}

}  // namespace soundgen
