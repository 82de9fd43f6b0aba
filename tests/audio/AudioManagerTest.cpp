/*
 * Drives the AudioManager singleton on a silent audio backend and judges it by the log of calls it
 * makes, the ids it keeps and the settings it stores. The log, the simulated clock, the file
 * lookup and the key-value store are all shared global state, so the fixture rebuilds them around
 * each test. A test clears the log where it needs a fresh count, makes its requests, moves the
 * clock by hand where timing matters, and then reads the log back.
 */
#include "audio/AudioManager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/files/FileUtils.h"
#include "platform/storage/KeyValueStore.h"

namespace {

using pf::AudioCall;
using pf::AudioCallKind;
using pf::AudioEngine;

// A fresh install with the shipped sounds, on the silent backend.
class AudioManagerTest : public ::testing::Test {
protected:
    // The order matters: the store's directory and the asset root must be in place before
    // InitAudio preloads the files. The last step empties the log, so a test's counts don't
    // include those preloads.
    void SetUp() override {
        namespace fs = std::filesystem;
        // mkdtemp overwrites the six X characters in place, so the string must be writable, and
        // afterwards it holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "bf-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        pf::KeyValueStore::setDefaultDirectory(dir_.string());
        pf::FileUtils::getInstance().reset();
        pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
        AudioEngine::useSilentBackend();
        am().InitAudio();
        AudioEngine::clearLog();
    }
    void TearDown() override {
        AudioEngine::end();
        // The store is closed before its directory is removed, so the next test can't go on using
        // this one's settings.
        pf::KeyValueStore::getInstance().close();
        pf::FileUtils::getInstance().reset();
        std::filesystem::remove_all(dir_);
    }

    static AudioManager& am() { return AudioManager::GetInstance(); }
    static pf::KeyValueStore& store() { return pf::KeyValueStore::getInstance(); }

    // Returns copies in the order of the log, so a result kept in a variable still holds after
    // clearLog or further calls.
    static std::vector<AudioCall> calls(AudioCallKind kind) {
        std::vector<AudioCall> out;
        for (const AudioCall& c : AudioEngine::getLog()) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }
    static std::vector<AudioCall> plays() { return calls(AudioCallKind::PLAY); }

    std::filesystem::path dir_;
};

TEST_F(AudioManagerTest, InitAudioPreloadsEveryFileInTableOrderAndPlaysNothing) {
    AudioEngine::clearLog();
    am().InitAudio();
    const char* expected[] = {"audio/Home.mp3",      "audio/Game.mp3",      "audio/Btn.mp3",
                              "audio/Collision.mp3", "audio/EnterGame.mp3", "audio/GoldAdd.mp3",
                              "audio/LifeAdd.mp3",   "audio/PropAdd.mp3",   "audio/Star_1.mp3",
                              "audio/Star_2.mp3",    "audio/Star_3.mp3",    "audio/Win.mp3",
                              "audio/Lose.mp3"};
    const auto& log = AudioEngine::getLog();
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].kind, AudioCallKind::PRELOAD);
        EXPECT_EQ(log[i].file, expected[i]);
        // The position in the list is also the eAudioType value, so reordering either the enum or
        // the file table fails here. An id of -1 means the sound hasn't been played.
        EXPECT_EQ(am().GetAudioFile(eAudioType(i)), expected[i]);
        EXPECT_EQ(am().GetAudioId(eAudioType(i)), -1);
    }
    // Every shipped file is there to be preloaded.
    for (const char* file : expected) EXPECT_TRUE(AudioEngine::preload(file)) << file;
}

TEST_F(AudioManagerTest, HomeTrackStartsOnceAcrossHomeScenes) {
    // Home, then the level map, then home again: one start, never restarted.
    am().PlayMusic(SCENE_HOME);
    AudioEngine::advance(3.0);
    am().PlayMusic(SCENE_HOME);
    am().PlayMusic(SCENE_HOME);
    const auto p = plays();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].file, "audio/Home.mp3");
    EXPECT_TRUE(p[0].loop);
    EXPECT_FLOAT_EQ(p[0].volume, 1.f);
    EXPECT_EQ(am().GetAudioId(AUDIO_HOME), p[0].id);
    // The clock moved 3 s after the first request. A restart by either later request would have
    // put the position back to 0.
    EXPECT_NEAR(AudioEngine::getCurrentTime(p[0].id), 3.0, 1e-9);
}

TEST_F(AudioManagerTest, SwitchingTracksStopsTheOther) {
    am().PlayMusic(SCENE_HOME);
    const int home = am().GetAudioId(AUDIO_HOME);
    am().PlayMusic(SCENE_GAME);
    const int game = am().GetAudioId(AUDIO_GAME);
    am().PlayMusic(SCENE_HOME);

    const auto stops = calls(AudioCallKind::STOP);
    // Three starts give two stops: Home is stopped when Game starts, and Game when Home returns.
    // The first Home start has nothing to stop.
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].id, home);
    EXPECT_EQ(stops[1].id, game);
    const auto p = plays();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[1].file, "audio/Game.mp3");
    EXPECT_TRUE(p[1].loop);
    EXPECT_EQ(p[2].file, "audio/Home.mp3");
    EXPECT_EQ(am().GetAudioId(AUDIO_GAME), -1);
    EXPECT_GE(am().GetAudioId(AUDIO_HOME), 0);
    // A scene value outside the two tracks does nothing.
    AudioEngine::clearLog();
    am().PlayMusic(eSceneType(7));
    EXPECT_TRUE(AudioEngine::getLog().empty());
}

