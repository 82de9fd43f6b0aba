// The layout lint: every screen of the game passes it in every language and
// shape, and each defect it was made for, put back in a small fixture layout,
// makes it fail with the rule and the node that broke it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tools/screencheck/ScreenCheck.h"
#include "tools/screencheck/ScreenLint.h"
#include "tools/screencheck/Screens.h"
#include "tools/screencheck/TextOrigin.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

using screencheck::Breach;

// ---------------------------------------------------------------- every screen

class EveryScreen : public testing::TestWithParam<screencheck::Shape> {};

// Findings are added as failures that do not stop the test, so one run lists every breach in this
// shape and not just the first.
TEST_P(EveryScreen, PassesTheLintInEveryLanguage) {
    screencheck::CheckOptions options;
    options.shapes = {GetParam()};
    const screencheck::CheckResult result = screencheck::RunScreenCheck(options);
    for (const screencheck::Finding& f : result.findings) ADD_FAILURE() << screencheck::Describe(f);
    for (const std::string& u : result.unreachable) ADD_FAILURE() << "unreachable " << u;
    // An empty list of findings proves nothing if screens were skipped, so the number of screens
    // looked at must be the full product of screens and languages.
    EXPECT_EQ(result.checked,
              static_cast<int>(screencheck::AllScreens().size() * screencheck::AllLanguages().size()));
}

