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
    /// How the run started and ended (options, clock, store, end state), without its frames.
    const ReplayScript& script() const { return reader_.header(); }
    /// Frames that carry a sum.
    int sums() const { return reader_.sums(); }
    /// Frames the recording covers: its end, or as far as its sums reach in a file without one.
    int frames() const;

    /// The recorded length of frame (fallback when the recording says nothing).
    float frameLength(int frame, float fallback);
    /// Hands every event recorded before frame to deliver, in recorded order.
    void eventsBefore(int frame, const std::function<void(const ReplayScript::Event&)>& deliver);
    /// Compares the digest after frame with the recorded one.
    void check(int frame, uint64_t value);
    /// Compares the end state; writes the verdict to out. True when every frame and the end matched.
    bool finish(int framesPlayed, const std::vector<std::string>& finalState, std::FILE* out);

private:
    /// Reads the entries of the frames up to frame, dropping the ones already used.
    void pump(int frame);

    ReplayReader reader_;
    ReplayScript next_;  // timed entries read ahead, used from the indices below
    std::string path_;
    size_t nextLength_ = 0, nextEvent_ = 0, nextDigest_ = 0;
    float dt_ = 0.f;
    bool haveDt_ = false;
    int checked_ = 0;
    int firstMismatch_ = -1;
};

}  // namespace pf
