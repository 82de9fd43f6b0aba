#include "fuzz/FuzzGame.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "tests/support/Driver.h"

namespace fuzz {
namespace {

// Never deleted: at exit the singletons the game uses may be gone already.
test::Driver* g_game = nullptr;
std::string g_scratch;

std::string AssetRoot() {
    return ScratchDir() + "/assets";
}

// libFuzzer ends with exit(): the scratch folder goes, the game stays standing.
void CleanUp() {
    std::error_code ec;
    if (!g_scratch.empty()) std::filesystem::remove_all(g_scratch, ec);
}

}  // namespace

const std::string& ScratchDir() {
    if (g_scratch.empty()) {
        // A RAM disk where there is one: the save's syncs to disk would be most of an input.
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) && access("/dev/shm", W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "brickfield-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("brickfield fuzz: no scratch folder");
            std::abort();
        }
        g_scratch = pattern;
        std::filesystem::create_directories(g_scratch + "/assets");
        std::filesystem::create_directories(g_scratch + "/save");
        std::atexit(CleanUp);
    }
    return g_scratch;
}

test::Driver& Game() {
    if (!g_game) {
        test::DriverOptions options;
        options.saveDir = ScratchDir() + "/save";
        options.extraAssetRoots.push_back(AssetRoot());
        options.hostVideo = true;
        // A phone's shape at a twenty-fifth of its pixels: every layout and field is
        // the same in design units, and a drawn frame costs little of each input.
        options.width = 90;
        options.height = 160;
        g_game = new test::Driver(options);
        if (!g_game->started()) {
            std::fprintf(stderr, "brickfield fuzz: the game did not start\n");
            std::abort();
        }
    }
    return *g_game;
}

void WriteAsset(const std::string& name, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(AssetRoot()) / name;
    std::filesystem::create_directories(path.parent_path());
    // Truncation matters when inputs reuse a name: a shorter one must not keep the tail of the
    // last.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void RemoveAsset(const std::string& name) {
    // Taking an error code keeps remove from throwing; a file that was never written is no error.
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(AssetRoot()) / name, ec);
}

void Draw() {
    if (pf::Application* app = pf::Application::getInstance()) app->renderFrame();
}

void Rest() {
    pf::Director::getInstance().replaceScene(pf::Scene::create());
    Game().step(1);
}

}  // namespace fuzz
