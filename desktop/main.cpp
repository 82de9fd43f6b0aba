// The desktop entry point: parses the options and runs the game (or the gallery).
#include <cstdio>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScreenFit.h"
#include "desktop/AssetLookup.h"
#include "desktop/Gallery.h"
#include "platform/app/Backend.h"
#include "platform/app/Options.h"
#include "platform/files/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"

namespace {

// The gallery runs on the same platform without the game's start-up.
class GalleryApp : public pf::Application {
public:
    // Stands in for the game's own start-up: the view, the search paths and the shared sprite
    // sheet are set up before the gallery scene is created.
    bool applicationDidFinishLaunching() override {
        InitView();
        pf::FileUtils::getInstance().addSearchPath("res");
        pf::FileUtils::getInstance().addSearchPath("img");
        pf::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/img.plist", "img/img.png");
        SwitchScene(CreateGalleryScene());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

int main(int argc, char** argv) {
    pf::AppOptions options;
    std::string error;
    if (!pf::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 2;
    }
    // Help and version are answered before the display and asset checks, so they work on a machine
    // that has neither.
    if (options.help) {
        std::fputs(pf::optionsUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("brickfield %s\n", BF_VERSION);
        return 0;
    }
    // A headless run skips the display check. Exit code 1 means no display; bad options and
    // missing assets both give 2.
    if (!options.headless && !pf::windowHasDisplay(error)) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 1;
    }
    const std::string root = FindAssetRoot(BinaryDir(argv[0]), options.assets, error);
    if (root.empty()) {
        std::fprintf(stderr, "brickfield: %s\n", error.c_str());
        return 2;
    }
    // The run gets just the root that passed the probe, whether it came from --assets or from the
    // install.
    options.assetRoots = {root};
    // Each branch builds its own application object, so a run has either the gallery or the game,
    // never both.
    if (options.gallery) {
        GalleryApp app;
        return app.run(options, &pf::createWindowBackend);
    }
    AppDelegate app;
    return app.run(options, &pf::createWindowBackend);
}