// One shape per test, so the three run side by side.
INSTANTIATE_TEST_SUITE_P(Shapes, EveryScreen, testing::ValuesIn(screencheck::AllShapes()),
                         [](const testing::TestParamInfo<screencheck::Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// ---------------------------------------------------------------- fixtures

// A dialog showing one fixture layout. A text whose layout string is a key of the
// tables gets that key's text, font and fitted size, as a real dialog's would;
// any other text stays as the layout has it.
class FixtureDlg : public PopDlgBase {
public:
    static std::shared_ptr<FixtureDlg> create() { return pf::make<FixtureDlg>(); }
    // There is nothing to translate until a layout has been loaded, hence the check for a root.
    void UpdateLanguage() override {
        if (m_pRoot) Localise(m_pRoot);
    }

private:
    // Walks the whole tree below the node, parents before children.
    void Localise(pf::Node* node) {
        if (auto* text = dynamic_cast<pf::Text*>(node)) {
            // The layout's string is kept on the first visit, because SetLocalText replaces it. On
            // a second call the node would already show the translation, which is no key any more.
            if (keys_.count(text) == 0) keys_[text] = text->getString();
            // An empty answer means the tables have no text for this string, and the node is left
            // alone. That is how the placeholder fixture keeps its stray text for the lint to
            // find.
            if (!LanguageManager::GetStringByKey(keys_[text]).empty())
                LanguageManager::SetLocalText(text, keys_[text]);
        }
        for (const auto& child : node->getChildren()) Localise(child.get());
    }
    // The pointers are used only to tell nodes apart and own nothing, so the entries hold only
    // while the layout's nodes stay alive.
    std::map<pf::Text*, std::string> keys_;
};

class LintFixture : public testing::Test {
protected:
    void SetUp() override {
        test::DriverOptions options;
        options.lang = "de";
        options.extraAssetRoots.push_back(std::string(BF_SOURCE_DIR) + "/tests/tools/screencheck/fixtures");
        driver_ = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver_->started());
    }
    void TearDown() override {
        dlg_.reset();
        UIManager::GetInstance()->ResetUI();
        driver_.reset();
    }
    // Opens the fixture as a dialog over a plain scene and lints the settled screen.
    std::vector<Breach> Lint(const std::string& fixture) {
        auto scene = pf::make<SceneBase>();
        SwitchScene(scene);
        driver_->step(1);
        dlg_ = FixtureDlg::create();
        dlg_->AddCsb("res/csb/" + fixture + ".csb");
        scene->addChild(dlg_, UIManager::kBaseZOrder);
        dlg_->ShowDlg(false, nullptr);
        screencheck::Settle(*driver_, 0.5f);
        return screencheck::LintScreen();
    }

    std::unique_ptr<test::Driver> driver_;
    std::shared_ptr<FixtureDlg> dlg_;  // the fixture last linted
};

// Puts each breach on a line of its own for a failure message, or says none, so that the message
// still reads as a sentence when the lint found nothing.
std::string Listed(const std::vector<Breach>& breaches) {
    std::string out;
    for (const Breach& b : breaches) out += "\n  " + screencheck::Describe(b);
    return out.empty() ? " none" : out;
}

// This is the counterpart of the defects below: a lint that complained about everything would pass
// their test but not this one.
TEST_F(LintFixture, AFinishedDialogPasses) {
    const std::vector<Breach> breaches = Lint("clean");
    EXPECT_TRUE(breaches.empty()) << Listed(breaches);
}

TEST_F(LintFixture, EachDefectPutBackIsCaughtAtItsNode) {
    struct Case {
        const char* fixture;
        const char* rule;
        const char* path;  // the end of the node path
    };
    const Case cases[] = {
        {"caption_narrow", screencheck::kTextOverflow, "BtnHard/Text"},
        {"caption_scaled", screencheck::kSmallText, "BtnHelp/Text"},
        {"broken_word", screencheck::kBrokenWord, "BtnVideoSkip/Text"},
        {"countdown_spill", screencheck::kTextOverflow, "BtnAgain/Text"},
        {"countdown_spill", screencheck::kTextSpills, "BtnAgain/Text"},
        {"rows_overlap", screencheck::kTextsOverlap, "BtnGemFromMoney6/Title"},
        {"title_under_button", screencheck::kTextOnButton, "bg/Text"},
        {"list_unclipped", screencheck::kOutsidePanel, "PageBall/4/Ball"},
        {"preview_over_band", screencheck::kAcrossRegions, "bg/Preview"},
        {"no_panel", screencheck::kNoPanel, "NoPanel"},
        {"title_at_well_edge", screencheck::kAcrossRegions, "Add3/Title"},
        {"title_too_tall", screencheck::kAcrossRegions, "bg/Text"},
        {"placeholder", screencheck::kNotFromTable, "Mark"},
        {"off_screen", screencheck::kTextOffScreen, "Guide"},
        {"captions_apart", screencheck::kSiblingSizes, "BtnShake/Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<Breach> breaches = Lint(c.fixture);
        const std::string end = c.path;
        bool found = false;
        for (const Breach& b : breaches)
            found |= b.rule == c.rule && b.path.size() >= end.size() &&
                     b.path.compare(b.path.size() - end.size(), end.size(), end) == 0;
        EXPECT_TRUE(found) << "no " << c.rule << " at " << c.path << "; found:" << Listed(breaches);
    }
}

TEST_F(LintFixture, CaptionsFittedTogetherPassTheSiblingRule) {
    ASSERT_FALSE(Lint("captions_apart").empty());
    // What every screen does after setting its texts: the row's captions as one.
    LanguageManager::FitCaptionGroups(dlg_->GetContentRoot());
    const std::vector<Breach> breaches = screencheck::LintScreen();
    EXPECT_TRUE(breaches.empty()) << Listed(breaches);
}

TEST_F(LintFixture, ABreachNamesWhereItIs) {
    const std::vector<Breach> breaches = Lint("placeholder");
    // Stops here on an empty list, since front() may not be called on one.
    ASSERT_FALSE(breaches.empty());
    const std::string line = screencheck::Describe(breaches.front());
    // The description must hold the path from the dialog's class down to the node and the text
    // shown there, enough to find the spot in a layout.
    EXPECT_NE(line.find("[FixtureDlg]/Placeholder/Mark"), std::string::npos) << line;
    EXPECT_NE(line.find("Choose your props"), std::string::npos) << line;
    EXPECT_GT(breaches.front().rect.size.width, 0.f);
}

// ---------------------------------------------------------------- corners

// A fixture laid out over a whole scene, as the home screen lays out its own,
// at the design shape and at a wider one: what sits in a corner at the first
// must sit there at the second.
std::vector<Breach> CornersAtWideShape(const std::string& fixture,
                                       std::vector<screencheck::CornerMark>& marks) {
    auto open = [&](int width, int height) {
        test::DriverOptions options;
        options.width = width;
        options.height = height;
        options.extraAssetRoots.push_back(std::string(BF_SOURCE_DIR) + "/tests/tools/screencheck/fixtures");
        auto driver = std::make_unique<test::Driver>(options);
        auto scene = pf::make<SceneBase>();
        auto root = pf::LayoutLoader::load("res/csb/" + fixture + ".csb");
        if (root) {
            scene->addChild(root);
            pf::LayoutLoader::relayout(*root, g_szScreen);
        }
        SwitchScene(scene);
        driver->step(2);
        return driver;
    };
    {
        auto design = open(450, 800);
        marks = screencheck::FindCornerMarks();
    }
    auto wide = open(600, 800);
    return screencheck::LintCorners(marks);
}

TEST(CornerLint, WidgetsPinnedToTheirCornersKeepThemOnAWiderScreen) {
    std::vector<screencheck::CornerMark> marks;
    const std::vector<Breach> breaches = CornersAtWideShape("corner_pinned", marks);
    EXPECT_TRUE(breaches.empty()) << Listed(breaches);
    std::vector<std::string> paths;
    for (const screencheck::CornerMark& m : marks) paths.push_back(m.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"Corners/Top/BtnGold", "Corners/Buttom/BtnSet"}))
        << "the two corner buttons are found, their icons go with them";
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(marks[0].right && marks[0].top);
    EXPECT_NEAR(marks[0].distance.x, 30.f, 0.5f);
    EXPECT_FALSE(marks[1].right || marks[1].top);
}

