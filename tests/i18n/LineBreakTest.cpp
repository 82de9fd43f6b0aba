// Line breaking on the shipped texts: each language's longest captions wrapped at
// every width from their longest word to one line never start a line with a closing
// mark or a small kana, never end one with an opening mark, never leave French
// punctuation alone on a line, and break words only at spaces and dashes.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "i18n/CsvParser.h"
#include "platform/files/FileUtils.h"
#include "platform/render/Fonts.h"
#include "platform/render/LineBreaks.h"

namespace {

// Marks a line may not start with (closing marks, small kana, the prolonged sound mark,
// French punctuation and the no-break spaces before it) or end with (opening marks).
const char* const kNoLineStart[] = {"。", "、", "，", "．", "！", "？", "」",     "』",    "）",
                                    "：", "；", "ー", "・", "ッ", "ャ", "ュ",     "ョ",    "っ",
                                    "ゃ", "ゅ", "ょ", "ァ", "ィ", "ゥ", "ェ",     "ォ",    "!",
                                    "?",  ":",  ";",  ",",  ".",  ")",  "\u00a0", "\u202f"};
const char* const kNoLineEnd[] = {"「", "『", "（", "¿", "¡", "(", "\u00a0", "\u202f"};

bool StartsWith(const std::string& s, const std::string& p) {
    return s.compare(0, p.size(), p) == 0;
}
bool EndsWith(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}
std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
std::string WithoutSpaces(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

class LineBreak : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override {
        pf::FileUtils& files = pf::FileUtils::getInstance();
        files.reset();
        files.addAssetRoot(BF_ASSET_DIR);
        files.addAssetRoot(BF_BUILD_ASSET_DIR);
        texts_ = CsvParser::create("Language/Language.csv");
        fonts_ = CsvParser::create("Language/FontName.csv");
    }
    void TearDown() override {
        pf::Fonts::getInstance().clear();
        pf::FileUtils::getInstance().reset();
    }
    std::shared_ptr<CsvParser> texts_, fonts_;
};

TEST_F(LineBreak, EachLanguagesLongestCaptionsBreakWhereItsReadersExpect) {
    struct Case {
        const char* column;
        bool spaced;  // words are separated by spaces, so a line ends at one (or a dash)
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"ja",
         false,
         {"rate_mark", "no_video", "guide_top", "guide_buttom", "prop_protect_mark", "relive_title"}},
        {"zh_CN", false, {"rate_mark", "no_video", "guide_top", "prop_protect_mark", "exit_game"}},
        {"zh_TW", false, {"rate_mark", "no_video", "guide_buttom", "prop_protect_mark"}},
        {"ko", true, {"no_video", "rate_mark", "guide_top", "select_prop"}},
        {"fr", true, {"rate_mark", "exit_game", "guide_top", "relive_title", "shake_off", "no_video"}},
        {"es", true, {"rate_mark", "guide_buttom", "exit_game", "shake_off"}},
        {"de", true, {"guide_top", "no_video", "select_prop", "rate_mark"}},
        {"it", true, {"no_video", "guide_buttom", "rate_mark"}},
        {"ru", true, {"guide_top", "guide_buttom", "no_video", "rate_mark"}},
        {"en", true, {"guide_buttom", "rate_mark", "no_video"}},
    };
    constexpr float kSize = 24.f;
    for (const Case& c : cases) {
        for (const char* key : c.keys) {
            const std::string text = texts_->GetData(c.column, key);
            const std::string font = "Font/" + fonts_->GetData(c.column, key);
            SCOPED_TRACE(std::string(c.column) + " " + key + ": " + text);
            ASSERT_FALSE(text.empty());
            // From the widest piece no rule lets the wrap cut to the whole text on one line.
            float narrowest = 40.f;
            const std::vector<bool> starts = pf::lineStarts(text);
            for (size_t from = 0, i = 1; i <= text.size(); ++i)
                if (i == text.size() || starts[i]) {
                    narrowest = std::max(
                        narrowest, pf::measureText(font, kSize, Trimmed(text.substr(from, i - from))).width);
                    from = i;
                }
            const float widest = pf::measureText(font, kSize, text).width;
            for (float width = narrowest + 1.f; width < widest + 8.f; width += 9.f) {
                const std::vector<std::string> lines = pf::wrappedLines(font, kSize, text, width);
                ASSERT_FALSE(lines.empty());
                std::string joined;
                size_t at = 0;  // where the line begins in text
                for (size_t n = 0; n < lines.size(); ++n) {
                    const std::string& line = lines[n];
                    SCOPED_TRACE("width " + std::to_string(width) + ", line " + std::to_string(n) + ": \"" +
                                 line + "\"");
                    joined += line;
                    EXPECT_LE(pf::measureText(font, kSize, line).width, width + 1.f) << "wider than its box";
                    for (const char* mark : kNoLineStart) {
                        if (n > 0) {
                            EXPECT_FALSE(StartsWith(line, mark)) << "a line starts with " << mark;
                        }
                    }
                    for (const char* mark : kNoLineEnd) {
                        if (n + 1 < lines.size()) {
                            EXPECT_FALSE(EndsWith(Trimmed(line), mark)) << "a line ends with " << mark;
                        }
                    }
                    at = text.find(line, at);
                    ASSERT_NE(at, std::string::npos) << "a line that is no part of the text";
                    at += line.size();
                    if (c.spaced && n + 1 < lines.size()) {
                        const bool atSpace = at < text.size() && text[at] == ' ';
                        EXPECT_TRUE(atSpace || EndsWith(line, "-") || EndsWith(line, "—"))
                            << "a word cut at the end of the line";
                    }
                }
                EXPECT_EQ(WithoutSpaces(joined), WithoutSpaces(text)) << "every character is drawn once";
            }
        }
    }
}

TEST(LineStarts, FollowTheUnicodeRulesMadeStrict) {
    struct Case {
        const char* text;
        const char* marked;  // the text with "|" where a line may start
    };
    const Case cases[] = {
        {"Le jeu te plaît\u202f?", "Le |jeu |te |plaît\u202f?"},
        {"Son\u00a0: activé", "Son\u00a0: |activé"},
        {"ライフがなくなりました！", "ラ|イ|フ|が|な|く|な|り|ま|し|た！"},
        {"ショップ", "ショッ|プ"},  // no line starts with the small ョ or ッ
        {"「はい」、ステージ", "「は|い」、|ス|テー|ジ"},
        {"Donne-nous", "Donne-|nous"},
        {"+3小球", "+3|小|球"},
        {"a\nb", "a\n|b"},
        {"동영상을 보고 받으세요", "동영상을 |보고 |받으세요"},  // Korean keeps its words whole
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const std::vector<bool> starts = pf::lineStarts(text);
        ASSERT_EQ(starts.size(), text.size());
        std::string marked;
        for (size_t i = 0; i < text.size(); ++i) marked += std::string(starts[i] ? "|" : "") + text[i];
        EXPECT_EQ(marked, c.marked) << c.text;
    }
}

// A layout, table or host text may be any bytes; broken UTF-8 once aborted the game here.
TEST(LineStarts, BrokenUtf8BreaksAsIfEachBadByteWereOne) {
    const std::string texts[] = {
        "a\xef\xff\xff",  "Break every brick!\xff\xff\xef\xff\xffMing", "\xef\xbc", "ab\xf0", "\xc3 b",
        "\xed\xa0\x80 x",
    };
    for (const std::string& text : texts) {
        const std::vector<bool> starts = pf::lineStarts(text);
        ASSERT_EQ(starts.size(), text.size());
        EXPECT_FALSE(starts[0]) << "no line starts before the text";
    }
    const std::vector<bool> starts = pf::lineStarts("go \xff\xff now");
    EXPECT_TRUE(starts[6]) << "a word after broken bytes still starts a line";
}

}  // namespace
