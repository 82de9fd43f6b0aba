// The SDL_mixer backend on SDL's dummy audio driver: it mixes in real time
// without a sound card, so positions and ends behave as on a device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "WavFixture.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/MixerBackend.h"
#include "platform/audio/SoundProbe.h"

namespace {

using pf::AudioEngine;
using pf::AudioState;

// sleep_for waits at least s and may overshoot, so checks on a sound that is still moving use
// bounds or tolerances instead of exact positions.
void sleepSeconds(double s) {
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

// Tests that reach the mixer through the static AudioEngine. The assets member is built before
// SetUp and destroyed after TearDown, so the engine has ended by the time the temporary directory
// is removed.
class MixerAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument, 0, keeps a driver that the environment already names. SDL reads the
        // variable when it opens audio, so this has to come before useMixerBackend.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!AudioEngine::useMixerBackend()) GTEST_SKIP() << "no audio device, not even the dummy one";
        assets.write("one.wav", bftest::makeWav(1.0));
        assets.write("tiny.wav", bftest::makeWav(0.05));
        // 2205 stereo frames at 22050 Hz, unlike the mono 44100 Hz files above, so a length worked
        // out with the wrong rate or channel count would miss 0.1 s.
        assets.write("loop.wav", bftest::makeWav(0.1, 22050, 2));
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
    // A position only moves once the device has asked for samples, so some real time must pass
    // before it can be above zero.
    sleepSeconds(0.05);
    EXPECT_GT(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_LE(AudioEngine::getCurrentTime(id), 1.0);
    // The mixer keeps no call log; that is the silent backend's job.
    EXPECT_TRUE(AudioEngine::getLog().empty());
    AudioEngine::stop(id);
    // A negative length is the answer for an id that no longer plays, so this shows that stop
    // retired the instance.
    EXPECT_LT(AudioEngine::getDuration(id), 0.0);
}

TEST_F(MixerAudio, EndedInstanceHasNoLength) {
    int id = AudioEngine::play2d("tiny.wav");
    ASSERT_GE(id, 0);
    // Polls every 10 ms for at most about 2 s, so a slow machine gets time to finish the 0.05 s
    // sound while a fast one leaves early.
    for (int i = 0; i < 200 && AudioEngine::getDuration(id) > 0.0; ++i) sleepSeconds(0.01);
    EXPECT_LT(AudioEngine::getDuration(id), 0.0);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.0);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::STOPPED);
}

TEST_F(MixerAudio, LoopWrapsInsideItsLength) {
    int id = AudioEngine::play2d("loop.wav", true);
    ASSERT_GE(id, 0);
    // 0.35 s is about three and a half passes of the 0.1 s sound. The position must therefore be
    // reported within the current pass, not as total playing time, to stay below 0.1.
    sleepSeconds(0.35);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.1, 1e-3);
    double t = AudioEngine::getCurrentTime(id);
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, 0.1);
}

TEST_F(MixerAudio, PauseAllFreezesPositionResumeAllGoesOn) {
    // Looped, so that the sound cannot end by itself during the sleeps and be mistaken for a pause
    // that failed.
    int id = AudioEngine::play2d("one.wav", true);
    ASSERT_GE(id, 0);
    sleepSeconds(0.05);
    AudioEngine::pauseAll();
    // Read after pauseAll, not before, since samples mixed between the two calls would move the
    // position and break the exact comparison below.
    double paused = AudioEngine::getCurrentTime(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PAUSED);
    sleepSeconds(0.1);
    EXPECT_DOUBLE_EQ(AudioEngine::getCurrentTime(id), paused);
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioState::PLAYING);
    sleepSeconds(0.03);
    // About 0.08 s have been played in all, well short of the wrap at 1 s, so a later position is
    // also a larger one.
    EXPECT_GT(AudioEngine::getCurrentTime(id), paused);
}

TEST_F(MixerAudio, UnplayableFilesGiveNegativeIds) {
    // Both a file that does not exist and one without any audio in it must be refused, by play2d
    // with a negative id and by preload with false.
    for (const char* file : {"missing.mp3", "garbage.mp3", ""}) {
        EXPECT_LT(AudioEngine::play2d(file), 0) << file;
        EXPECT_FALSE(AudioEngine::preload(file)) << file;
    }
}

