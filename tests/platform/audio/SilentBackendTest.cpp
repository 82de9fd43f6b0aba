/*
 * Drives AudioEngine with its silent backend through the public calls and checks what it records
 * and reports. The fixture switches to that backend and fills a temporary asset root with two
 * playable WAVs and two unusable files. Tests then start sounds, move game time on in fixed frames
 * and read position, length and state back by id. The engine is static state shared by all of
 * them, so TearDown ends it after each test.
 */
#include <gtest/gtest.h>

#include "WavFixture.h"
#include "platform/audio/AudioEngine.h"

namespace {

using pf::AudioCallKind;
using pf::AudioEngine;
using pf::AudioState;

class SilentAudio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::useSilentBackend();
        assets.write("one.wav", bftest::makeWav(1.0));
        assets.write("short.wav", bftest::makeWav(0.1));
        // The file exists and has bytes, so it must be refused for its content and not for its
        // name or size.
        assets.write("garbage.mp3", std::string("<html>404 not found</html>"));
        assets.write("empty.mp3", std::string());
    }
    void TearDown() override { AudioEngine::end(); }

    // Frames of 1/60 s, the way the app drives the engine.
    static void frames(int n) {
        // Time moves only here: n frames give n / 60 s, so frames(30) is half a second.
        for (int i = 0; i < n; ++i) AudioEngine::advance(1.0 / 60.0);
    }

    // Built before SetUp runs and destroyed after TearDown, so the directory is registered as
    // asset root before the first write and outlives the use of the engine.
    bftest::TempAssets assets;
};

TEST_F(SilentAudio, RecordsEveryCallInOrder) {
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_TRUE(AudioEngine::preload("one.wav"));
    int a = AudioEngine::play2d("one.wav", true, 0.5f);
    // A play that fails must still be logged, with the negative id it returned.
    int b = AudioEngine::play2d("missing.mp3");
    AudioEngine::stop(a);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::uncacheAll();
    EXPECT_GE(a, 0);
    EXPECT_LT(b, 0);

    struct Expect {
        AudioCallKind kind;
        const char* file;
        bool loop;
        float volume;
        int id;
    };
    // Fields that a call does not take must hold fixed values: no file, no loop, volume 0 and id
    // -1. A play without further arguments logs volume 1, while a preload logs 0.
    const Expect expected[] = {
        {AudioCallKind::PRELOAD, "one.wav", false, 0.f, -1}, {AudioCallKind::PLAY, "one.wav", true, 0.5f, a},
        {AudioCallKind::PLAY, "missing.mp3", false, 1.f, b}, {AudioCallKind::STOP, "", false, 0.f, a},
        {AudioCallKind::PAUSE_ALL, "", false, 0.f, -1},      {AudioCallKind::RESUME_ALL, "", false, 0.f, -1},
        {AudioCallKind::STOP_ALL, "", false, 0.f, -1},       {AudioCallKind::UNCACHE_ALL, "", false, 0.f, -1},
    };
    const auto& log = AudioEngine::getLog();
    // This has to stop the test on a mismatch, because the loop below indexes expected by the size
    // of the log and would read past the array if the log were longer.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, expected[i].kind) << "call " << i;
        EXPECT_EQ(log[i].file, expected[i].file) << "call " << i;
        EXPECT_EQ(log[i].loop, expected[i].loop) << "call " << i;
        EXPECT_FLOAT_EQ(log[i].volume, expected[i].volume) << "call " << i;
        EXPECT_EQ(log[i].id, expected[i].id) << "call " << i;
    }
    AudioEngine::clearLog();
    EXPECT_TRUE(AudioEngine::getLog().empty());
}

