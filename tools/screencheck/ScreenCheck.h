#pragma once
// One run of the lint: every chosen screen in every chosen language at every
// chosen shape, each opened headless through the tests' Driver and checked.
#include <functional>
#include <string>
#include <vector>

#include "i18n/LanguageManager.h"
#include "platform/render/Renderer.h"
#include "tools/screencheck/ScreenLint.h"

namespace screencheck {

struct Shape {
    int width = 450;  // pixels
    int height = 800;
};

/// The ten languages in the order of the language manager's values.
std::vector<eLanguageTypeEx> AllLanguages();
/// Short name of a language, as --lang takes it ("en", "zh-Hans", "de" ...).
std::string LanguageTag(eLanguageTypeEx language);
/// The three shapes: a 9:16 phone, a 9:19.5 phone, a wide 3:4 window.
std::vector<Shape> AllShapes();

struct CheckOptions {
    std::vector<Shape> shapes = AllShapes();
    std::vector<eLanguageTypeEx> languages = AllLanguages();
    std::vector<std::string> screens;  ///< empty: every screen
    /// Called with the frame of every screen checked (the contact sheets); none when empty.
    std::function<void(const std::string& screen, eLanguageTypeEx, const Shape&, const pf::PixelImage&)>
        frame;
};

/// One breach where it happened.
struct Finding {
    std::string screen;
    eLanguageTypeEx language = LANGUAGE_ENGLISH;
    Shape shape;
    Breach breach;
};

struct CheckResult {
    std::vector<Finding> findings;
    std::vector<std::string> unreachable;  ///< "screen lang WxH" that could not be opened
    int checked = 0;                       ///< screens opened and checked
    bool ok() const { return findings.empty() && unreachable.empty(); }
};

/// Runs the lint; a shape the game cannot start at counts every screen of it as unreachable.
CheckResult RunScreenCheck(const CheckOptions& options);

/// "screen lang WxH: rule path [rect] detail".
std::string Describe(const Finding& finding);

}  // namespace screencheck
