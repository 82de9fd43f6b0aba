// Memory of the game's sounds on the SDL_mixer backend (dummy driver), against
// every file decoded ahead, the way music was held before it streamed, measured
// in the same run. "held" is what the backend keeps (decoded chunks, the
// streamed file's bytes); "heap" is what the process's heap grew by, SDL_mixer's
// decoder included. "ratio" is held / the reference's held.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <limits>
#include <string>

#include "platform/audio/MixerBackend.h"
#include "platform/files/FileUtils.h"

namespace {

const char* const kEffects[] = {"audio/Btn.mp3",     "audio/Collision.mp3", "audio/EnterGame.mp3",
                                "audio/GoldAdd.mp3", "audio/LifeAdd.mp3",   "audio/PropAdd.mp3",
                                "audio/Star_1.mp3",  "audio/Star_2.mp3",    "audio/Star_3.mp3",
                                "audio/Win.mp3",     "audio/Lose.mp3"};

struct Held {
    double music = 0;  // bytes held for the two tracks, the home track playing
    double total = 0;  // everything held then
    double heap = 0;   // heap growth from before the preload
};

// Preloads every sound as the game's start-up does and starts the home track.
Held Measure(double streamFromSeconds) {
    const size_t before = mallinfo2().uordblks;
    pf::MixerBackend mixer(streamFromSeconds);
    std::string error;
    if (!mixer.open(error)) return {};
    for (const char* s : kEffects) mixer.preload(s);
    const size_t effects = mixer.heldBytes();
    mixer.preload("audio/Home.mp3");
    mixer.preload("audio/Game.mp3");
    mixer.play("audio/Home.mp3", true, 0.f);
    Held h;
    h.total = static_cast<double>(mixer.heldBytes());
    h.music = static_cast<double>(mixer.heldBytes() - effects);
    h.heap = static_cast<double>(mallinfo2().uordblks - before);
    return h;
}

const Held& Reference() {
    static const Held held = Measure(std::numeric_limits<double>::infinity());
    return held;
}

void BM_MusicDecodedAhead(benchmark::State& state) {
    Held h;
    for (auto _ : state) h = Measure(std::numeric_limits<double>::infinity());
    state.counters["music_MB"] = h.music / 1e6;
    state.counters["held_MB"] = h.total / 1e6;
    state.counters["heap_MB"] = h.heap / 1e6;
}

void BM_MusicStreamed(benchmark::State& state) {
    Held h;
    for (auto _ : state) h = Measure(pf::MixerBackend::kStreamFromSeconds);
    state.counters["music_MB"] = h.music / 1e6;
    state.counters["held_MB"] = h.total / 1e6;
    state.counters["heap_MB"] = h.heap / 1e6;
    state.counters["ratio"] = Reference().music > 0 ? h.music / Reference().music : 0;
}

BENCHMARK(BM_MusicDecodedAhead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MusicStreamed)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pf::FileUtils::getInstance().addAssetRoot(BF_BUILD_ASSET_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
