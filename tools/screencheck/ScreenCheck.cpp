/*
 * Opens the game's screens in the asked languages and frame shapes, lints each one, and gathers
 * the findings, the screens that could not be opened and the number checked. RunScreenCheck starts
 * one driver per shape and walks through languages and screens with it. Corner marks found at a
 * 9:16 shape are kept in a map and compared at the other shapes, so the 9:16 shapes have to come
 * first. The small functions around it supply the full lists to check and turn a finding into a
 * line of text.
 */
#include "tools/screencheck/ScreenCheck.h"

#include <map>
#include <utility>

#include "tests/support/Driver.h"
#include "tools/screencheck/Screens.h"
#include "ui/UIManager.h"

namespace screencheck {

std::vector<eLanguageTypeEx> AllLanguages() {
    std::vector<eLanguageTypeEx> all;
    // Counts through the enum, so it relies on the values from English to Japanese having no gaps
    // and on new languages lying between the two.
    for (int l = LANGUAGE_ENGLISH; l <= LANGUAGE_JAPANESE; ++l)
        all.push_back(static_cast<eLanguageTypeEx>(l));
    return all;
}

std::string LanguageTag(eLanguageTypeEx language) {
    switch (language) {
        case LANGUAGE_CHINESE:
            return "zh-Hans";
        case LANGUAGE_CHINESE_TRADITIONAL:
            return "zh-Hant";
        case LANGUAGE_FRENCH:
            return "fr";
        case LANGUAGE_ITALIAN:
            return "it";
        case LANGUAGE_GERMAN:
            return "de";
        case LANGUAGE_SPANISH:
            return "es";
        case LANGUAGE_RUSSIAN:
            return "ru";
        case LANGUAGE_KOREAN:
            return "ko";
        case LANGUAGE_JAPANESE:
            return "ja";
        // English and any value without a case end here, so a language added to the enum needs its
        // own case to be told apart in reports.
        default:
            return "en";
    }
}

std::vector<Shape> AllShapes() {
    return {{450, 800}, {450, 975}, {600, 800}};
}

namespace {

// A 9:16 frame shows the design area exactly: where the layouts were drawn.
bool IsDesignShape(const Shape& s) {
    // Multiplying crosswise avoids rounding: 450 * 16 and 800 * 9 are both 7200, while 600 * 16 is
    // 9600. A scaled frame such as 900x1600 passes too.
    return s.width * 16 == s.height * 9;
}

}  // namespace

// No screens named means all of them, but empty languages or shapes mean that nothing is checked.
// An unknown screen name is reported as unreachable and the others still run.
CheckResult RunScreenCheck(const CheckOptions& options) {
    CheckResult result;
    std::vector<const Screen*> screens;
    if (options.screens.empty()) {
        for (const Screen& s : AllScreens()) screens.push_back(&s);
    } else {
        for (const std::string& name : options.screens)
            if (const Screen* s = FindScreen(name))
                screens.push_back(s);
            else
                result.unreachable.push_back(name + ": no such screen");
    }
    // The design shapes first: the corner widgets found there are checked at the others.
    std::vector<Shape> shapes;
    for (const Shape& s : options.shapes)
        if (IsDesignShape(s)) shapes.push_back(s);
    // Has to be read between the two loops: after the second one, shapes also holds the others and
    // no longer tells whether a 9:16 shape was asked for.
    const bool haveDesign = !shapes.empty();
    for (const Shape& s : options.shapes)
        if (!IsDesignShape(s)) shapes.push_back(s);
    // Only other shapes asked for: the design shape is opened for its corners alone.
    if (!haveDesign && !shapes.empty()) shapes.insert(shapes.begin(), Shape{450, 800});
    // Keyed by screen and language, so marks are only compared with the same screen in the same
    // language.
    std::map<std::pair<std::string, eLanguageTypeEx>, std::vector<CornerMark>> corners;

    for (size_t si = 0; si < shapes.size(); ++si) {
        const Shape& shape = shapes[si];
        // True only for the shape put in front above. Nobody asked for it, so its failures,
        // findings and frames stay out of the result.
        const bool marksOnly = !haveDesign && si == 0;
        test::DriverOptions o;
        o.width = shape.width;
        o.height = shape.height;
        o.hostVideo = true;
        test::Driver driver(o);
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        for (eLanguageTypeEx language : options.languages) {
            for (const Screen* screen : screens) {
                const std::string where = screen->name + " " + LanguageTag(language) + " " + size;
                if (!driver.started()) {
                    if (!marksOnly) result.unreachable.push_back(where + ": the game did not start");
                    continue;
                }
                // The language is set before the way from home starts, so the screen is opened in
                // it.
                LanguageManager::SetLanguage(language);
                StartAtHome(driver);
                if (!screen->open(driver)) {
                    if (!marksOnly) result.unreachable.push_back(where + ": the way there is blocked");
                    continue;
                }
                const auto key = std::make_pair(screen->name, language);
                if (IsDesignShape(shape)) {
                    // The first 9:16 shape decides; a second one leaves its marks alone.
                    // FindCornerMarks() takes no arguments and works on what is open now, so it
                    // must follow open().
                    if (corners.count(key) == 0) corners[key] = FindCornerMarks();
                } else if (corners.count(key) != 0) {
                    for (Breach& b : LintCorners(corners[key]))
                        result.findings.push_back({screen->name, language, shape, std::move(b)});
                }
                if (marksOnly) continue;
                // Counts opened screens, not findings: 2 screens in 3 languages and 3 asked shapes
                // give 18 when all open.
                ++result.checked;
                for (Breach& b : LintScreen())
                    result.findings.push_back({screen->name, language, shape, std::move(b)});
                if (options.frame) {
                    pf::PixelImage image = driver.pixels();
                    if (!image.empty()) options.frame(screen->name, language, shape, image);
                }
            }
        }
        // UIManager is shared across the shapes, so it is reset here, while this shape's driver
        // still exists.
        UIManager::GetInstance()->ResetUI();
    }
    return result;
}

// Uses the same order as the unreachable entries, screen, language tag and size, for example "NAME
// fr 600x800: " followed by the text for the breach.
std::string Describe(const Finding& f) {
    return f.screen + " " + LanguageTag(f.language) + " " + std::to_string(f.shape.width) + "x" +
           std::to_string(f.shape.height) + ": " + Describe(f.breach);
}

}  // namespace screencheck
