// The SDL_mixer backend on SDL's dummy audio driver: it mixes in real time
// without a sound card, so positions and ends behave as on a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "WavFixture.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundProbe.h"

namespace {

using pf::AudioEngine;
using pf::AudioState;

void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 leaves a driver already chosen in the environment alone. This has to come before
        // the backend opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // A skip here also skips the test body, but TearDown still runs.
        if (!AudioEngine::useMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy one";
        assets.write("one.wav", bftest::makeWav(1.0));
        assets.write("tiny.wav", bftest::makeWav(0.05));
        assets.write("loop.wav", bftest::makeWav(0.1, 22050, 2));
        // ID3 opens an MP3 tag, so the name and the first bytes look right, and only reading
        // further shows that there is no sound.
        assets.write("garbage.mp3", std::string("ID3 but nothing after it"));
    }
    void TearDown() override { AudioEngine::end(); }

    bftest::TempAssets assets;
};

TEST_F(MixerAudio, PlaysWithLengthAndMovingPosition) {
    EXPECT_FALSE(AudioEngine::isSilent());
    int id = AudioEngine::play2d("one.wav", false, 0.8f);
    ASSERT_GE(id, 0);
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.0, 1e-3);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    sleepSeconds(0.05);
    // A sleep lasts at least as long as asked but may run over, so the position is only bounded,
    // not compared with 0.05.
    EXPECT_GT(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_LE(AudioEngine::getCurrentTime(id), 1.0);
    // The mixer keeps no call log; that is the silent backend's job.
    EXPECT_TRUE(AudioEngine::getLog().empty());
    AudioEngine::stop(id);
    // A negative length is the sign that the instance is gone.
    EXPECT_LT(AudioEngine::getDuration(id), 0.0);
}

TEST_F(MixerAudio, EndedInstanceHasNoLength) {
    int id = AudioEngine::play2d("tiny.wav");
    ASSERT_GE(id, 0);
    // Waits about 200 × 0.01 = 2 seconds at most for a 0.05 second sound, so a stuck instance
    // fails the checks below instead of hanging the run.
    for (int i = 0; i < 200 && AudioEngine::getDuration(id) > 0.0; ++i) sleepSeconds(0.01);
    EXPECT_LT(AudioEngine::getDuration(id), 0.0);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

TEST_F(MixerAudio, LoopWrapsInsideItsLength) {
    int id = AudioEngine::play2d("loop.wav", true);
    ASSERT_GE(id, 0);
    // 0.35 seconds is three and a half rounds of 0.1, so a position that did not wrap would read
    // about 0.35.
    sleepSeconds(0.35);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.1, 1e-3);
    double t = AudioEngine::getCurrentTime(id);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 0.1);
}

TEST_F(MixerAudio, PauseAllFreezesPositionResumeAllGoesOn) {
    // Looped, so the one-second sound cannot end while the test sleeps.
    int id = AudioEngine::play2d("one.wav", true);
    ASSERT_GE(id, 0);
    sleepSeconds(0.05);
    AudioEngine::pauseAll();
    double paused = AudioEngine::getCurrentTime(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    sleepSeconds(0.1);
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(id), paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    sleepSeconds(0.03);
    EXPECT_GT(AudioEngine::getCurrentTime(id), paused);
}

TEST_F(MixerAudio, UnplayableFilesGiveNegativeIds) {
    for (const char* file : {"missing.mp3", "garbage.mp3", ""}) {
        // Playing comes first, so preload also shows that the refused file was not kept as loaded.
        EXPECT_LT(AudioEngine::play2d(file), 0) << file;
        EXPECT_FALSE(AudioEngine::preload(file)) << file;
    }
}

TEST_F(MixerAudio, ManyAtOnceStillGetChannels) {
    // More instances than the mixer starts with: it must grow, not refuse.
    std::vector<int> ids;
    // All 40 are started before any is checked, and each sound lasts a second, so they overlap.
    for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d("one.wav"));
    for (int id : ids) EXPECT_GE(id, 0);
    AudioEngine::stopAll();
    for (int id : ids) EXPECT_LT(AudioEngine::getDuration(id), 0.0);
}

TEST_F(MixerAudio, ShippedSoundsDecodeToTheirProbedLengths) {
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    for (const auto& s : bftest::shippedSounds()) {
        EXPECT_TRUE(AudioEngine::preload(s.path)) << s.path;
        // Volume 0 keeps the run quiet, and s.music decides whether the sound loops.
        int id = AudioEngine::play2d(s.path, s.music, 0.f);
        ASSERT_GE(id, 0) << s.path;
        // The probe works on the file's bytes alone, while getDuration asks the running mixer; the
        // two may differ by 5 milliseconds.
        double probed = pf::probeSoundLength(bftest::readFile(std::string(BF_ASSET_DIR) + "/" + s.path));
        // The silent backend's lengths must match what players hear.
        EXPECT_NEAR(AudioEngine::getDuration(id), probed, 0.005) << s.path;
        AudioEngine::stop(id);
    }
}

}  // namespace