TEST_F(AudioManagerTest, MusicSwitchOffSilencesOnlyTheMusic) {
    // Written after InitAudio has run, so the manager must take notice of the switch without being
    // initialised again.
    store().setBoolForKey("key_music", false);
    am().PlayMusic(SCENE_HOME);
    am().PlayMusic(SCENE_GAME);
    EXPECT_TRUE(plays().empty());
    am().PlaySound(AUDIO_BTN);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].file, "audio/Btn.mp3");
}

TEST_F(AudioManagerTest, CollisionSoundsAtMostOncePerFiftyMilliseconds) {
    // The limit lies between the tested gaps of 0.049 s and 0.06 s: the first lets one sound
    // through, the second both. The exact edge at 0.05 s isn't pinned.
    const struct {
        double gap;  // seconds between the two requests
        size_t played;
    } cases[] = {{0.0, 1}, {0.03, 1}, {0.049, 1}, {0.06, 2}, {1.0, 2}};
    for (const auto& c : cases) {
        // Initialising again for each case keeps the last case's collision from counting. The loop
        // doesn't move the clock between cases, so a hold carried over could swallow the first
        // sound and lower the count.
        am().InitAudio();
        AudioEngine::clearLog();
        am().PlaySound(AUDIO_COLLISION);
        AudioEngine::advance(c.gap);
        am().PlaySound(AUDIO_COLLISION);
        EXPECT_EQ(plays().size(), c.played) << "gap " << c.gap << " s";
    }
}

TEST_F(AudioManagerTest, OtherSoundsPlayAtEveryRequest) {
    for (eAudioType t : {AUDIO_BTN, AUDIO_STAR_1, AUDIO_WIN, AUDIO_PROP_ADD}) {
        AudioEngine::clearLog();
        am().PlaySound(t);
        // No time passes between the two requests, a gap at which the collision sound would play
        // just once. After both, the manager keeps the id of the later one.
        am().PlaySound(t);
        const auto p = plays();
        ASSERT_EQ(p.size(), 2u) << am().GetAudioFile(t);
        EXPECT_FALSE(p[0].loop);
        EXPECT_FLOAT_EQ(p[0].volume, 1.f);
        EXPECT_EQ(am().GetAudioId(t), p[1].id);
    }
    AudioEngine::clearLog();
    am().PlaySound(AUDIO_LOSE, true);  // the caller's loop flag is passed on
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_TRUE(plays()[0].loop);
}

TEST_F(AudioManagerTest, SoundSwitchFlipsAndPersists) {
    EXPECT_TRUE(am().GetSoundState());
    am().PlaySound(AUDIO_BTN);
    // SetSoundState takes no value: it flips the switch and returns the new state.
    EXPECT_FALSE(am().SetSoundState());  // a fresh install turns sound off
    // The default passed is true, so a false result can only come from a stored value.
    EXPECT_FALSE(store().getBoolForKey("key_sound", true));
    EXPECT_FALSE(am().GetSoundState());
    // Turning sound off cuts nothing already playing, and plays nothing new.
    EXPECT_TRUE(calls(AudioCallKind::STOP).empty());
    am().PlaySound(AUDIO_BTN);
    am().PlaySound(AUDIO_COLLISION);
    // Still the one click from before the switch; neither later request reached the engine.
    EXPECT_EQ(plays().size(), 1u);
    // Music follows its own switch, not this one.
    am().PlayMusic(SCENE_HOME);
    EXPECT_EQ(plays().size(), 2u);

    // The switch survives a restart of the app.
    store().close();
    EXPECT_FALSE(am().GetSoundState());
    EXPECT_TRUE(am().SetSoundState());
    EXPECT_TRUE(am().GetSoundState());
}

TEST_F(AudioManagerTest, MissingFilesPlayNothingAndMusicIsTriedAgain) {
    pf::FileUtils::getInstance().reset();  // no asset root: every file is missing
    AudioEngine::useSilentBackend();       // and nothing decoded is left from SetUp
    am().InitAudio();
    AudioEngine::clearLog();
    am().PlayMusic(SCENE_HOME);
    EXPECT_LT(am().GetAudioId(AUDIO_HOME), 0);
    am().PlayMusic(SCENE_HOME);  // a negative number counts as not playing
    // The log records a PLAY even when the file is missing, so two entries show that the second
    // request tried again instead of taking the track as running.
    EXPECT_EQ(plays().size(), 2u);
    am().PlaySound(AUDIO_COLLISION);
    am().PlaySound(AUDIO_COLLISION);
    // Two music attempts and two collision attempts make four. The collisions come with no time
    // between them, so only a successful play starts the 50 ms hold.
    EXPECT_EQ(plays().size(), 4u);  // a failed collision sound holds nothing back
    EXPECT_LT(am().GetAudioId(AUDIO_COLLISION), 0);
}

}  // namespace
