// The desktop entry point: parses the options and runs the game (or the gallery).
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/AppDelegate.h"
#include "app/ScreenFit.h"
#include "desktop/Gallery.h"
#include "platform/app/Backend.h"
#include "platform/app/Options.h"
#include "platform/files/FileUtils.h"
#include "platform/render/SpriteFrameCache.h"

namespace {

// The gallery runs on the same platform without the game's start-up.
class GalleryApp : public pf::Application {
public:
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
    if (options.help) {
        std::fputs(pf::optionsUsage(), stdout);
        return 0;
    }
    if (options.assets.empty()) {
        options.assetRoots = {BF_ASSET_DIR, BF_BUILD_ASSET_DIR};
    } else {
        // Fonts always come from the build's folder; the rest from the chosen one.
        options.assetRoots = {options.assets, BF_BUILD_ASSET_DIR};
    }
    if (options.gallery) {
        GalleryApp app;
        return app.run(options, &pf::createWindowBackend);
    }
    // Without the game's files there would only be a blank screen to show.
    const std::string assets = options.assets.empty() ? BF_ASSET_DIR : options.assets;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(assets + "/data/Config.json", ec)) {
        std::fprintf(stderr, "brickfield: %s holds no game (it has no data/Config.json); %s\n",
                     assets.c_str(),
                     options.assets.empty() ? "was the source tree moved after the build?"
                                            : "--assets wants the game's assets folder.");
        return 2;
    }
    AppDelegate app;
    return app.run(options, &pf::createWindowBackend);
}
