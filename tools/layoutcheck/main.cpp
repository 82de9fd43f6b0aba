// layoutcheck LAYOUT.csb PATH... : reports each child path the layout lacks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"
#include "tools/layoutcheck/LayoutCheck.h"

namespace {

void usage() {
    std::fputs(
        "usage: layoutcheck [--assets DIR]... [--quiet] LAYOUT PATH...\n"
        "  Loads LAYOUT (an asset name such as res/csb/game.csb, or a file) and prints\n"
        "  each child PATH (\"Top/BtnPause\") that names no node in it, and the layout's\n"
        "  warnings unless --quiet. Exit status 1 when a path is missing or the layout\n"
        "  cannot be loaded, 2 on bad arguments.\n",
        stderr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> roots;
    std::vector<std::string> args;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        // The test for a following argument keeps the ++i inside argv.
        if (std::strcmp(argv[i], "--assets") == 0 && i + 1 < argc) {
            roots.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--quiet") == 0) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            usage();
            return 0;
        } else {
            // Options may stand between the other arguments, since these are only collected in
            // order: the first is the layout, the rest are child paths.
            args.push_back(argv[i]);
        }
    }
    if (args.empty()) {
        usage();
        return 2;
    }
    // The built-in directories are a fallback: a single --assets replaces both of them.
    if (roots.empty()) roots = {BF_ASSET_DIR, BF_BUILD_ASSET_DIR};

    pf::FileUtils& files = pf::FileUtils::getInstance();
    for (const std::string& r : roots) files.addAssetRoot(r);
    // The same search paths and sheet as the game, so frame names resolve.
    files.addSearchPath("res");
    // Roots, search paths and sheet are set up before checkLayout runs, because loading the layout
    // depends on them.
    files.addSearchPath("img");
    pf::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/img.plist", "img/img.png");

    // A file named from here is taken as it is; anything else goes through the search paths.
    std::string layout = args.front();
    // With an error code the file test does not throw; a name it cannot examine counts as no file
    // and stays an asset name.
    std::error_code ec;
    if (!pf::FileUtils::isAbsolutePath(layout) && std::filesystem::is_regular_file(layout, ec))
        layout = std::filesystem::absolute(layout, ec).string();
    // With a layout alone this is empty, and the run only tests that the layout loads.
    const std::vector<std::string> paths(args.begin() + 1, args.end());
    tools::LayoutCheck check = tools::checkLayout(layout, paths);

    // Messages show the name as typed, even when layout was made absolute.
    const char* name = args.front().c_str();
    // A layout that failed to load ends the run here, so no path is listed as missing from it.
    if (!check.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", name, check.error.c_str());
        return 1;
    }
    if (!quiet) {
        for (const std::string& w : check.warnings) std::printf("%s: warning: %s\n", name, w.c_str());
    }
    for (const std::string& m : check.missing) std::printf("%s: no child \"%s\"\n", name, m.c_str());
    std::printf("%s: %zu path%s checked, %zu missing\n", name, paths.size(), paths.size() == 1 ? "" : "s",
                check.missing.size());
    // Warnings do not count here: the status is 1 only for a missing path, as load errors have
    // already returned.
    return check.ok() ? 0 : 1;
}
