/*
 * Checks the generated sounds by rendering them in memory and measuring the samples. Effects come
 * from the allSounds() table, go through renderSound() and are judged on length, loudness, peak
 * and silent ends. The two songs go through renderSong() and are judged on bar count, loop seam
 * and audible bars, while the lower-level tests call renderNote() and writeWav() directly. The
 * order of the table matters: the first test pins it and the determinism test picks its entries by
 * index.
 */
#include "tools/soundgen/Sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/audio/SoundProbe.h"
#include "tools/soundgen/Loudness.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/Score.h"
#include "tools/soundgen/Wav.h"

namespace {

using namespace soundgen;

// Averaging lowers a sound that sits on one side: 0.4 on the left alone becomes 0.2 here. Peak and
// loudness are therefore taken from the track itself, not from this mix.
std::vector<float> mono(const Track& t) {
    std::vector<float> m(t.frames());
    for (size_t i = 0; i < m.size(); ++i) m[i] = 0.5f * (t.left()[i] + t.right()[i]);
    return m;
}

TEST(Sounds, EveryGamePathOnce) {
    const char* expected[] = {"audio/Home.mp3",      "audio/Game.mp3",      "audio/Btn.mp3",
                              "audio/Collision.mp3", "audio/EnterGame.mp3", "audio/GoldAdd.mp3",
                              "audio/LifeAdd.mp3",   "audio/PropAdd.mp3",   "audio/Star_1.mp3",
                              "audio/Star_2.mp3",    "audio/Star_3.mp3",    "audio/Win.mp3",
                              "audio/Lose.mp3"};
    const auto& sounds = allSounds();
    // Fatal on a mismatch, because the loop below indexes expected[] by the size of the table.
    ASSERT_EQ(sounds.size(), std::size(expected));
    for (size_t i = 0; i < sounds.size(); ++i) EXPECT_EQ(sounds[i].path, expected[i]);
}

TEST(Sounds, EffectsAreShortLevelledAndStartAndEndSilent) {
    for (const SoundSpec& sound : allSounds()) {
        if (sound.music) continue;
        const Track t = renderSound(sound);
        const std::vector<float> m = mono(t);
        // Has to stop the test here, since front() and back() below are undefined on an empty
        // vector.
        ASSERT_FALSE(m.empty()) << sound.path;
        const double seconds = double(m.size()) / kRate;
        EXPECT_GT(seconds, 0.03) << sound.path;
        EXPECT_LT(seconds, 3.0) << sound.path;
        const Loudness l = measureLoudness(t.left(), t.right(), kRate);
        EXPECT_NEAR(l.maxMomentary, sound.loudness, 1.0)
            << sound.path << " (a limited short hit may fall a little under)";
        EXPECT_LE(t.peak(), 0.71f + 1e-4) << sound.path << " leaves headroom";
        EXPECT_LT(std::fabs(m.front()), 1e-3) << sound.path << " starts with a click";
        EXPECT_EQ(m.back(), 0.f) << sound.path << " ends with a click";
    }
}

TEST(Sounds, CollisionTickIsShortAndAsLoudAsTheRest) {
    const SoundSpec* tick = nullptr;
    for (const SoundSpec& s : allSounds()) {
        // The pointer is used after the loop, so this relies on allSounds() returning a reference
        // to a table that stays alive.
        if (s.path == "audio/Collision.mp3") tick = &s;
    }
    ASSERT_NE(tick, nullptr);
    const Track t = renderSound(*tick);
    // It plays at most every 0.05 s during play; a long tail would smear into a buzz.
    EXPECT_LT(double(t.frames()) / kRate, 0.12);
    // Heard most, so it must not hide under the other effects.
    for (const SoundSpec& s : allSounds()) {
        if (!s.music) {
            EXPECT_EQ(tick->loudness, s.loudness) << s.path;
        }
    }
}

TEST(Sounds, OscillatorsCarryNothingAboveTheBandLimit) {
    // A high pulse and triangle: a naive or merely smoothed edge leaves partials
    // folded back from above half the rate; band-limited ones leave none above 15 kHz.
    for (Wave wave : {Wave::PULSE, Wave::TRIANGLE}) {
        Track t(kRate / 2, false);
        Voice v;
        v.wave = wave;
        v.duty = 0.3;
        // No attack or release and a sustain of 1.0 keep the level flat. A changing level would
        // spread energy around each partial and blur the measurement.
        v.env = Envelope{0.0, 1.0, 1.0, 0.0};
        renderNote(t, v, 0, 2637.0, 0.4);  // E7
        const std::vector<float> m = mono(t);
        auto power = [&](double hz) {  // Goertzel over 8192 steady samples
            // w is the phase advance per sample in radians. The result is a squared magnitude
            // without scaling, which is enough because only the ratio of two results over the same
            // window is used.
            const double w = 2.0 * 3.141592653589793 * hz / kRate, c = 2.0 * std::cos(w);
            double s1 = 0.0, s2 = 0.0;
            // The window ends at frame 10192 and must lie inside the 0.4 s note, so the rate has
            // to stay above 25480.
            for (size_t i = 2000; i < 2000 + 8192; ++i) {
                const double s0 = m[i] + c * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            return s1 * s1 + s2 * s2 - c * s1 * s2;
        };
        const double fundamental = power(2637.0);
        double above = 0.0;
        // Keeps the strongest probe instead of a sum, so one folded partial is enough to fail. The
        // limit of -60 dB is a millionth of the fundamental's power.
        for (double hz = 15500.0; hz < 22000.0; hz += 5.0) above = std::max(above, power(hz));
        EXPECT_LT(10.0 * std::log10(above / fundamental), -60.0)
            << (wave == Wave::PULSE ? "pulse" : "triangle");
    }
}

struct SongCase {
    const char* name;
    // A function pointer lets the song be fetched when the test runs, not while the tests are
    // being registered.
    const Song& (*song)();
};
class MusicLoop : public ::testing::TestWithParam<SongCase> {};

TEST_P(MusicLoop, WholeBarsAtLeastThirtySecondsNoSeamNoDeadBar) {
    const Song& song = GetParam().song();
    const Track t = renderSong(song);
    const long long barFrames = 16 * stepFrames(song.bpm);
    EXPECT_EQ(t.frames() % size_t(barFrames), 0u);
    // One chord spans one bar of 16 steps, so the chord count fixes the exact length of the loop.
    EXPECT_EQ(t.frames(), size_t(barFrames) * song.chords.size());
    EXPECT_GE(double(t.frames()) / kRate, 30.0);

    // The jump from the last sample back to the first is no bigger than an
    // ordinary step inside the music: no click when it loops.
    for (const std::vector<float>* ch : {&t.left(), &t.right()}) {
        std::vector<float> steps;
        for (size_t i = 1; i < ch->size(); ++i) steps.push_back(std::fabs((*ch)[i] - (*ch)[i - 1]));
        // Puts the 99th percentile at its sorted place without sorting the rest. With 1000 steps
        // that is index 990, so the few hardest attacks don't loosen the limit for the seam.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float ordinary = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(ch->front() - ch->back()), ordinary);
    }
    // Every bar has something playing.
    const std::vector<float> m = mono(t);
    for (size_t bar = 0; bar < song.chords.size(); ++bar) {
        double sum = 0.0;
        for (long long i = 0; i < barFrames; ++i)
            sum += double(m[bar * barFrames + i]) * m[bar * barFrames + i];
        // The root mean square of the bar, so a single stray click can't pass for music as a peak
        // check would allow.
        EXPECT_GT(std::sqrt(sum / barFrames), 0.01) << "bar " << bar + 1 << " is silent";
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, MusicLoop,
                         ::testing::Values(SongCase{"Home", homeSong}, SongCase{"Game", gameSong}),
                         [](const ::testing::TestParamInfo<SongCase>& info) { return info.param.name; });

TEST(Sounds, WrittenPartsMustFitTheBars) {
    // Each case edits its own copy, which leaves the song returned by homeSong() or gameSong()
    // intact for the other tests.
    Song shortMelody = homeSong();
    shortMelody.melody += " C5/4";  // one beat too many
    EXPECT_THROW(renderSong(shortMelody), std::invalid_argument);
    Song badBass = homeSong();
    // The lengths add up to 6 + 2 = 8 steps, half of a 16-step bar.
    badBass.bass = "R/6 5/2";
    EXPECT_THROW(renderSong(badBass), std::invalid_argument);
    Song badDrums = gameSong();
    badDrums.hat = "x.x.";
    EXPECT_THROW(renderSong(badDrums), std::invalid_argument);
}

TEST(Sounds, RenderingIsDeterministic) {
    const SoundSpec& home = allSounds()[0];
    // Index 10 is audio/Star_3.mp3 in the order pinned above, so one piece of music and one effect
    // are covered. The comparison is exact, sample by sample.
    const SoundSpec& star = allSounds()[10];
    EXPECT_EQ(renderSound(home).left(), renderSound(home).left());
    EXPECT_EQ(renderSound(star).left(), renderSound(star).left());
}

TEST(Sounds, WavFilesCarryTheirLength) {
    const std::string path = std::string(BF_BINARY_DIR) + "/soundgen_test.wav";
    for (bool stereo : {false, true}) {
        Track t(kRate / 4, false);
        t.add(10, 0.5f, 0.5f);
        ASSERT_TRUE(writeWav(path, t, stereo));
        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A 44-byte header, then 2 bytes per sample: 2 per frame in mono, 4 in stereo.
        EXPECT_EQ(bytes.size(), 44u + t.frames() * (stereo ? 4 : 2));
        EXPECT_NEAR(pf::probeSoundLength(bytes), 0.25, 1e-6);
    }
    std::remove(path.c_str());
    // A path that can't be opened must be reported by the return value, not by an exception.
    EXPECT_FALSE(writeWav("/nonexistent-dir/x.wav", Track(10, false), false));
}

}  // namespace
