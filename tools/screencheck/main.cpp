// screencheck: opens every screen of the game headless, in each language and
// shape, and checks what it draws (tools/screencheck/ScreenLint.h). Prints each
// breach and exits non-zero on any; can also write the frames and contact sheets.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tools/screencheck/ContactSheet.h"
#include "tools/screencheck/ScreenCheck.h"
#include "tools/screencheck/Screens.h"

namespace {

int Usage() {
    // Goes to stderr, which keeps stdout for the list and the report.
    std::fprintf(stderr,
                 "usage: screencheck [--lang TAG]... [--size WxH]... [--screen NAME]...\n"
                 "                   [--sheets DIR] [--shots DIR] [--list]\n"
                 "Opens every screen (or those named) in every language (en zh-Hans zh-Hant fr it de\n"
                 "es ru ko ja, or those named) at 450x800, 450x975 and 600x800 (or the sizes named)\n"
                 "and checks each against the layout rules. Prints one line per breach and exits 1\n"
                 "on any, 2 when a screen cannot be reached.\n"
                 "  --sheets DIR  a contact sheet per language, DIR/lang-TAG.png\n"
                 "  --shots DIR   every frame, DIR/SCREEN-TAG-WxH.png\n"
                 "  --list        the screens' names\n");
    return 2;
}

// Splits "450x800" into 450, 'x' and 800. The separator must be a lowercase x and both sides must
// lie within 64 to 4096; on failure out is left untouched.
bool ParseSize(const std::string& s, screencheck::Shape& out) {
    int w = 0, h = 0;
    char x = 0;
    if (std::sscanf(s.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 64 || h < 64 || w > 4096 ||
        h > 4096)
        return false;
    out = {w, h};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace screencheck;
    CheckOptions options;
    std::vector<Shape> shapes;
    std::vector<eLanguageTypeEx> languages;
    std::string sheets, shots;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // in Usage().
        const bool hasValue = i + 1 < argc;
        // Acts at once: later arguments are not read and no screen is opened.
        if (arg == "--list") {
            for (const Screen& s : AllScreens()) std::printf("%s\n", s.name.c_str());
            return 0;
        } else if (arg == "--lang" && hasValue) {
            const std::string tag = argv[++i];
            bool found = false;
            for (eLanguageTypeEx l : AllLanguages())
                if (LanguageTag(l) == tag) languages.push_back(l), found = true;
            // The tag has to equal a LanguageTag exactly. A misspelt one stops the program instead
            // of quietly checking fewer languages.
            if (!found) {
                std::fprintf(stderr, "screencheck: no language %s\n", tag.c_str());
                return Usage();
            }
        } else if (arg == "--size" && hasValue) {
            Shape shape;
            if (!ParseSize(argv[++i], shape)) {
                std::fprintf(stderr, "screencheck: --size wants WxH pixels (64 to 4096), not %s\n", argv[i]);
                return Usage();
            }
            shapes.push_back(shape);
        } else if (arg == "--screen" && hasValue) {
            // Names are passed on as given; they are not looked up here.
            options.screens.push_back(argv[++i]);
        } else if (arg == "--sheets" && hasValue) {
            sheets = argv[++i];
        } else if (arg == "--shots" && hasValue) {
            shots = argv[++i];
        } else {
            return Usage();
        }
    }
    // The defaults in CheckOptions are replaced only when something was named, so a run without
    // --size or --lang keeps its full set.
    if (!shapes.empty()) options.shapes = shapes;
    if (!languages.empty()) options.languages = languages;

    // Filled by the frame callback during the run and written out after it, because a sheet is
    // complete only when all its language's frames are in.
    std::map<eLanguageTypeEx, ContactSheet> perLanguage;
    bool written = true;
    if (!sheets.empty() || !shots.empty()) {
        // The directories must exist before the first frame is written. One that is already there
        // is fine; one that cannot be created throws.
        for (const std::string& dir : {sheets, shots})
            if (!dir.empty()) std::filesystem::create_directories(dir);
        // Set only when pictures are wanted. It captures main's locals by reference, which works
        // because RunScreenCheck is called while they are still alive.
        options.frame = [&](const std::string& screen, eLanguageTypeEx language, const Shape& shape,
                            const pf::PixelImage& image) {
            const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
            if (!sheets.empty()) perLanguage[language].Add(screen, image);
            if (!shots.empty()) {
                const std::string path =
                    shots + "/" + screen + "-" + LanguageTag(language) + "-" + size + ".png";
                // A single shot also goes through a ContactSheet, one that holds just this image,
                // so it is written with its screen, language and size.
                ContactSheet one(1, image.width + 24);
                one.Add(screen, image);
                // The &= keeps an earlier failure while still attempting each later write.
                written &= one.Write(path, screen + " " + LanguageTag(language) + " " + size);
            }
        };
    }

    const CheckResult result = RunScreenCheck(options);
    for (const Finding& f : result.findings) std::printf("%s\n", Describe(f).c_str());
    for (const std::string& u : result.unreachable) std::printf("unreachable %s\n", u.c_str());
    // Without --sheets the callback adds nothing to the map, so this loop writes nothing.
    for (auto& [language, sheet] : perLanguage) {
        const std::string path = sheets + "/lang-" + LanguageTag(language) + ".png";
        written &= sheet.Write(path, "Brickfield, every screen in " + LanguageTag(language));
        std::printf("wrote %s\n", path.c_str());
    }
    std::printf("%d screens checked, %zu breaches\n", result.checked, result.findings.size());
    // Tested before the breaches, so a run with three breaches and one unreachable screen exits 2,
    // not 1. A failed write gives 2 as well.
    if (!result.unreachable.empty() || !written) return 2;
    return result.findings.empty() ? 0 : 1;
}
