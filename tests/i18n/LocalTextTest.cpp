// SetLocalText on a real text widget: table text, font and size applied, then
// the font fitted to the widget's box.
#include <gtest/gtest.h>

#include <string>

#include "i18n/LanguageManager.h"
#include "platform/render/Fonts.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "tests/i18n/TempAssets.h"

namespace {

// Builds small language tables on disk for each test, loads them into the LanguageManager
// singleton and checks what SetLocalText or LevelCaption makes of them. Expected sizes are worked
// out from pf::measureText with the same font, so no glyph widths are written into the tests. The
// manager, font cache, file roots and key-value store are shared by the whole process, so SetUp
// puts the tables and language back to a known state. A test that writes new tables must call
// LoadTables before it uses them.
class LocalText : public ::testing::Test {
protected:
    void SetUp() override {
        // The fonts the build copies, in a root of their own.
        pf::FileUtils::getInstance().addAssetRoot(BF_FONT_ROOT);
        pf::KeyValueStore::setDefaultDirectory(assets_.dir() + "/save");
        // Cells belong to languages by position in this header. Rows may stop early: "play" ends
        // after the fourth cell, so es and later languages have no text for it.
        const std::string header = "key,zh_CN,zh_TW,en,es,ru,ko,ja,fr,it,de\n";
        assets_.write("Language/Language.csv", header + "play,开始,開始,Play\nlevel,关卡,關卡,Level\n");
        assets_.write("Language/FontName.csv", header +
                                                   "play,DroidSansFallback.ttf,,DejaVuSans-Bold.ttf\n"
                                                   "level,DroidSansFallback.ttf,,\n");
        // The stray carriage returns are deliberate. The zh_TW size cell holds only "\r" and must
        // count as empty, while the English "24\r" must still read as 24.
        assets_.write("Language/FontSize.csv", header + "play,40,\r,24\r\nlevel,,,\n");
        LanguageManager::obj().LoadTables();
        // English is selected again before each test, so a test that switches language need not
        // switch back.
        LanguageManager::SetLanguage(LANGUAGE_ENGLISH);
    }
    void TearDown() override {
        // The store's directory lies under assets_, a member that is destroyed only after
        // TearDown, so the store is closed while its directory's owner still exists.
        pf::KeyValueStore::getInstance().close();
        pf::Fonts::getInstance().clear();
    }

