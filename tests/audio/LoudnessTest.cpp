// The shipped sounds as a player hears them, measured since nobody here can
// listen: each file decoded by the game's own audio backend, its loudness by
// EBU R128. Every effect sits within 2 dB of one target (the ball hit and the
// button click too), the music about 4 dB under it with a quieter and a fuller
// part, nothing near full scale; and the win sequence, jingle and three stars
// over the music as the win dialog plays them, never clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/GamePlayTest.h"
#include "platform/audio/AudioEngine.h"
#include "platform/files/FileUtils.h"
#include "tests/support/Driver.h"
#include "tools/soundgen/Loudness.h"
#include "ui/UIManager.h"

namespace {

constexpr double kEffectTarget = -16.0;  // LUFS, loudest 400 ms as played
constexpr double kEffectSpread = 2.0;    // dB either side
constexpr double kMusicUnder = 4.0;      // dB under the effects, integrated
constexpr double kMusicSpread = 1.5;
constexpr double kPeakCeiling = -1.0;   // dBFS for any one file
constexpr double kMinMusicRange = 3.0;  // LU: the loops are not flat

const char* const kEffects[] = {"audio/Btn.mp3",     "audio/Collision.mp3", "audio/EnterGame.mp3",
                                "audio/GoldAdd.mp3", "audio/LifeAdd.mp3",   "audio/PropAdd.mp3",
                                "audio/Star_1.mp3",  "audio/Star_2.mp3",    "audio/Star_3.mp3",
                                "audio/Win.mp3",     "audio/Lose.mp3"};
const char* const kMusic[] = {"audio/Home.mp3", "audio/Game.mp3"};

struct Pcm {
    int rate = 0;
    std::vector<float> left, right;
};

Pcm Split(const pf::DecodedSound& s) {
    Pcm p;
    p.rate = s.rate;
    const size_t frames = s.samples.size() / 2;
    p.left.resize(frames);
    p.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        p.left[i] = static_cast<float>(s.samples[2 * i]) / 32768.f;
        p.right[i] = static_cast<float>(s.samples[2 * i + 1]) / 32768.f;
    }
    return p;
}

}  // namespace