TEST_F(MixerAudio, ManyAtOnceStillGetChannels) {
    // More instances than the mixer starts with: it must grow, not refuse.
    std::vector<int> ids;
    // Each sound lasts a second, far longer than the loop takes to start them, so the instances
    // overlap and none can reuse the channel of an ended one.
    for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d("one.wav"));
    for (int id : ids) EXPECT_GE(id, 0);
    AudioEngine::stopAll();
    for (int id : ids) EXPECT_LT(AudioEngine::getDuration(id), 0.0);
}

// The two tracks stream: what the backend holds while one plays is its MP3, not
// the 13.7 MB of samples the two would decode to.
TEST_F(MixerAudio, ShippedMusicStreamsAndEffectsArePreloaded) {
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    pf::MixerBackend mixer;
    // SDL_mixer has one device for the whole process, so the backend that SetUp opened is closed
    // before this test opens its own.
    AudioEngine::end();
    std::string error;
    ASSERT_TRUE(mixer.open(error)) << error;
    // The running total of held bytes. Each file is judged by how much it adds to the total left
    // by those before it.
    size_t effects = 0;
    for (const auto& s : bftest::shippedSounds()) {
        ASSERT_TRUE(mixer.preload(s.path)) << s.path;
        const size_t file = bftest::readFile(std::string(BF_ASSET_DIR) + "/" + s.path).size();
        // Preloading a track succeeds but must add nothing, while an effect must add more than its
        // file size, because its samples take more room than the MP3 they come from.
        if (s.music) {
            EXPECT_EQ(mixer.heldBytes(), effects) << s.path << " is decoded ahead";
        } else {
            EXPECT_GT(mixer.heldBytes(), effects + file) << s.path << " is not decoded ahead";
        }
        effects = mixer.heldBytes();
    }
    const std::string home = "audio/Home.mp3";
    const int id = mixer.play(home, true, 1.f);
    ASSERT_GE(id, 0);
    // The total held before play is subtracted, so what remains is the track alone: exactly its
    // encoded file.
    EXPECT_EQ(mixer.heldBytes() - effects, bftest::readFile(std::string(BF_ASSET_DIR) + "/" + home).size());
    pf::DecodedSound decoded;
    ASSERT_TRUE(mixer.decode(home, decoded));
    // Samples are 16 bits wide, hence two bytes each. Multiplying the held bytes by ten keeps the
    // comparison in whole numbers.
    EXPECT_LT((mixer.heldBytes() - effects) * 10, decoded.samples.size() * 2)
        << "a streamed track holds under a tenth of its samples";
}

TEST_F(MixerAudio, ShippedSoundsDecodeToTheirProbedLengths) {
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    for (const auto& s : bftest::shippedSounds()) {
        EXPECT_TRUE(AudioEngine::preload(s.path)) << s.path;
        // Volume 0 keeps the run quiet; the length does not depend on it.
        int id = AudioEngine::play2d(s.path, s.music, 0.f);
        ASSERT_GE(id, 0) << s.path;
        // The probe works from the file's bytes without the mixer, which makes it an independent
        // measure of the length the mixer reports.
        double probed = pf::probeSoundLength(bftest::readFile(std::string(BF_ASSET_DIR) + "/" + s.path));
        // The silent backend's lengths must match what players hear.
        EXPECT_NEAR(AudioEngine::getDuration(id), probed, 0.005) << s.path;
        AudioEngine::stop(id);
    }
}

}  // namespace

namespace {

// A backend of its own that streams every file of half a second or more, so the
// streamed path can be heard to its end within a test.
class StreamedAudio : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Closes a device the engine may still hold, as this fixture drives its own MixerBackend
        // directly.
        AudioEngine::end();
        std::string error;
        if (!mixer.open(error)) GTEST_SKIP() << "no audio device: " << error;
        assets.write("music.wav", bftest::makeWav(0.6, 44100, 2));
        assets.write("other.wav", bftest::makeWav(0.8, 44100, 2));
        assets.write("effect.wav", bftest::makeWav(0.2, 44100, 2));
        // The four bytes after the fmt tag are read as that chunk's length, 0x7f7f7f7f, far more
        // than the 416 bytes of the file, so the header looks right but cannot be parsed.
        assets.write("broken.wav", std::string("RIFF....WAVEfmt ") + std::string(400, '\x7f'));
    }

    // The threshold is in seconds: the files of 0.6 and 0.8 s stream, and the one of 0.2 s is
    // decoded ahead.
    pf::MixerBackend mixer{0.5};
    bftest::TempAssets assets;
};

