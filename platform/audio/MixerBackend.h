#pragma once
// Audio through SDL_mixer: each file is decoded once into a chunk, each
// instance gets a channel of its own. Positions are counted on the real clock
// while an instance plays, since the device plays in real time.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace pf {

class MixerBackend : public AudioBackend {
public:
    MixerBackend() = default;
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

private:
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        double length = 0.0;  // seconds
    };
    struct Instance {
        int channel = -1;
        double length = 0.0;
        bool loop = false;
        bool paused = false;
        uint64_t startedAt = 0;  // performance counter when last started or resumed
        double played = 0.0;     // seconds played before startedAt
    };
    const Sound* soundFor(const std::string& file);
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
};

}  // namespace pf
