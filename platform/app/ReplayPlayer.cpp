#include "platform/app/ReplayPlayer.h"

#include <algorithm>

namespace pf {

bool ReplayPlayer::load(const std::string& path, std::string& error) {
    path_ = path;
    return loadReplay(path, script_, error);
}

float ReplayPlayer::frameLength(int frame, float fallback) {
    const auto& lengths = script_.lengths;
    while (nextLength_ < lengths.size() && lengths[nextLength_].frame <= frame) {
        dt_ = lengths[nextLength_++].dt;
        haveDt_ = true;
    }
    return haveDt_ ? dt_ : fallback;
}

void ReplayPlayer::eventsBefore(int frame, const std::function<void(const ReplayScript::Event&)>& deliver) {
    const auto& events = script_.events;
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) deliver(events[nextEvent_++]);
}

void ReplayPlayer::check(int frame, uint64_t value) {
    const auto& digests = script_.digests;
    while (nextDigest_ < digests.size() && digests[nextDigest_].frame < frame) ++nextDigest_;
    if (nextDigest_ >= digests.size() || digests[nextDigest_].frame != frame) return;
    ++checked_;
    if (firstMismatch_ < 0 && digests[nextDigest_].value != value) firstMismatch_ = frame;
}

bool ReplayPlayer::finish(int framesPlayed, const std::vector<std::string>& finalState, std::FILE* out) {
    bool ok = firstMismatch_ < 0;
    if (firstMismatch_ >= 0)
        std::fprintf(out, "replay: frame %d came out differently from the recording %s.\n", firstMismatch_,
                     path_.c_str());
    const int recorded = script_.framesToPlay();
    if (framesPlayed < recorded)
        std::fprintf(out, "replay: stopped after %d of the %d recorded frames.\n", framesPlayed, recorded);
    if (script_.frames >= 0 && framesPlayed >= recorded) {
        const std::vector<std::string>& want = script_.finalState;
        const size_t n = std::max(want.size(), finalState.size());
        int shown = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::string a = i < want.size() ? want[i] : "(nothing)";
            const std::string b = i < finalState.size() ? finalState[i] : "(nothing)";
            if (a == b) continue;
            ok = false;
            if (shown++ < 5)
                std::fprintf(out, "replay: at the end the recording has '%s' where the replay has '%s'.\n",
                             a.c_str(), b.c_str());
        }
    } else if (script_.frames < 0) {
        std::fprintf(out, "replay: the recording has no end (its run stopped early); played its %d frames.\n",
                     recorded);
    }
    if (ok && framesPlayed >= recorded)
        std::fprintf(out, "replay: %d frames played; %d sums and the end state match the recording.\n",
                     framesPlayed, checked_);
    return ok;
}

}  // namespace pf