    TempAssets assets_;
};

TEST_F(LocalText, ATextSizedToItselfGetsTheTableTextFontAndAFittedSize) {
    auto text = pf::Text::create("", "", 30.f);
    LanguageManager::SetLocalText(text.get(), LanguageKey::obj().play);
    EXPECT_EQ(text->getString(), "Play");
    EXPECT_EQ(text->getFontName(), "Font/DejaVuSans-Bold.ttf");
    // The table's 24 from "24\r", shrunk so the text leaves 6 units of its width free.
    float width = pf::measureText("Font/DejaVuSans-Bold.ttf", 24.f, "Play").width;
    ASSERT_GT(width, 6.f);
    // If "Play" were 48 units wide at size 24, the fitted size would be 24 * 42 / 48 = 21.
    EXPECT_NEAR(text->getFontSize(), 24.f * (width - 6.f) / width, 0.01f);
}

TEST_F(LocalText, EmptyCellsKeepTheDefaultFontAndTheWidgetsSize) {
    LanguageManager::SetLanguage(LANGUAGE_CHINESE_TRADITIONAL);
    // The widget starts with a named font so that the empty name expected below proves the font
    // was replaced, not merely left alone.
    auto text = pf::Text::create("", "Font/DejaVuSans.ttf", 30.7f);
    LanguageManager::SetLocalText(text.get(), "play");
    EXPECT_EQ(text->getString(), "開始");
    EXPECT_EQ(text->getFontName(), "") << "an empty font cell selects the default font";
    float width = pf::measureText("", 30.f, "開始").width;
    ASSERT_GT(width, 6.f);
    EXPECT_NEAR(text->getFontSize(), 30.f * (width - 6.f) / width, 0.01f) << "the widget's 30.7, truncated";
}

TEST_F(LocalText, AFixedBoxScalesTheFontUntilTheTextFillsIt) {
    LanguageManager::SetLanguage(LANGUAGE_CHINESE);
    auto text = pf::Text::create();
    // The fixed box is set up before SetLocalText, because the fit works from the box the widget
    // has at that moment.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(pf::Size(406.f, 300.f));
    LanguageManager::SetLocalText(text.get(), "play");
    EXPECT_EQ(text->getFontName(), "Font/DroidSansFallback.ttf");
    // Width at the table's size is the base for scaling: the 406 box less 6 units leaves 400, so a
    // text 80 wide at 40 would grow to 40 * 400 / 80 = 200.
    pf::Size at40 = pf::measureText("Font/DroidSansFallback.ttf", 40.f, "开始");
    ASSERT_GT(at40.width, 0.f);
    // A wide, tall box: the width limits the size, which grows well past the table's 40.
    EXPECT_NEAR(text->getFontSize(), 40.f * 400.f / at40.width, 0.01f);
    EXPECT_GT(text->getFontSize(), 40.f);
    EXPECT_EQ(text->getContentSize(), pf::Size(406.f, 300.f)) << "the box itself stays as laid out";
}

TEST_F(LocalText, AGivenTextReplacesTheTablesAndClearTextKeepsOnlyTheFont) {
    auto caption = pf::Text::create("", "", 30.f);
    std::string composed = LanguageManager::GetStringByKey("level") + " 12";
    LanguageManager::SetLocalText(caption.get(), "level", composed);
    EXPECT_EQ(caption->getString(), "Level 12");
    EXPECT_EQ(caption->getFontName(), "");

    auto cleared = pf::Text::create("old", "", 30.f);
    // The last argument clears the text, so the table's "Play" must not appear even though the
    // given text is empty too.
    LanguageManager::SetLocalText(cleared.get(), "play", "", true);
    EXPECT_EQ(cleared->getString(), "");
    EXPECT_EQ(cleared->getFontName(), "Font/DejaVuSans-Bold.ttf");
    EXPECT_FLOAT_EQ(cleared->getFontSize(), 24.f) << "an empty text keeps the size of the table";

    // A null widget must be accepted; the check is simply that the call returns.
    LanguageManager::SetLocalText(nullptr, "play");
}

TEST_F(LocalText, NeverBelowTheReadableSizeWrappingWhenTheBoxIsTallEnough) {
    const std::string header = "key,zh_CN,zh_TW,en,es,ru,ko,ja,fr,it,de\n";
    // The German words sit in the en column because SetUp selected English; they are long enough
    // to need wrapping in a narrow box.
    assets_.write("Language/Language.csv", header + "hard_level,,,Schwerer Modus\nskip,,,Überspringen\n");
    assets_.write("Language/FontName.csv", header + "hard_level,,,DejaVuSans-Bold.ttf\nskip,,,\n");
    assets_.write("Language/FontSize.csv", header + "hard_level,,,36\nskip,,,10\n");
    LanguageManager::obj().LoadTables();
    const float min = LanguageManager::kMinFontSize;
    const std::string bold = "Font/DejaVuSans-Bold.ttf";
    struct Case {
        const char* key;
        pf::Size box;  // 0 × 0: the text sizes itself
        bool lines;    // expected on two or more lines inside the box
    };
    const Case cases[] = {
        {"hard_level", pf::Size(120.f, 64.f), true},   // two readable lines fit
        {"hard_level", pf::Size(120.f, 30.f), false},  // one line only: stays at the minimum
        {"hard_level", pf::Size(400.f, 64.f), false},  // one line at a readable size
        {"skip", pf::Size(), false},                   // the table's 10 is raised to the minimum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " in " + std::to_string(c.box.width) + " x " +
                     std::to_string(c.box.height));
        auto text = pf::Text::create("", "", 30.f);
        if (c.box.width > 0.f) {
            text->ignoreContentAdaptWithSize(false);
            text->setContentSize(c.box);
        }
        LanguageManager::SetLocalText(text.get(), c.key);
        const float size = text->getFontSize();
        EXPECT_GE(size, min);
        const std::string font = text->getFontName();
        // Measured without a wrap width at the size that was chosen, this gives both the height of
        // a single line and the test for whether one line fits.
        const pf::Size oneLine = pf::measureText(font, size, text->getString());
        if (c.lines) {
            EXPECT_GT(size, min + 1.f) << "as large as two lines allow";
            const pf::Size wrapped = pf::measureText(font, size, text->getString(), c.box.width);
            // Two lines are about twice as tall as one; 1.8 tells them from a single line while
            // allowing for line spacing.
            EXPECT_GT(wrapped.height, 1.8f * oneLine.height);
            EXPECT_LE(wrapped.height, c.box.height);
            EXPECT_LE(wrapped.width, c.box.width - LanguageManager::kFitMargin);
            EXPECT_LE(text->getLabel()->getTextRect().size.height, c.box.height) << "drawn as measured";
        } else if (c.box.width > 0.f && oneLine.width > c.box.width - LanguageManager::kFitMargin) {
            // One line does not fit and wrapping is not expected, so the size must stop exactly at
            // the minimum and the text may overflow.
            EXPECT_FLOAT_EQ(size, min) << "too little room: the layout must widen the box";
        }
    }
    // With no text, or a box 4 wide that is narrower than the margin, there is nothing to fit, and
    // the result is the minimum instead of the 40 passed in.
    EXPECT_EQ(LanguageManager::FitWrappedFontSize(bold, "", pf::Size(100.f, 100.f), 40.f), min);
    EXPECT_EQ(LanguageManager::FitWrappedFontSize(bold, "Schwerer Modus", pf::Size(4.f, 100.f), 40.f), min);
}