TEST_F(SilentAudio, PositionFollowsGameTimeUntilTheEnd) {
    int id = AudioEngine::play2d("one.wav");
    ASSERT_GE(id, 0);
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.0, 1e-9);
    frames(30);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.5, 1e-9);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    // 30 + 29 = 59 frames, one short of the end, so the sound must still be there. The next frame
    // completes the second and ends it.
    frames(29);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 59.0 / 60.0, 1e-9);
    frames(1);
    // Ended: no position, no length, nothing playing.
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_LT(AudioEngine::getDuration(id), 0.0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

TEST_F(SilentAudio, LoopWrapsAndNeverEnds) {
    int id = AudioEngine::play2d("one.wav", true);
    frames(135);  // 2.25 s
    // Two whole laps of 1 s are behind it, and the position counts only the quarter of the third.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.25, 1e-6);
    EXPECT_NEAR(AudioEngine::getDuration(id), 1.0, 1e-9);
    frames(60 * 600);  // ten minutes later it still loops and stays inside one length
    double t = AudioEngine::getCurrentTime(id);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 1.0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
}

TEST_F(SilentAudio, PauseAllKeepsEveryPositionUntilResume) {
    int music = AudioEngine::play2d("one.wav", true);
    int effect = AudioEngine::play2d("short.wav");
    frames(3);  // 0.05 s
    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PAUSED);
    // 600 frames are 10 s, a hundred times the length of the effect.
    frames(600);  // a long time in the background must not end the effect
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), 0.05, 1e-9);
    EXPECT_NEAR(AudioEngine::getCurrentTime(effect), 0.05, 1e-9);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(music), AudioState::PLAYING);
    // Both sounds now reach 6 / 60 = 0.1 s. The track loops on from there, but for the effect this
    // is its full length.
    frames(3);
    EXPECT_NEAR(AudioEngine::getCurrentTime(music), 0.1, 1e-9);
    EXPECT_LT(AudioEngine::getDuration(effect), 0.0);  // 0.1 s played: over
}

TEST_F(SilentAudio, UnplayableFilesGiveNegativeIds) {
    // Four ways to fail: no such file, bytes that are no sound, no bytes at all and no name.
    // Playing and preloading must both refuse each of them.
    for (const char* file : {"missing.mp3", "garbage.mp3", "empty.mp3", ""}) {
        EXPECT_LT(AudioEngine::play2d(file), 0) << file;
        EXPECT_FALSE(AudioEngine::preload(file)) << file;
    }
    // A caller may keep the negative id of a failed play and use it unchecked, so it has to read
    // like a sound that has ended.
    EXPECT_LT(AudioEngine::getDuration(-1), 0.0);
    EXPECT_EQ(AudioEngine::getState(-1), AudioState::STOPPED);
    AudioEngine::stop(-1);  // harmless
    // A file written after a failed attempt plays: failures are not cached.
    assets.write("late.wav", bftest::makeWav(0.2));
    EXPECT_GE(AudioEngine::play2d("late.wav"), 0);
}

TEST_F(SilentAudio, StoppingOneLeavesTheOthers) {
    int a = AudioEngine::play2d("one.wav");
    int b = AudioEngine::play2d("one.wav");
    // The same file played twice makes two sounds with a life of their own, so stop must go by id
    // and not by file.
    EXPECT_NE(a, b);
    AudioEngine::stop(a);
    EXPECT_LT(AudioEngine::getDuration(a), 0.0);
    EXPECT_GT(AudioEngine::getDuration(b), 0.0);
    // Ids are never handed out twice, so a stale id cannot reach a newer sound.
    int c = AudioEngine::play2d("one.wav");
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    AudioEngine::stopAll();
    EXPECT_LT(AudioEngine::getDuration(b), 0.0);
    EXPECT_LT(AudioEngine::getDuration(c), 0.0);
}

TEST_F(SilentAudio, EndStartsAfresh) {
    AudioEngine::play2d("one.wav");
    // The play above left an entry in the log, so the empty log below shows that end() clears it,
    // while the choice of the silent backend stays. TearDown calls end() once more, so a repeated
    // call must work too.
    AudioEngine::end();
    EXPECT_TRUE(AudioEngine::isSilent());
    EXPECT_TRUE(AudioEngine::getLog().empty());
}

}  // namespace
