// The largest input each reader accepts against the largest one we ship, in
// the same run: a full 120 x 120 level against the shipped level with the most
// bricks (scene built and first frame), a language table whose every cell is
// 4096 bytes against the shipped one, a layout of 4095 nodes and 16 KiB of
// text against the store's. "ratio" is bound / shipped: how much slower the
// worst accepted file is than what players get. The replay's figure is memory:
// the peak of a process playing 64 MiB of recording against one playing 1 MiB.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "i18n/CsvParser.h"
#include "platform/app/ReplayPlayer.h"
#include "platform/files/FileUtils.h"
#include "platform/ui/LayoutLoader.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <typename F>
double Seconds(F&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The shipped level file with the most bytes, which is the one with the most bricks.
fs::path LargestShippedLevel() {
    fs::path best;
    for (const auto& e : fs::directory_iterator(fs::path(BF_ASSET_DIR) / "data"))
        if (e.path().filename() != "Config.json" && (best.empty() || e.file_size() > fs::file_size(best)))
            best = e.path();
    return best;
}

double LevelSeconds(test::Driver& d, int level) {
    DataManager::GetInstance()->SetCurLevel(level);
    return Seconds([&d]() {
        SwitchScene(GamePlayTest::createScene());
        d.step(1);  // the scene comes in and runs its first frame
    });
}

void BM_LargestLevel(benchmark::State& state) {
    test::LevelFiles files(2);
    std::vector<std::string> bricks;
    for (int r = 0; r < 120; ++r)
        for (int c = 0; c < 120; ++c) bricks.push_back(test::Brick(c, r, ITEM_BRICK, (r + c) % 17 + 1));
    files.writeLevel(1, test::LevelJson(120, 120, bricks));
    files.write("data/2.json", Read(LargestShippedLevel()));
    test::DriverOptions o;
    o.extraAssetRoots.push_back(files.root());
    test::Driver d(o);
    double big = 0.0, shipped = 0.0;
    for (auto _ : state) {
        shipped = LevelSeconds(d, 2);
        big = LevelSeconds(d, 1);
        state.SetIterationTime(big);
    }
    state.counters["ratio"] = shipped > 0.0 ? big / shipped : 0.0;
}
BENCHMARK(BM_LargestLevel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TableAtItsBounds(benchmark::State& state) {
    test::LevelFiles files;
    const std::string shipped = Read(fs::path(BF_ASSET_DIR) / "Language/Language.csv");
    // The shipped table's shape, every text cell at the 4096 bytes a cell may hold.
    std::string full;
    size_t start = 0;
    for (size_t line = 0; start < shipped.size(); ++line) {
        size_t end = shipped.find('\n', start);
        if (end == std::string::npos) end = shipped.size();
        const std::string row = shipped.substr(start, end - start);
        start = end + 1;
        if (line == 0) {
            full += row + "\n";
            continue;
        }
        full += row.substr(0, row.find(','));
        for (int column = 0; column < 10; ++column) full += "," + std::string(4096, 'w');
        full += "\n";
    }
    files.write("Language/Full.csv", full);
    pf::FileUtils::getInstance().reset();
    pf::FileUtils::getInstance().addAssetRoot(files.root());
    pf::FileUtils::getInstance().addAssetRoot(BF_ASSET_DIR);
    double big = 0.0, small = 0.0;
    for (auto _ : state) {
        small = Seconds([]() { benchmark::DoNotOptimize(CsvParser::create("Language/Language.csv")); });
        big = Seconds([]() { benchmark::DoNotOptimize(CsvParser::create("Language/Full.csv")); });
        state.SetIterationTime(big);
    }
    state.counters["bytes"] = static_cast<double>(full.size());
    state.counters["ratio"] = small > 0.0 ? big / small : 0.0;
}
BENCHMARK(BM_TableAtItsBounds)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LayoutAtItsBounds(benchmark::State& state) {
    test::DriverOptions o;
    test::Driver d(o);  // fonts and images, as the game has them
    const std::string store = Read(fs::path(BF_ASSET_DIR) / "res/csb/store2.csb");
    std::string kids;
    for (int i = 0; i < 4095; ++i) {
        // Sixteen texts of 1 KiB fill the layout's text; the rest are images.
        const std::string node = i < 16 ? R"({"type": "Text", "text": ")" + std::string(1024, 'w') + "\"}"
                                        : R"({"type": "Sprite", "image": "Gold.png"})";
        kids += (i ? "," : "") + node;
    }
    const std::string full = R"({"type": "Node", "children": [)" + kids + "]}";
    double big = 0.0, small = 0.0;
    for (auto _ : state) {
        small = Seconds([&store]() { benchmark::DoNotOptimize(pf::LayoutLoader::loadFromString(store)); });
        big = Seconds([&full]() { benchmark::DoNotOptimize(pf::LayoutLoader::loadFromString(full)); });
        state.SetIterationTime(big);
    }
    state.counters["ratio"] = small > 0.0 ? big / small : 0.0;
}
BENCHMARK(BM_LayoutAtItsBounds)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A recording of bytes: a touch and a sum in every frame, as a busy finger leaves it.
std::string Recording(const fs::path& path, size_t bytes) {
    std::ofstream out(path);
    out << "brickfield-replay 1\n";
    size_t written = 0;
    int frame = 0;
    for (; written < bytes; ++frame) {
        const std::string lines = "touch " + std::to_string(frame) + " moved 0 360.5 640.25\nsum " +
                                  std::to_string(frame) + " 1f2e3d4c5b6a7980\n";
        out << lines;
        written += lines.size();
    }
    out << "end " << frame << "\n";
    return path.string();
}

// Peak resident kilobytes of a child that plays the recording at path through, frame by frame.
long PeakKilobytesPlaying(const std::string& path) {
    const pid_t pid = fork();
    if (pid == 0) {
        pf::ReplayPlayer player;
        std::string error;
        if (!player.load(path, error)) _exit(1);
        for (int f = 0; f < player.frames(); ++f) {
            player.frameLength(f, 1.f / 60.f);
            player.eventsBefore(f, [](const pf::ReplayScript::Event& e) { benchmark::DoNotOptimize(e); });
            player.check(f, 0);
        }
        _exit(0);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0;
    return usage.ru_maxrss;
}

void BM_LongReplayMemory(benchmark::State& state) {
    test::LevelFiles files;
    const std::string small = Recording(fs::path(files.root()) / "small.replay", 1u << 20);
    const std::string big = Recording(fs::path(files.root()) / "big.replay", 64u << 20);
    long smallKb = 0, bigKb = 0;
    for (auto _ : state) {
        double seconds = 0.0;
        smallKb = PeakKilobytesPlaying(small);
        seconds = Seconds([&]() { bigKb = PeakKilobytesPlaying(big); });
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MiB"] = static_cast<double>(bigKb) / 1024.0;
    state.counters["ratio"] = smallKb > 0 ? static_cast<double>(bigKb) / static_cast<double>(smallKb) : 0.0;
}
BENCHMARK(BM_LongReplayMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
