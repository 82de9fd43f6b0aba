/*
 * Feeds a recording back to a run frame by frame and judges whether the simulation repeated it.
 * Frame lengths, events and digests are read ahead into next_, and each list has its own cursor,
 * so frameLength, eventsBefore and check can each pump the reader without using up what the others
 * still need. Frames must be asked for in rising order, because passed entries are dropped. The
 * first mismatch is kept until finish gives the verdict.
 */
#include "platform/app/ReplayPlayer.h"

#include <algorithm>
#include <cstddef>

namespace pf {

bool ReplayPlayer::load(const std::string& path, std::string& error) {
    path_ = path;
    return reader_.open(path, error);
}

int ReplayPlayer::frames() const {
    const int end = reader_.header().frames;
    // Without a recorded end the last digest decides: one at frame 41 means 42 frames, and no
    // digests at all gives -1 + 1 = 0.
    return end >= 0 ? end : reader_.lastSumFrame() + 1;
}

namespace {
// Drops the used entries at the front of list once there are enough to be worth the move.
template <typename T>
void DropUsed(std::vector<T>& list, size_t& next) {
    // Erasing shifts the rest of the list down, so it waits for 256 used entries or a fully used
    // list: 100 used of 300 stay, 100 of 100 are cleared, 256 of 300 leave 44.
    if (next < 256 && next < list.size()) return;
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(next));
    next = 0;
}
}  // namespace

void ReplayPlayer::pump(int frame) {
    // Used entries go, so a long recording holds only the frames in reach.
    DropUsed(next_.lengths, nextLength_);
    DropUsed(next_.events, nextEvent_);
    DropUsed(next_.digests, nextDigest_);
    // This may also append one entry of a later frame, so the callers compare frame numbers before
    // they use an entry.
    reader_.readUpTo(frame, next_);
}

float ReplayPlayer::frameLength(int frame, float fallback) {
    pump(frame);
    const auto& lengths = next_.lengths;
    // An entry holds until the next one: with lengths at frames 0 and 10, frame 9 still gets the
    // first through dt_.
    while (nextLength_ < lengths.size() && lengths[nextLength_].frame <= frame) {
        dt_ = lengths[nextLength_++].dt;
        haveDt_ = true;
    }
    return haveDt_ ? dt_ : fallback;
}

void ReplayPlayer::eventsBefore(int frame, const std::function<void(const ReplayScript::Event&)>& deliver) {
    pump(frame);
    const auto& events = next_.events;
    while (nextEvent_ < events.size() && events[nextEvent_].frame <= frame) deliver(events[nextEvent_++]);
}

void ReplayPlayer::check(int frame, uint64_t value) {
    pump(frame);
    const auto& digests = next_.digests;
    while (nextDigest_ < digests.size() && digests[nextDigest_].frame < frame) ++nextDigest_;
    // A frame without a recorded digest is neither counted as checked nor taken for a mismatch.
    if (nextDigest_ >= digests.size() || digests[nextDigest_].frame != frame) return;
    ++checked_;
    if (firstMismatch_ < 0 && digests[nextDigest_].value != value) firstMismatch_ = frame;
}

bool ReplayPlayer::finish(int framesPlayed, const std::vector<std::string>& finalState, std::FILE* out) {
    bool ok = firstMismatch_ < 0;
    if (firstMismatch_ >= 0)
        std::fprintf(out, "replay: frame %d came out differently from the recording %s.\n", firstMismatch_,
                     path_.c_str());
    const int recorded = frames();
    const ReplayScript& script = reader_.header();
    if (framesPlayed < recorded)
        std::fprintf(out, "replay: stopped after %d of the %d recorded frames.\n", framesPlayed, recorded);
    // End states are comparable only when the recording has one and the replay got that far.
    if (script.frames >= 0 && framesPlayed >= recorded) {
        const std::vector<std::string>& want = script.finalState;
        // The longer list sets the count, so a missing or an extra line is a difference too.
        const size_t n = std::max(want.size(), finalState.size());
        int shown = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::string a = i < want.size() ? want[i] : "(nothing)";
            const std::string b = i < finalState.size() ? finalState[i] : "(nothing)";
            if (a == b) continue;
            ok = false;
            // Only the first five differences are printed, but each one fails the replay.
            if (shown++ < 5)
                std::fprintf(out, "replay: at the end the recording has '%s' where the replay has '%s'.\n",
                             a.c_str(), b.c_str());
        }
    } else if (script.frames < 0) {
        std::fprintf(out, "replay: the recording has no end (its run stopped early); played its %d frames.\n",
                     recorded);
    }
    if (ok && framesPlayed >= recorded)
        std::fprintf(out, "replay: %d frames played; %d sums and the end state match the recording.\n",
                     framesPlayed, checked_);
    return ok;
}

}  // namespace pf