TEST_F(LocalText, LevelCaptionFillsTheLanguagesFormat) {
    const std::string header = "key,zh_CN,zh_TW,en,es,ru,ko,ja,fr,it,de\n";
    // The Spanish cell mixes "%s", "%d" and "%%": only the number is filled in and "%%" becomes
    // "%", so "%s %d%%" gives "%s 12%".
    assets_.write("Language/Language.csv", header + "level_n,第%d关,Level,Level %d,%s %d%%,,\n" +
                                               "hard_level_n,困难 第%d关,,Hard Level %d,,,\n");
    LanguageManager::obj().LoadTables();
    struct Case {
        eLanguageTypeEx language;
        const char* caption;
        const char* hard;  // the same level in hard mode, named by its own format
    };
    // An empty hard-mode cell does not borrow the normal format: Traditional Chinese gives "Level
    // 12" normally but a bare "12" in hard mode.
    const Case cases[] = {
        {LANGUAGE_CHINESE, "第12关", "困难 第12关"},
        {LANGUAGE_ENGLISH, "Level 12", "Hard Level 12"},
        {LANGUAGE_CHINESE_TRADITIONAL, "Level 12", "12"},  // a cell without its number gets it after a space
        {LANGUAGE_SPANISH, "%s 12%", "12"},                // never handed to printf
        {LANGUAGE_RUSSIAN, "12", "12"},                    // an empty cell still shows the number
    };
    for (const Case& c : cases) {
        LanguageManager::SetLanguage(c.language);
        EXPECT_EQ(LanguageManager::LevelCaption(12), c.caption) << c.language;
        EXPECT_EQ(LanguageManager::LevelCaption(12, true), c.hard) << c.language;
    }
}

TEST_F(LocalText, MissingTablesLeaveAnEmptyTextAtTheWidgetsSize) {
    std::error_code ignored;
    std::filesystem::remove_all(assets_.dir() + "/Language", ignored);
    // Reloading with the files gone must also drop the tables loaded in SetUp; otherwise "Play",
    // its bold font and size 24 would still be applied.
    LanguageManager::obj().LoadTables();
    auto text = pf::Text::create("Play", "Font/DejaVuSans.ttf", 28.f);
    LanguageManager::SetLocalText(text.get(), "play");
    EXPECT_EQ(text->getString(), "");
    EXPECT_EQ(text->getFontName(), "");
    EXPECT_FLOAT_EQ(text->getFontSize(), 28.f);
}

}  // namespace
