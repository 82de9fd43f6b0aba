#pragma once
// Audio through SDL_mixer. A short file (an effect) is decoded once into a
// chunk and each instance gets a channel of its own; a long one (music) is
// streamed: SDL_mixer decodes its compressed bytes as it plays them, so a
// 40-second track holds its MP3's half megabyte instead of 7 MB of samples.
// One file streams at a time; starting another stops it. Positions are counted
// on the real clock while an instance plays, since the device plays in real time.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace pf {

class MixerBackend : public AudioBackend {
public:
    /// Files at least this long (seconds, read from their headers) are streamed.
    static constexpr double kStreamFromSeconds = 10.0;

    explicit MixerBackend(double streamFromSeconds = kStreamFromSeconds) : streamFrom_(streamFromSeconds) {}
    ~MixerBackend() override;
    MixerBackend(const MixerBackend&) = delete;
    MixerBackend& operator=(const MixerBackend&) = delete;

    /// Opens the audio device; false with the reason in error when there is none.
    bool open(std::string& error);

    int play(const std::string& file, bool loop, float volume) override;
    void stop(int id) override;
    void stopAll() override;
    double currentTime(int id) override;
    double duration(int id) override;
    AudioState state(int id) override;
    bool preload(const std::string& file) override;
    void pauseAll() override;
    void resumeAll() override;
    void uncacheAll() override;
    bool decode(const std::string& file, DecodedSound& out) override;

    /// Bytes of sound held now: every decoded chunk, and the compressed bytes of the
    /// file that streams (SDL_mixer's decoder state is not counted).
    size_t heldBytes() const;

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;  // nullptr for a file that streams
        double length = 0.0;         // seconds
    };
    struct Instance {
        bool streamed = false;
        int channel = -1;
        double length = 0.0;
        bool loop = false;
        bool paused = false;
        uint64_t startedAt = 0;  // performance counter when last started or resumed
        double played = 0.0;     // seconds played before startedAt
    };
    const Sound* soundFor(const std::string& file);
    int playStreamed(const std::string& file, double length, bool loop, float volume);
    /// Halts and frees the file that streams, if any; its instance is the caller's to drop.
    void endStream();
    /// The instance while its channel still plays it; ended ones are dropped here.
    Instance* live(int id);
    void reapEnded();
    int freeChannel();
    double elapsed(const Instance& in) const;
    void close();

    bool open_ = false;
    int rate_ = 44100;
    int frameBytes_ = 4;  // bytes per sample frame of the device format
    std::unordered_map<std::string, Sound> sounds_;
    std::map<int, Instance> instances_;
    std::vector<int> channelOwner_;  // instance id per channel, -1 when free
    int nextId_ = 0;
    double streamFrom_;
    _Mix_Music* music_ = nullptr;      // the file that streams now
    std::vector<uint8_t> musicBytes_;  // its compressed bytes, read by SDL_mixer as it plays
    int musicId_ = -1;
};

}  // namespace pf
