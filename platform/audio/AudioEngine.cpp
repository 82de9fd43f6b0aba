/*
 * Forwards the static audio calls to one shared backend, either the mixer or the silent one. The
 * backend is made on demand: a call that finds none creates a silent one. Switching backends or
 * calling end destroys the current one, and its instance ids mean nothing to the next.
 */
#include "platform/audio/AudioEngine.h"

#include <cstdio>
#include <memory>

#include "platform/audio/MixerBackend.h"
#include "platform/audio/SilentBackend.h"

namespace pf {
namespace {

struct EngineState {
    std::unique_ptr<AudioBackend> backend;
    // Not owned: it points into backend, so it must be cleared or replaced whenever backend is
    // reset.
    SilentBackend* silent = nullptr;  // the backend itself when it is the silent one
};

EngineState& engine() {
    static EngineState s;
    return s;
}

// Whoever plays before start-up chose a backend (a unit test, a tool) gets the silent one.
AudioBackend& backend() {
    EngineState& s = engine();
    if (!s.backend) {
        auto silent = std::make_unique<SilentBackend>();
        // The raw pointer is taken before the move, which leaves the local unique_ptr empty.
        s.silent = silent.get();
        s.backend = std::move(silent);
    }
    return *s.backend;
}

}  // namespace

bool AudioEngine::useMixerBackend() {
    EngineState& s = engine();
    // The old backend goes before the new mixer opens, so two mixers never hold the device at
    // once.
    s.backend.reset();
    s.silent = nullptr;
    auto mixer = std::make_unique<MixerBackend>();
    std::string error;
    // Installed only once open; a mixer that fails is destroyed on return and the silent backend
    // takes its place.
    if (mixer->open(error)) {
        s.backend = std::move(mixer);
        return true;
    }
    std::fprintf(stderr, "brickfield: no audio device (%s); playing without sound\n", error.c_str());
    useSilentBackend();
    return false;
}

void AudioEngine::useSilentBackend() {
    EngineState& s = engine();
    s.backend.reset();
    auto silent = std::make_unique<SilentBackend>();
    s.silent = silent.get();
    s.backend = std::move(silent);
}

bool AudioEngine::isSilent() {
    // Called for its side effect: without a backend yet, silent would still be null and the answer
    // would wrongly be false.
    backend();
    return engine().silent != nullptr;
}

int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    return backend().play(file, loop, volume);
}
void AudioEngine::stop(int id) {
    backend().stop(id);
}
void AudioEngine::stopAll() {
    backend().stopAll();
}
double AudioEngine::getCurrentTime(int id) {
    return backend().currentTime(id);
}
double AudioEngine::getDuration(int id) {
    return backend().duration(id);
}
AudioState AudioEngine::getState(int id) {
    return backend().state(id);
}
bool AudioEngine::preload(const std::string& file) {
    return backend().preload(file);
}
bool AudioEngine::decode(const std::string& file, DecodedSound& out) {
    return backend().decode(file, out);
}

void AudioEngine::pauseAll() {
    backend().pauseAll();
}
void AudioEngine::resumeAll() {
    backend().resumeAll();
}
void AudioEngine::uncacheAll() {
    backend().uncacheAll();
}
void AudioEngine::advance(double dt) {
    backend().advance(dt);
}

void AudioEngine::end() {
    EngineState& s = engine();
    s.backend.reset();
    s.silent = nullptr;
}

const std::vector<AudioCall>& AudioEngine::getLog() {
    // Static, so the reference returned for the mixer backend stays valid after the call.
    static const std::vector<AudioCall> kEmpty;
    backend();
    SilentBackend* silent = engine().silent;
    return silent ? silent->log() : kEmpty;
}

void AudioEngine::clearLog() {
    backend();
    // Does nothing on the mixer backend, which has no log.
    if (SilentBackend* silent = engine().silent) silent->clearLog();
}

}  // namespace pf