TEST_F(StreamedAudio, ALongFileStreamsBesideEffectsAndEndsAtItsLength) {
    ASSERT_TRUE(mixer.preload("music.wav"));
    ASSERT_TRUE(mixer.preload("effect.wav"));
    const size_t effectBytes = mixer.heldBytes();
    // 8820 frames of two 16-bit channels, four bytes a frame, make 35280 bytes. The preloaded
    // music adds nothing to them.
    EXPECT_EQ(effectBytes, size_t(0.2 * 44100) * 4) << "only the effect is decoded ahead";

    const int music = mixer.play("music.wav", false, 1.f);
    const int effect = mixer.play("effect.wav", false, 1.f);
    ASSERT_GE(music, 0);
    ASSERT_GE(effect, 0);
    // Streams and effects share one range of ids, so the calls that take an id can tell which of
    // the two is meant.
    EXPECT_NE(music, effect);
    // The 0.6 s file is a 44-byte header and 26460 frames of four bytes, 105884 bytes in all.
    EXPECT_EQ(mixer.heldBytes(), effectBytes + bftest::makeWav(0.6, 44100, 2).size())
        << "the streamed file's own bytes, not its samples";
    EXPECT_DOUBLE_EQ(mixer.duration(music), pf::probeSoundLength(bftest::makeWav(0.6, 44100, 2)));
    sleepSeconds(0.1);
    EXPECT_EQ(mixer.state(music), AudioState::PLAYING);
    // Half of the time slept is enough, which leaves room for the device taking its samples in
    // blocks.
    EXPECT_GT(mixer.currentTime(music), 0.05);
    for (int i = 0; i < 200 && mixer.state(music) != AudioState::STOPPED; ++i) sleepSeconds(0.01);
    EXPECT_EQ(mixer.state(music), AudioState::STOPPED);
    EXPECT_LT(mixer.duration(music), 0.0) << "an ended stream has no length";
    EXPECT_EQ(mixer.heldBytes(), effectBytes) << "an ended stream gives its bytes back";
}

TEST_F(StreamedAudio, AStreamLoopsPausesAndResumes) {
    const int music = mixer.play("music.wav", true, 0.5f);
    ASSERT_GE(music, 0);
    // 0.15 s past the end of the 0.6 s file, so the stream is in its second pass and its position
    // must have started again from zero.
    sleepSeconds(0.75);
    EXPECT_EQ(mixer.state(music), AudioState::PLAYING) << "a looped stream goes on past its end";
    EXPECT_LT(mixer.currentTime(music), 0.6);
    mixer.pauseAll();
    EXPECT_EQ(mixer.state(music), AudioState::PAUSED);
    const double paused = mixer.currentTime(music);
    sleepSeconds(0.1);
    EXPECT_DOUBLE_EQ(mixer.currentTime(music), paused);
    EXPECT_EQ(mixer.state(music), AudioState::PAUSED) << "a paused stream is not taken as ended";
    mixer.resumeAll();
    sleepSeconds(0.05);
    EXPECT_EQ(mixer.state(music), AudioState::PLAYING);
    // Only a difference is asked for, since a looped position may have wrapped and be smaller than
    // the paused one.
    EXPECT_NE(mixer.currentTime(music), paused);
}

TEST_F(StreamedAudio, OneFileStreamsAtATime) {
    const int first = mixer.play("music.wav", true, 1.f);
    const int second = mixer.play("other.wav", true, 1.f);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_EQ(mixer.state(first), AudioState::STOPPED) << "the second stream replaces the first";
    EXPECT_EQ(mixer.state(second), AudioState::PLAYING);
    // Just the second file's bytes remain, 141164 of them, so replacing a stream also releases
    // what the first one held.
    EXPECT_EQ(mixer.heldBytes(), bftest::makeWav(0.8, 44100, 2).size());
    mixer.stop(second);
    EXPECT_EQ(mixer.state(second), AudioState::STOPPED);
    EXPECT_EQ(mixer.heldBytes(), 0u);
    // Started again so that stopAll is shown to release a stream's bytes too, not just stop with
    // an id.
    mixer.play("music.wav", true, 1.f);
    mixer.stopAll();
    EXPECT_EQ(mixer.heldBytes(), 0u);
}

