// The level map scrolled upward at a steady 24 units a frame, with the
// 30,000 levels against the shipped 300 in the
// same run. The "ratio" counter is the big map's frame time over the small
// one's: the pool keeps it near 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"

namespace {

constexpr int kSteps = 200;        // frames per sweep
constexpr int kBigMap = 30000;     // a hundred times the shipped pack
constexpr float kPerFrame = 24.f;  // design units the list moves each frame

// Seconds per frame of a full sweep over a map of levels (0: the shipped catalogue).
double SweepSeconds(int levels, int sweeps) {
    test::DriverOptions o;
    std::filesystem::path root;
    if (levels > 0) {
        root = std::filesystem::temp_directory_path() / ("bf_levelmap_bench_" + std::to_string(levels));
        std::filesystem::create_directories(root / "data");
        std::ofstream(root / "data" / "Config.json") << "{\"levels_ct\": [" << levels << "]}";
        o.extraAssetRoots.push_back(root.string());
    }
    double seconds = 0.0;
    {
        test::Driver d(o);
        d.step(2);
        DataManager::GetInstance()->SetGameMode(MODE_NORMAL);
        SwitchScene(SelectLevel::create());
        d.step(2);
        auto* map = dynamic_cast<SelectLevel*>(d.scene());
        if (!map || !map->GetScrollView() ||
            DataManager::GetInstance()->GetMaxLevel(MODE_CURRENT, -1) != (levels > 0 ? levels : 300))
            return -1.0;
        pf::ScrollView* sv = map->GetScrollView();
        sv->jumpToBottom();
        const auto t0 = std::chrono::steady_clock::now();
        for (int s = 0; s < sweeps; ++s)
            for (int k = 0; k <= kSteps; ++k) {
                sv->setInnerContainerPosition(pf::Vec2(0.f, -kPerFrame * static_cast<float>(k)));
                map->ScrollListEvent();
                d.step(1);
            }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                  (static_cast<double>(sweeps) * (kSteps + 1));
    }
    if (!root.empty()) std::filesystem::remove_all(root);
    return seconds;
}

void BM_LevelMapSweep(benchmark::State& state) {
    double big = 0.0, small = 0.0;
    int turn = 0;
    for (auto _ : state) {
        // Each map goes first every other time, so neither gets the warmer start.
        double s = 0.0, b = 0.0;
        if (turn++ % 2 == 0) {
            s = SweepSeconds(0, 20);
            b = SweepSeconds(kBigMap, 20);
        } else {
            b = SweepSeconds(kBigMap, 20);
            s = SweepSeconds(0, 20);
        }
        if (s <= 0.0 || b <= 0.0) {
            state.SkipWithError("the level map did not open with the levels asked for");
            return;
        }
        small += s;
        big += b;
        state.SetIterationTime(b);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = big / n * 1e6;
    state.counters["small_frame_us"] = small / n * 1e6;
    state.counters["ratio"] = small > 0.0 ? big / small : 0.0;
}
BENCHMARK(BM_LevelMapSweep)->UseManualTime()->Iterations(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
