/*
 * Hands a run's start, events, frame lengths and digests straight to a ReplayWriter, holding back
 * only repeated frame lengths; begin has to come first and finish last.
 */
#include "platform/app/ReplayRecorder.h"

namespace pf {

bool ReplayRecorder::begin(const std::string& path, const ReplayScript& start, std::string& error) {
    if (!writer_.open(path, error)) return false;
    writer_.header(start);
    return true;
}

void ReplayRecorder::event(const ReplayScript::Event& event) {
    writer_.event(event);
}

void ReplayRecorder::frameLength(int frame, float dt) {
    // Lengths 0.016, 0.016, 0.033 write two entries. haveLength_ lets a first length of 0 through,
    // which would equal the initial lastDt_.
    if (haveLength_ && dt == lastDt_) return;
    haveLength_ = true;
    lastDt_ = dt;
    writer_.frameLength(frame, dt);
}

void ReplayRecorder::digest(int frame, uint64_t value) {
    writer_.digest(frame, value);
}

void ReplayRecorder::finish(const std::vector<std::string>& finalState, int frames) {
    writer_.finish(finalState, frames);
}

}  // namespace pf
