/*
 * Plays sounds as bookkeeping alone: play() turns a file into an instance with a length and a
 * position, advance() moves the positions, and the queries read them. An instance exists just as
 * long as it is playing or paused; stopping it, or reaching the end without a loop, erases it, so
 * an id that is not found reads as stopped. Control calls are logged with their arguments, while
 * queries and advance() are not.
 */
#include "platform/audio/SilentBackend.h"

#include <cmath>

#include "platform/audio/SoundProbe.h"
#include "platform/files/FileUtils.h"

namespace pf {

double SilentBackend::lengthOf(const std::string& file) {
    auto it = lengths_.find(file);
    if (it != lengths_.end()) return it->second;
    std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(file);
    double length = probeSoundLength(bytes);
    // A missing file is not remembered: it may be written later.
    if (length > 0.0) lengths_.emplace(file, length);
    return length;
}

int SilentBackend::play(const std::string& file, bool loop, float volume) {
    double length = lengthOf(file);
    int id = -1;
    if (length > 0.0) {
        // Ids only count up, even across uncacheAll(), so an old id cannot reach a newer sound. An
        // unplayable file uses up no id and is logged with -1.
        id = nextId_++;
        instances_[id] = Instance{length, 0.0, loop, false};
    }
    log_.push_back(AudioCall{AudioCallKind::PLAY, file, loop, volume, id});
    return id;
}

void SilentBackend::stop(int id) {
    instances_.erase(id);
    log_.push_back(AudioCall{AudioCallKind::STOP, "", false, 0.f, id});
}

void SilentBackend::stopAll() {
    instances_.clear();
    log_.push_back(AudioCall{AudioCallKind::STOP_ALL, "", false, 0.f, -1});
}

double SilentBackend::currentTime(int id) {
    auto it = instances_.find(id);
    if (it == instances_.end()) return -1.0;
    const Instance& in = it->second;
    // The divisor is above zero because play() stores no other length. A 2 s loop at position 5
    // reads as 1.
    return in.loop ? std::fmod(in.position, in.length) : in.position;
}

double SilentBackend::duration(int id) {
    auto it = instances_.find(id);
    return it == instances_.end() ? -1.0 : it->second.length;
}

AudioState SilentBackend::state(int id) {
    auto it = instances_.find(id);
    if (it == instances_.end()) return AudioState::STOPPED;
    return it->second.paused ? AudioState::PAUSED : AudioState::PLAYING;
}

bool SilentBackend::preload(const std::string& file) {
    log_.push_back(AudioCall{AudioCallKind::PRELOAD, file, false, 0.f, -1});
    return lengthOf(file) > 0.0;
}

void SilentBackend::pauseAll() {
    for (auto& [id, in] : instances_) in.paused = true;
    log_.push_back(AudioCall{AudioCallKind::PAUSE_ALL, "", false, 0.f, -1});
}

void SilentBackend::resumeAll() {
    for (auto& [id, in] : instances_) in.paused = false;
    log_.push_back(AudioCall{AudioCallKind::RESUME_ALL, "", false, 0.f, -1});
}

void SilentBackend::uncacheAll() {
    // Running instances end too; lengths are probed again on next use.
    instances_.clear();
    lengths_.clear();
    log_.push_back(AudioCall{AudioCallKind::UNCACHE_ALL, "", false, 0.f, -1});
}

void SilentBackend::advance(double dt) {
    // Positions never run backwards.
    if (dt <= 0.0) return;
    for (auto it = instances_.begin(); it != instances_.end();) {
        Instance& in = it->second;
        if (!in.paused) in.position += dt;
        // A looping instance keeps its unwrapped position: fmod at read time
        // avoids drift from wrapping a float every frame.
        // The epsilon absorbs the rounding of summed frame times (60 × 1/60 < 1).
        if (!in.loop && in.position >= in.length - 1e-9) {
            it = instances_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf
