// The shipped language tables, read through the game's own parser: every key in
// every language, in a font that has every glyph of it.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Helpers.h"
#include "i18n/CsvParser.h"
#include "i18n/LanguageManager.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Fonts.h"

namespace {

// SetUp picks these by index: texts at 0, font names at 1, font sizes at 2.
const char* const kTables[] = {"Language/Language.csv", "Language/FontName.csv", "Language/FontSize.csv"};

// Decodes UTF-8; false on a malformed or overlong sequence.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow. A stray continuation byte, or a
        // lead of 0xF8 and above, matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Checked before the loop below reads ahead, so a sequence cut off at the end of the text
        // is refused instead of read past its end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) + 1 > text.size()) return false;
        // The mask keeps the payload bits of the lead byte. For C3 A9 one byte follows, the mask
        // is 0x1F and leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9, the letter é.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs this many extra bytes; anything lower is overlong. C0
        // 80 decodes to 0, below 0x80, and is refused. Surrogates and values above 0x10FFFF are no
        // characters either.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The printf conversions of a format, "%%" excluded, e.g. {"d"} for "Day %d".
std::vector<std::string> Conversions(const std::string& format) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // Both percent signs are stepped over here, or the second would be taken for the start of
        // a conversion.
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Skips flags, width, precision and length, so "%-3ld" is recorded as "d". A blank is a
        // flag too, so "50% off" counts as the conversion "o", just as printf would see it.
        while (j < format.size() &&
               std::string("-+ #0123456789.hlLqjzt").find(format[j]) != std::string::npos)
            ++j;
        // A format that ends inside a conversion is recorded as an empty string. It still adds to
        // the count, so the tests notice it.
        found.push_back(j < format.size() ? format.substr(j, 1) : std::string());
        i = j;
    }
    return found;
}

// Opens the three shipped tables afresh for every test, while SDL_ttf is started once for the
// suite. Fonts opened through Font() belong to the fixture and are closed in TearDown, which has
// to happen before TTF_Quit.
class LanguageTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    void SetUp() override {
        pf::FileUtils& files = pf::FileUtils::getInstance();
        // Drops roots left by other tests, so the files found come from the source assets or the
        // build's assets.
        files.reset();
        files.addAssetRoot(BF_ASSET_DIR);
        files.addAssetRoot(BF_BUILD_ASSET_DIR);
        texts_ = CsvParser::create(kTables[0]);
        names_ = CsvParser::create(kTables[1]);
        sizes_ = CsvParser::create(kTables[2]);
        // Index 0 is the key column and the languages start at 1, which is why the loops over
        // columns_ begin there.
        columns_ = texts_->GetIds();
    }
    void TearDown() override {
        pf::Fonts::getInstance().clear();  // before the suite shuts SDL_ttf down
        for (auto& font : fonts_) TTF_CloseFont(font.second);
        fonts_.clear();
        pf::FileUtils::getInstance().reset();
    }

    // The text as shown: "day_n" receives a day number (a bad format is reported below).
    static std::string Shown(const std::string& key, const std::string& text) {
        if (key != LanguageKey::obj().day_n) return text;
        const std::vector<std::string> conversions = Conversions(text);
        // The text comes from a table and goes to snprintf as its format, so it is checked first.
        // With "%s" the 7 would be read as a pointer; such a text is returned unformatted.
        if (conversions.size() != 1 || (conversions[0] != "d" && conversions[0] != "i")) return text;
        char shown[128];
        std::snprintf(shown, sizeof shown, text.c_str(), 7);
        return shown;
    }

    // Opens a font once per name and test. A failure is cached as null as well, so a missing font
    // used by many keys is not searched for again. Callers must not close the result.
    TTF_Font* Font(const std::string& name) {
        auto it = fonts_.find(name);
        if (it != fonts_.end()) return it->second;
        std::string path = pf::FileUtils::getInstance().fullPathForFilename("Font/" + name);
        TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), 24);
        fonts_[name] = font;
        return font;
    }

    bool SameEverywhere(const std::string& key) const {
        // Compares the later languages with the first one. A key missing from the whole table also
        // answers true, since its cells are all "".
        for (std::size_t c = 2; c < columns_.size(); ++c)
            if (texts_->GetData(columns_[c], key) != texts_->GetData(columns_[1], key)) return false;
        return true;
    }

    std::shared_ptr<CsvParser> texts_, names_, sizes_;
    std::vector<std::string> columns_;
    std::map<std::string, TTF_Font*> fonts_;
};

// The other tests take column names from the text table and use them on the font tables too, which
// works only while the three headers agree.
TEST_F(LanguageTables, ShareOneHeaderOfTenLanguages) {
    ASSERT_EQ(columns_.size(), 11u) << "the key column and ten languages";
    EXPECT_EQ(names_->GetIds(), columns_);
    EXPECT_EQ(sizes_->GetIds(), columns_);
}

TEST_F(LanguageTables, EveryRecordHasExactlyOneCellPerColumn) {
    // A comma inside a translation would shift the later languages silently.
    for (const char* table : kTables) {
        // Reads the raw file instead of going through CsvParser, which drops cells beyond the
        // header and would hide an extra comma.
        std::string text = pf::FileUtils::getInstance().getStringFromFile(table);
        ASSERT_FALSE(text.empty()) << table << " is missing";
        EXPECT_EQ(text.find('\r'), std::string::npos) << table << " has CR LF line ends";
        std::vector<std::string> lines;
        SplitString(text, lines, "\n");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::vector<std::string> cells;
            SplitString(lines[i], cells, ",");
            EXPECT_EQ(cells.size(), 11u) << table << " line " << i + 1 << ": " << lines[i];
        }
    }
}

TEST_F(LanguageTables, EveryKeyHasATextFontAndSizeInEveryLanguage) {
    ASSERT_EQ(columns_.size(), 11u);
    for (const std::string& key : LanguageKey::obj().All()) {
        for (std::size_t c = 1; c < columns_.size(); ++c) {
            const std::string& column = columns_[c];
            EXPECT_NE(texts_->GetData(column, key), "") << key << " has no " << column << " text";
            std::string name = names_->GetData(column, key);
            EXPECT_NE(name, "") << key << " has no " << column << " font";
            if (!name.empty()) {
                EXPECT_NE(Font(name), nullptr)
                    << key << "/" << column << ": font Font/" << name << " does not open";
            }
            std::string size = sizes_->GetData(column, key);
            // With a widget size of 0 an unusable cell comes back as 0 and fails the range check.
            // A real widget size would stand in for the bad cell and hide it.
            int points = LanguageManager::FontSizeFromCell(size, 0.f);
            EXPECT_TRUE(points >= 14 && points <= 72)
                << key << "/" << column << ": font size \"" << size << "\" is not a readable size";
        }
    }
}

TEST_F(LanguageTables, EveryTextRendersWithoutMissingGlyphs) {
    for (const std::string& key : LanguageKey::obj().All()) {
        for (std::size_t c = 1; c < columns_.size(); ++c) {
            const std::string& column = columns_[c];
            // "day_n" is tested with its number filled in, so "第%d天" is examined as "第7天" and the
            // digit has to be drawable as well.
            std::string text = Shown(key, texts_->GetData(column, key));
            TTF_Font* font = Font(names_->GetData(column, key));
            if (text.empty() || !font) continue;  // reported by the test above
            std::vector<uint32_t> codePoints;
            ASSERT_TRUE(DecodeUtf8(text, codePoints)) << key << "/" << column << " is not UTF-8";
            // Droid Sans Fallback has no ASCII digits nor marks ("第7天", "발사!"): those
            // draw with the default font, on the same line.
            EXPECT_TRUE(pf::fontsCoverText("Font/" + names_->GetData(column, key), text))
                << key << "/" << column << ": \"" << text << "\" has glyphs in neither font";
        }
    }
}

// Each CJK language draws in its own face of Noto Sans CJK, so Japanese gets Japanese
// glyph forms and Chinese its own script's, and in bold wherever the Latin languages are.
TEST_F(LanguageTables, EachCjkLanguageHasItsOwnFaceAndBoldBesideBoldLatin) {
    const std::pair<const char*, const char*> faces[] = {{"zh_CN", "Noto Sans CJK SC"},
                                                         {"zh_TW", "Noto Sans CJK TC"},
                                                         {"ja", "Noto Sans CJK JP"},
                                                         {"ko", "Noto Sans CJK KR"}};
    const std::string english = columns_.at(3);
    for (const auto& [column, family] : faces) {
        for (const std::string& key : LanguageKey::obj().All()) {
            // A language's own name is written in its own face whatever the language shown.
            if (key.rfind("language_", 0) == 0) continue;
            if (key == LanguageKey::obj().game_name) continue;  // the brand: the Latin title face everywhere
            SCOPED_TRACE(std::string(column) + " " + key);
            TTF_Font* font = Font(names_->GetData(column, key));
            ASSERT_NE(font, nullptr);
            const std::string latin = names_->GetData(english, key);
            EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), family);
            const bool bold = latin == "DejaVuSans-Bold.ttf";
            EXPECT_EQ(std::string(TTF_FontFaceStyleName(font)), bold ? "Bold" : "Regular");
        }
    }
}

// Some screens draw one key's text in another key's font: hard mode's name above the
// guide of level 1, the starter pack's name on the host's purchase screen. So every
// text of a language draws in each face that language uses, bold or regular.
TEST_F(LanguageTables, EveryTextDrawsInEveryFaceOfItsLanguage) {
    auto ownFace = [](const std::string& key) {
        return key.rfind("language_", 0) != 0 && key != LanguageKey::obj().game_name;
    };
    for (std::size_t c = 1; c < columns_.size(); ++c) {
        const std::string& column = columns_[c];
        std::vector<std::string> faces;
        for (const std::string& key : LanguageKey::obj().All()) {
            const std::string name = names_->GetData(column, key);
            if (ownFace(key) && !name.empty() && std::find(faces.begin(), faces.end(), name) == faces.end())
                faces.push_back(name);
        }
        EXPECT_LE(faces.size(), 2u) << column << " uses more faces than a regular and a bold";
        for (const std::string& key : LanguageKey::obj().All()) {
            if (!ownFace(key)) continue;
            const std::string text = Shown(key, texts_->GetData(column, key));
            for (const std::string& face : faces) {
                EXPECT_TRUE(pf::fontsCoverText("Font/" + face, text))
                    << column << " " << key << ": \"" << text << "\" lacks glyphs in " << face;
            }
        }
    }
}

TEST_F(LanguageTables, NumberedCaptionsAreFormatsWithOneInteger) {
    const LanguageKey& k = LanguageKey::obj();
    const std::vector<std::string> formats = {k.day_n,           k.level_n,      k.hard_level_n,
                                              k.host_video_wait, k.host_product, k.host_product_gold,
                                              k.host_rank_text};
    for (const std::string& key : formats)
        for (std::size_t c = 1; c < columns_.size(); ++c) {
            std::string format = texts_->GetData(columns_[c], key);
            std::vector<std::string> conversions = Conversions(format);
            ASSERT_EQ(conversions.size(), 1u) << key << "/" << columns_[c] << ": \"" << format << "\"";
            EXPECT_TRUE(conversions[0] == "d" || conversions[0] == "i")
                << key << "/" << columns_[c] << ": \"" << format << "\"";
            char shown[128];
            std::snprintf(shown, sizeof shown, format.c_str(), 7);
            EXPECT_NE(std::string(shown).find('7'), std::string::npos) << key << "/" << columns_[c];
        }
    // Texts that are not formats must not carry a stray conversion either.
    for (const std::string& key : LanguageKey::obj().All()) {
        if (std::find(formats.begin(), formats.end(), key) != formats.end()) continue;
        for (std::size_t c = 1; c < columns_.size(); ++c) {
            EXPECT_TRUE(Conversions(texts_->GetData(columns_[c], key)).empty()) << key << "/" << columns_[c];
        }
    }
}

TEST_F(LanguageTables, TranslationsAreNotEnglishCopies) {
    // Brand names and words shared with English are fine; a whole copied column is not.
    const std::string& english = columns_.at(3);
    for (std::size_t c = 1; c < columns_.size(); ++c) {
        if (columns_[c] == english) continue;
        int same = 0;
        for (const std::string& key : LanguageKey::obj().All()) {
            if (SameEverywhere(key)) continue;  // a language's own name, written as its speakers write it
            if (texts_->GetData(columns_[c], key) == texts_->GetData(english, key)) ++same;
        }
        // Up to five matching keys per language are tolerated. Keys with the same text in every
        // language were skipped above and do not use up that allowance.
        EXPECT_LT(same, 6) << columns_[c] << " repeats the English text of " << same << " keys";
    }
}

}  // namespace
