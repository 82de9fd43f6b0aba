#pragma once
// Writes small sound files into a fresh temporary asset root for audio tests.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/FileUtils.h"

namespace bftest {

/// A 16-bit PCM WAV of the given length (a quiet sine, so a listener hears a tone).
inline std::vector<uint8_t> makeWav(double seconds, int rate = 44100, int channels = 1) {
    const uint32_t frames = static_cast<uint32_t>(std::lround(seconds * rate));
    const uint32_t dataBytes = frames * channels * 2;
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    // Byte by byte: gcc -O3 takes a four-byte range insert after push_backs for an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(t[i]));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * 2));
    u16(uint16_t(channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t s = int16_t(3000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c) u16(uint16_t(s));
    }
    return out;
}

/// A temporary directory registered as the only asset root; removed afterwards.
class TempAssets {
public:
    TempAssets() {
        char pattern[] = "/tmp/bf_audio_XXXXXX";
        const char* made = mkdtemp(pattern);
        dir_ = made ? made : "/tmp";
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot(dir_);
    }
    ~TempAssets() {
        pf::FileUtils::getInstance().reset();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    }
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The thirteen sound files the game ships, with whether each is a looping track.
struct ShippedSound {
    const char* path;
    bool music;
};
inline const std::vector<ShippedSound>& shippedSounds() {
    static const std::vector<ShippedSound> kSounds = {
        {"audio/Home.mp3", true},       {"audio/Game.mp3", true},       {"audio/Btn.mp3", false},
        {"audio/Collision.mp3", false}, {"audio/EnterGame.mp3", false}, {"audio/GoldAdd.mp3", false},
        {"audio/LifeAdd.mp3", false},   {"audio/PropAdd.mp3", false},   {"audio/Star_1.mp3", false},
        {"audio/Star_2.mp3", false},    {"audio/Star_3.mp3", false},    {"audio/Win.mp3", false},
        {"audio/Lose.mp3", false},
    };
    return kSounds;
}

}  // namespace bftest
