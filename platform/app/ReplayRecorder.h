#pragma once
// Records a run as it goes (--record FILE): the options, clock and save it
// started from, then every frame's length, every touch, key and trip to the
// background, and a digest of the simulation after each frame.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/ReplayFile.h"

namespace pf {

class ReplayRecorder {
public:
    /// Opens path and writes how the run starts; false with a sentence when the file cannot be written.
    bool begin(const std::string& path, const ReplayScript& start, std::string& error);
    /// What happened before frame is stepped.
    void event(const ReplayScript::Event& event);
    /// The length of frame, written only when it changes.
    void frameLength(int frame, float dt);
    /// The simulation's digest after frame.
    void digest(int frame, uint64_t value);
    /// The end state after frames frames; closes the file.
    void finish(const std::vector<std::string>& finalState, int frames);
    /// Why the file lacks part of the run (a full disk), as a sentence; empty while it is whole.
    const std::string& error() const { return writer_.error(); }

private:
    ReplayWriter writer_;
    bool haveLength_ = false;
    float lastDt_ = 0.f;
};

}  // namespace pf