TEST(CornerLint, ACounterLeftAtItsDesignPlaceIsCaughtAtItsNode) {
    std::vector<screencheck::CornerMark> marks;
    const std::vector<Breach> breaches = CornersAtWideShape("corner_drift", marks);
    ASSERT_EQ(breaches.size(), 1u) << Listed(breaches);
    EXPECT_EQ(breaches[0].rule, screencheck::kOffCorner);
    EXPECT_EQ(breaches[0].path, "Corners/Top/BtnGold");
    // 240 units wider, the counter stayed 240 units short of the right side.
    EXPECT_NE(breaches[0].detail.find("270 and 20 from the top-right corner's edges, 30 and 20"),
              std::string::npos)
        << breaches[0].detail;
}

// ---------------------------------------------------------------- text origins

TEST(TextOrigin, TableTextsFilledFormatsAndNumbers) {
    // In a table text, %d stands for digits and %% for a percent sign, so "%d%%" is what lets
    // "100%" through.
    const screencheck::TextOrigin origin({"Level %d", "Day %d", "Play", "%d%%"});
    struct Case {
        const char* text;
        bool known;
    };
    // A text must match as a whole, so "Level 12" passes and the same with a trailing blank does
    // not. Plain numbers need no table entry, with a sign, a multiplier, a currency sign or a
    // clock's colon. A point or colon needs digits on both sides, which rules out "12.", "3:" and
    // ":30".
    const Case cases[] = {
        {"Play", true},
        {"Level 12", true},
        {"Day 7", true},
        {"Level", false},
        {"Level x", false},
        {"Level 12 ", false},
        {"Play!", false},
        {"+20", true},
        {"x400", true},
        {"*3", true},
        {"$1.99", true},
        {"29:58", true},
        {"100%", true},
        {"12.", false},
        {"3:", false},
        {":30", false},
        {"x", false},
        {"", false},
        {"Choose your props", false},
    };
    for (const Case& c : cases) EXPECT_EQ(origin.IsKnown(c.text), c.known) << '"' << c.text << '"';
}

}  // namespace