TEST_F(StreamedAudio, AStreamedFileStillDecodesWhole) {
    pf::DecodedSound decoded;
    ASSERT_TRUE(mixer.decode("music.wav", decoded));
    // 26460 frames of two channels give 52920 samples, the whole file, although play would stream
    // it.
    EXPECT_EQ(decoded.samples.size(), size_t(0.6 * 44100) * 2);
    EXPECT_EQ(mixer.heldBytes(), 0u) << "decoding for a listener keeps nothing";
    EXPECT_LT(mixer.play("broken.wav", true, 1.f), 0);
}

}  // namespace

namespace {

// SDL runs the post-mix hook on its audio thread while the test body runs on its own, so g_heard
// is touched under this lock.
std::mutex g_heardLock;
std::vector<int16_t> g_heard;  // what the device was handed, interleaved stereo

// Post-mix hook: it copies each finished block, because the buffer belongs to the mixer and is
// reused after the call. The length comes in bytes, and half of it is the number of 16-bit
// samples.
void Listen(void*, Uint8* stream, int bytes) {
    std::lock_guard<std::mutex> lock(g_heardLock);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    g_heard.insert(g_heard.end(), samples, samples + bytes / 2);
}

// The home track streamed and looped runs from its last second straight into
// its first, sample for sample as the decoded loop does: the gapless tag is
// honoured by the streaming decoder too, so the loop has no seam.
TEST_F(MixerAudio, AStreamedTrackLoopsWithoutASeam) {
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    const std::string home = "audio/Home.mp3";
    pf::DecodedSound loop;
    // The fully decoded track is the reference that the streamed output is compared with.
    ASSERT_TRUE(AudioEngine::decode(home, loop));
    const size_t frames = loop.samples.size() / 2;
    const int id = AudioEngine::play2d(home, true, 1.f);
    ASSERT_GE(id, 0);
    // Skip to a second before the end (the backend has no seek; SDL_mixer does).
    ASSERT_EQ(Mix_SetMusicPosition(double(frames) / loop.rate - 1.0), 0);
    // Hooked in after the seek, so the recording starts near the last second of the track and not
    // at its beginning.
    Mix_SetPostMix(Listen, nullptr);
    // About one second runs up to the loop's end, and the rest covers the start of the next pass.
    sleepSeconds(2.5);
    Mix_SetPostMix(nullptr, nullptr);
    AudioEngine::stop(id);
    std::lock_guard<std::mutex> lock(g_heardLock);
    const size_t heard = g_heard.size() / 2;
    ASSERT_GT(heard, size_t(loop.rate) * 3 / 2);
    // Where in the loop the device was: the first place a stretch of it matches.
    const size_t skip = 256, window = 2048;
    // frames is one past the last valid offset and so stands for no match found.
    size_t at = frames;
    // The search starts two seconds before the end, one second ahead of the seek target, to leave
    // room for a seek that lands early.
    for (size_t o = frames - 2 * size_t(loop.rate); o < frames && at == frames; ++o) {
        bool same = true;
        // Compares the left channel only, allowing a rounding difference of 1. The index into the
        // loop wraps, so a stretch that crosses the end can match as well.
        for (size_t i = 0; i < window && same; ++i)
            same = std::abs(g_heard[2 * (skip + i)] - loop.samples[2 * ((o + i) % frames)]) <= 1;
        if (same) at = o;
    }
    ASSERT_LT(at, frames) << "the stream does not play the decoded track";
    // The compared part must cross the seam, or the check below would prove nothing. At 44100 Hz,
    // a match 44100 frames before the end with 110250 frames heard reaches 65894 frames into the
    // next pass.
    ASSERT_GT(at + heard - skip, frames) << "the listening did not reach the loop's end";
    size_t differ = 0;
    for (size_t i = skip; i < heard; ++i) {
        // Heard frame skip lies at loop frame at, and later frames follow one by one, going back
        // to 0 after the last.
        const size_t k = (at + i - skip) % frames;
        for (int c = 0; c < 2; ++c) differ += std::abs(g_heard[2 * i + c] - loop.samples[2 * k + c]) > 1;
    }
    EXPECT_EQ(differ, 0u) << "of " << heard - skip << " frames across the seam";
}

}  // namespace
