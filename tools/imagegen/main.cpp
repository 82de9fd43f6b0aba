// imagegen: draws every image of the game and writes them under ASSETDIR,
// with the sprite sheet's atlas, the fire particle file and the contact sheet.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/imagegen/AppIcon.h"
#include "tools/imagegen/Atlas.h"
#include "tools/imagegen/ContactSheet.h"
#include "tools/imagegen/Files.h"
#include "tools/imagegen/Flags.h"
#include "tools/imagegen/ImageIo.h"
#include "tools/imagegen/Particles.h"
#include "tools/imagegen/Sheet.h"
#include "tools/imagegen/UiKit.h"

namespace {

// Only the contact sheet is given this font.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // fonts-dejavu-core
constexpr int kSheetWidth = 2048;

bool writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps the line ends the same on every platform. The stream creates no
    // directories, so the target's must exist. A failed open leaves the stream in a failed state
    // in which writing does nothing, so the one test after the write catches it too.
    std::ofstream f(path, std::ios::binary);
    f << text;
    if (!f) std::fprintf(stderr, "imagegen: cannot write %s\n", path.c_str());
    return static_cast<bool>(f);
}

}  // namespace

// SDL.h renames main on some platforms, which requires exactly this signature.
int main(int argc, char** argv) {
    using namespace imagegen;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr,
                     "usage: imagegen ASSETDIR DOCSDIR [ICONDIR]\n"
                     "Draws the sprite sheet img/img.png with its atlas img/img.plist, every image\n"
                     "file the game loads, plist/fire_ball.plist with its texture, and the contact\n"
                     "sheet DOCSDIR/assets.png; with ICONDIR also the desktop icon at each size of\n"
                     "the icon theme (ICONDIR/NxN.png). The output is the same on every run.\n");
        return 2;
    }
    const std::string assets = argv[1], docs = argv[2], icons = argc == 4 ? argv[3] : "";

    Pictures frames;
    addSheetFrames(frames);
    Pictures files;
    addGameFiles(files);
    addFlags(files);
    addUiKit(files);
    files.push_back(fireParticleTexture());
    files.push_back(appIcon("img/Icon.png", 128));  // the window's icon

    bool ok = true;
    const Atlas atlas = packAtlas(frames, kSheetWidth);
    // A frame missing from the atlas counts as a failure. &= always evaluates its right side, so
    // the remaining files are still attempted after an error and only the exit status changes.
    ok &= atlas.frames.size() == frames.size();
    ok &= savePng(atlas.sheet, assets + "/img/img.png");
    ok &= writeText(assets + "/img/img.plist", atlasJson(atlas, "img.png", kSheetScale));
    for (const Picture& p : files) ok &= savePng(p.image, assets + "/" + p.name);
    ok &= writeText(assets + "/plist/fire_ball.plist", fireBallParticles());
    if (!icons.empty()) {
        // These icons go straight to ICONDIR and are not added to files, so the contact sheet and
        // the count printed at the end leave them out.
        for (int px : appIconSizes()) {
            const std::string size = std::to_string(px) + "x" + std::to_string(px);
            ok &= savePng(appIcon(size + ".png", px).image, icons + "/" + size + ".png");
        }
    }

    Pictures all = frames;
    all.insert(all.end(), files.begin(), files.end());
    Image sheet;
    if (contactSheet(all, kFont, sheet))
        ok &= savePng(sheet, docs + "/assets.png");
    else
        ok = false;

    // Printed after a failure too; the counts are of pictures drawn, and the exit status tells
    // whether all went well.
    std::printf(
        "imagegen: %zu sheet frames in img/img.png (%d x %d), %zu image files under %s, contact sheet %s\n",
        atlas.frames.size(), atlas.sheet.w, atlas.sheet.h, files.size(), assets.c_str(),
        (docs + "/assets.png").c_str());
    return ok ? 0 : 1;
}
