#pragma once
// Audio without a device, for headless runs and tests. Files are only probed
// for their lengths; positions move with advance(dt), so a test on the virtual
// clock sees exactly what a player would hear when. Every call is logged.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace pf {

class SilentBackend : public AudioBackend {
public:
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
    void advance(double dt) override;

    const std::vector<AudioCall>& log() const { return log_; }
    void clearLog() { log_.clear(); }

private:
    struct Instance {
        double length = 0.0;    // seconds
        double position = 0.0;  // seconds since the start, not wrapped
        bool loop = false;
        bool paused = false;
    };
    /// Length of a file in seconds, probing and caching it on first use; negative when unplayable.
    double lengthOf(const std::string& file);

    std::unordered_map<std::string, double> lengths_;
    std::map<int, Instance> instances_;
    std::vector<AudioCall> log_;
    int nextId_ = 0;
};

}  // namespace pf
