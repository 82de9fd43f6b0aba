/*
 * Makes the scratch folder and the game on first request and keeps both until the process exits,
 * so successive inputs share one running game. Starting the game and writing or removing assets
 * all reach the folder through ScratchDir, so whichever comes first creates it. If the folder or
 * the game cannot be had, the process aborts.
 */
#include "fuzz/FuzzGame.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/Application.h"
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
        std::string pattern = (std::filesystem::temp_directory_path() / "brickfield-fuzz-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place, so pattern holds the real folder name
        // afterwards.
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
        // AssetRoot also goes through ScratchDir, so the folder exists before the driver is built.
        options.extraAssetRoots.push_back(AssetRoot());
        options.hostVideo = true;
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

}  // namespace fuzz
