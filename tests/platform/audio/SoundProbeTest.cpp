/*
 * Checks pf::probeSoundLength, which takes the bytes of a file and returns its length in seconds,
 * or a negative number for what it refuses. WAV input is built in memory and then altered or cut
 * at fixed offsets, which rely on the 44-byte header of makeWav: 12 bytes of RIFF, 24 of fmt and 8
 * in front of the samples. MPEG input comes from the shipped assets, so those tests need the files
 * on disk.
 */
#include "platform/audio/SoundProbe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "WavFixture.h"

namespace {

using bftest::makeWav;

// Rewrites the little-endian format tag, which sits behind the 12-byte RIFF header and the 8-byte
// head of the fmt chunk. The WAV is taken by value, so the caller's bytes stay as they were.
std::vector<uint8_t> withFormat(std::vector<uint8_t> wav, uint16_t format) {
    wav[20] = uint8_t(format);
    wav[21] = uint8_t(format >> 8);
    return wav;
}

// A chunk the probe must step over, odd-sized to exercise the pad byte.
std::vector<uint8_t> withListChunkFirst(const std::vector<uint8_t>& wav) {
    std::vector<uint8_t> out(wav.begin(), wav.begin() + 12);
    // The declared size is 3, so the last zero is padding that the size leaves out. A reader that
    // skips only 3 bytes would look for the next chunk one byte too early.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    out.insert(out.end(), list, list + sizeof(list));
    out.insert(out.end(), wav.begin() + 12, wav.end());
    return out;
}

TEST(SoundProbe, ReadsWavLengths) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        double seconds;
    };
    std::vector<uint8_t> full = makeWav(1.0);
    // 44100 bytes at 2 bytes per frame are 22050 frames or 0.5 s, while the data chunk still
    // declares 88200 bytes.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 44 + 44100);  // half the samples
    const Case cases[] = {
        {"mono 44.1 kHz", makeWav(1.0), 1.0},
        {"stereo 22.05 kHz", makeWav(0.5, 22050, 2), 0.5},
        {"a chunk before fmt", withListChunkFirst(makeWav(0.25)), 0.25},
        {"float format tag", withFormat(makeWav(0.5, 44100, 2), 3), 0.5},
        {"data cut short plays what it holds", cut, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pf::probeSoundLength(c.bytes), c.seconds, 1e-4) << c.what;
    }
}

TEST(SoundProbe, RejectsWhatIsNotASound) {
    std::vector<uint8_t> wav = makeWav(0.5);
    std::vector<uint8_t> headerOnly(wav.begin(), wav.begin() + 44);
    std::vector<uint8_t> noFmt(wav.begin(), wav.begin() + 12);
    // Bytes 12 to 35 are the fmt chunk. Without them there are samples but no rate to turn them
    // into seconds.
    noFmt.insert(noFmt.end(), wav.begin() + 36, wav.end());  // "data" with no "fmt " before it
    std::vector<uint8_t> random(4096);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (auto& b : random) b = uint8_t(rng());
    const std::string text = "this is a text file, not a sound at all\n";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // A header without samples must be refused like the rest, not reported as a sound of length 0.
    const Case cases[] = {
        {"empty", {}},
        {"three bytes", {'I', 'D', '3'}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"random bytes", random},
        {"WAV header without samples", headerOnly},
        {"WAV without fmt", noFmt},
        {"compressed WAV", withFormat(wav, 2)},
        {"a lone MPEG sync word", {0xFF, 0xFB, 0x90, 0x64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_LT(pf::probeSoundLength(c.bytes), 0.0) << c.what;
}

TEST(SoundProbe, ShippedSoundsHaveTheirLengths) {
    for (const auto& s : bftest::shippedSounds()) {
        std::vector<uint8_t> bytes = bftest::readFile(std::string(BF_ASSET_DIR) + "/" + s.path);
        ASSERT_FALSE(bytes.empty()) << s.path << " is missing: run tools/soundgen";
        double len = pf::probeSoundLength(bytes);
        if (s.music) {
            EXPECT_GE(len, 30.0) << s.path;
        } else {
            EXPECT_GT(len, 0.02) << s.path;
            EXPECT_LT(len, 4.0) << s.path;
        }
    }
}

TEST(SoundProbe, MpegSurvivesTagsTruncationAndDamage) {
    std::vector<uint8_t> mp3 = bftest::readFile(std::string(BF_ASSET_DIR) + "/audio/Win.mp3");
    ASSERT_FALSE(mp3.empty());
    const double len = pf::probeSoundLength(mp3);
    ASSERT_GT(len, 0.0);

    // An ID3v2 tag in front (syncsafe size 20) must not move the length.
    std::vector<uint8_t> tagged = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    // The size in the tag leaves out the tag's own 10-byte header, so 10 + 20 = 30 bytes stand
    // before the first MPEG byte.
    tagged.resize(30, 0);
    tagged.insert(tagged.end(), mp3.begin(), mp3.end());
    EXPECT_NEAR(pf::probeSoundLength(tagged), len, 1e-9);

    // A file cut in half plays about half, whatever its header promised.
    std::vector<uint8_t> half(mp3.begin(), mp3.begin() + mp3.size() / 2);
    // The margin is a tenth of the full length, since half the bytes need not hold exactly half
    // the time and the cut may fall inside a frame.
    EXPECT_NEAR(pf::probeSoundLength(half), len / 2, len * 0.1);

    // Cut anywhere or with bytes flipped: a length or a refusal, never a crash.
    std::mt19937 rng(11);
    for (int i = 0; i < 200; ++i) {
        // The remainder is always below the size, so at least one byte is cut off and the prefix
        // can even be empty.
        std::vector<uint8_t> bad(mp3.begin(), mp3.begin() + rng() % mp3.size());
        // XOR with 1 to 255 always changes the byte it hits, and the test for empty also keeps the
        // modulo from dividing by zero.
        for (int k = 0; k < 8 && !bad.empty(); ++k) bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
        double l = pf::probeSoundLength(bad);
        // Exactly 0 fails both halves, and so does NaN.
        EXPECT_TRUE(l < 0.0 || (l > 0.0 && l < 3600.0));
    }
}

}  // namespace
