#pragma once
// Plays a recording back (--replay FILE): the recorded frame lengths and
// events in place of the clock and the window's, and after every frame a
// check that the simulation came out as it did when it was recorded.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/ReplayFile.h"

namespace pf {

class ReplayPlayer {
public:
    bool load(const std::string& path, std::string& error);
    const ReplayScript& script() const { return script_; }
    /// Frames the recording covers.
    int frames() const { return script_.framesToPlay(); }

    /// The recorded length of frame (fallback when the recording says nothing).
    float frameLength(int frame, float fallback);
    /// Hands every event recorded before frame to deliver, in recorded order.
    void eventsBefore(int frame, const std::function<void(const ReplayScript::Event&)>& deliver);
    /// Compares the digest after frame with the recorded one.
    void check(int frame, uint64_t value);
    /// Compares the end state; writes the verdict to out. True when every frame and the end matched.
    bool finish(int framesPlayed, const std::vector<std::string>& finalState, std::FILE* out);

private:
    ReplayScript script_;
    std::string path_;
    size_t nextLength_ = 0, nextEvent_ = 0, nextDigest_ = 0;
    float dt_ = 0.f;
    bool haveDt_ = false;
    int checked_ = 0;
    int firstMismatch_ = -1;
};

}  // namespace pf