class LoudnessTest : public testing::Test {
protected:
    void SetUp() override {
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
        if (!pf::AudioEngine::useMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    void TearDown() override { pf::AudioEngine::end(); }
    static bool Decode(const std::string& file, pf::DecodedSound& out) {
        return pf::AudioEngine::decode(file, out);
    }
};

TEST(LoudnessMeter, ReadsAKnownSineAndGatesSilence) {
    // A 1 kHz sine at −20 dBFS in both channels reads −20 LUFS; silence reads nothing.
    const int rate = 44100;
    std::vector<float> sine(static_cast<size_t>(rate) * 5);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.1f * static_cast<float>(std::sin(2.0 * 3.141592653589793 * 1000.0 * i / rate));
    soundgen::Loudness l = soundgen::measureLoudness(sine, sine, rate);
    EXPECT_NEAR(l.integrated, -20.0, 0.1);
    EXPECT_NEAR(l.maxMomentary, -20.0, 0.1);
    EXPECT_NEAR(l.range, 0.0, 0.1);
    EXPECT_NEAR(soundgen::peakDb(l.peak), -20.0, 0.01);
    // 20 s, the second half 10 dB quieter: a range of about 10 LU.
    std::vector<float> steps(static_cast<size_t>(rate) * 20);
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = sine[i % sine.size()] * (i < steps.size() / 2 ? 1.f : 0.316228f);
    EXPECT_NEAR(soundgen::measureLoudness(steps, steps, rate).range, 10.0, 0.5);
    const std::vector<float> quiet(static_cast<size_t>(rate), 0.f);
    EXPECT_LE(soundgen::measureLoudness(quiet, quiet, rate).integrated, -70.0);
}

TEST_F(LoudnessTest, EveryEffectAtOneLoudnessAndTheMusicUnderIt) {
    for (const char* file : kEffects) {
        SCOPED_TRACE(file);
        pf::DecodedSound s;
        ASSERT_TRUE(Decode(file, s));
        const Pcm p = Split(s);
        const soundgen::Loudness l = soundgen::measureLoudness(p.left, p.right, p.rate);
        std::printf("%-22s momentary max %6.1f LUFS, peak %5.1f dBFS\n", file, l.maxMomentary,
                    soundgen::peakDb(l.peak));
        EXPECT_NEAR(l.maxMomentary, kEffectTarget, kEffectSpread);
        EXPECT_LE(soundgen::peakDb(l.peak), kPeakCeiling);
    }
    for (const char* file : kMusic) {
        SCOPED_TRACE(file);
        pf::DecodedSound s;
        ASSERT_TRUE(Decode(file, s));
        const Pcm p = Split(s);
        const soundgen::Loudness l = soundgen::measureLoudness(p.left, p.right, p.rate);
        std::printf("%-22s integrated %6.1f LUFS, range %4.1f LU, peak %5.1f dBFS\n", file, l.integrated,
                    l.range, soundgen::peakDb(l.peak));
        EXPECT_NEAR(l.integrated, kEffectTarget - kMusicUnder, kMusicSpread);
        EXPECT_GE(l.range, kMinMusicRange) << "a quieter and a fuller part";
        EXPECT_LE(soundgen::peakDb(l.peak), kPeakCeiling);
    }
}

TEST(WinMix, JingleAndStarsOverTheMusicNeverClip) {
    // The sequence as the game plays it: a won round, every sound start timed by frame.
    struct Start {
        std::string file;
        double at;  // seconds after the win
        float volume;
    };
    std::vector<Start> starts;
    {
        test::DriverOptions options;
        options.level = 3;
        test::Driver driver(options);
        ASSERT_TRUE(driver.started());
        driver.run(0.5f);
        driver.touchDown(driver.launchPoint());
        driver.touchUp(driver.launchPoint());
        for (size_t i = 0; i < driver.game()->GetData().vBrick.size(); ++i) driver.killBrick(i);
        driver.clearAudioLog();
        const float dt = 1.f / 60.f;
        for (int frame = 0; frame < 480; ++frame) {
            const size_t before = driver.audioLog().size();
            driver.step(1, dt);
            for (size_t k = before; k < driver.audioLog().size(); ++k) {
                const pf::AudioCall& call = driver.audioLog()[k];
                if (call.kind == pf::AudioCallKind::PLAY && call.file != "audio/Btn.mp3")
                    starts.push_back({call.file, (frame + 1) * dt, call.volume});
            }
        }
        UIManager::GetInstance()->ResetUI();
    }
    std::vector<std::string> files;
    for (const Start& s : starts) files.push_back(s.file);
    ASSERT_NE(std::find(files.begin(), files.end(), "audio/Win.mp3"), files.end());
    ASSERT_NE(std::find(files.begin(), files.end(), "audio/Star_1.mp3"), files.end());

    pf::FileUtils::getInstance().reset();
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    if (!pf::AudioEngine::useMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy one";
    std::map<std::string, pf::DecodedSound> decoded;
    for (const Start& s : starts) ASSERT_TRUE(pf::AudioEngine::decode(s.file, decoded[s.file])) << s.file;
    pf::DecodedSound music;
    ASSERT_TRUE(pf::AudioEngine::decode("audio/Home.mp3", music));  // the track that plays during a round
    pf::AudioEngine::end();

    // The effects summed once, then the looping music under them from every
    // tenth of a second of its loop: wherever the win falls, the sum stays in range.
    const int rate = music.rate;
    double end = 0.0;
    for (const Start& s : starts) end = std::max(end, s.at + decoded[s.file].samples.size() / 2.0 / rate);
    const size_t frames = static_cast<size_t>(end * rate) + 1;
    std::vector<int32_t> effects(frames * 2, 0);
    for (const Start& s : starts) {
        const pf::DecodedSound& d = decoded[s.file];
        const size_t first = static_cast<size_t>(s.at * rate) * 2;
        for (size_t i = 0; i < d.samples.size() && first + i < effects.size(); ++i)
            effects[first + i] += static_cast<int32_t>(std::lround(d.samples[i] * s.volume));
    }
    const size_t loop = music.samples.size();
    int32_t worst = 0;
    double worstOffset = 0.0;
    for (size_t offset = 0; offset < loop; offset += static_cast<size_t>(rate / 10) * 2) {
        int32_t peak = 0;
        for (size_t i = 0; i < effects.size(); ++i) {
            const int32_t sum = effects[i] + music.samples[(offset + i) % loop];
            peak = std::max(peak, std::abs(sum));
        }
        if (peak > worst) {
            worst = peak;
            worstOffset = offset / 2.0 / rate;
        }
    }
    std::printf("win mix: peak %.1f dBFS (music %.1f s into its loop)\n", 20.0 * std::log10(worst / 32768.0),
                worstOffset);
    EXPECT_LT(worst, 32767) << "the mix clips with the music " << worstOffset << " s into its loop";
}
