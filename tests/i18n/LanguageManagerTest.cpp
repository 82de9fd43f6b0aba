/*
 * Checks how a language setting and three CSV tables turn into texts, font names, font sizes and
 * flags. The fixture writes small tables to a temporary folder, loads them and then switches
 * languages through static calls on one shared manager. The language comes from an explicit choice
 * in the key-value store or, failing that, from the device tag. Restarts are imitated by closing
 * the store and loading the tables again, after which a test must select LANGUAGE_AUTO to have the
 * language worked out anew. The remaining tests cover pure rules that need no tables: tag mapping,
 * size parsing and font fitting.
 */
#include "i18n/LanguageManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/device/Device.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/i18n/TempAssets.h"

namespace {

// The position of a column decides which language it serves, so the order matters: the key comes
// first, then ten languages from simplified Chinese to German.
const char* const kHeader = "key,zh_CN,zh_TW,en,es,ru,ko,ja,fr,it,de\n";

// Small tables in the real header order; every cell names its language.
class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the store inside the temporary folder, so a language stored by one test is not
        // found by the next.
        pf::KeyValueStore::setDefaultDirectory(assets_.dir() + "/save");
        pf::Device::setLanguageTag("en");
        assets_.write("Language/Language.csv",
                      std::string(kHeader) +
                          "play,开始,開始,Play,Jugar,Играть,플레이,プレイ,Jouer,Gioca,Spielen\n"
                          "level,关卡,關卡,Level,Nivel,Уровень,레벨,ステージ,Niveau,Livello\n");
        // These rows stop early on purpose. The name row has an empty traditional Chinese cell,
        // and the size row has a cell holding only a carriage return and a last cell that ends in
        // one.
        assets_.write("Language/FontName.csv", std::string(kHeader) + "play,Droid.ttf,,DejaVu.ttf\n");
        assets_.write("Language/FontSize.csv", std::string(kHeader) + "play,40,\r,24\r\n");
        LanguageManager::obj().LoadTables();
    }
    void TearDown() override {
        // The store is closed while its folder still exists: assets_ is a member and is destroyed
        // only after TearDown has run.
        pf::KeyValueStore::getInstance().close();
        pf::Device::setLanguageTag("");
    }

    // The next start of the game: the store is read back from its file.
    void Restart() {
        // Does not select a language itself, so a test can change the device tag between the
        // restart and the LANGUAGE_AUTO call that reads it.
        pf::KeyValueStore::getInstance().close();
        LanguageManager::obj().LoadTables();
    }

    TempAssets assets_;
};

// Every language has a different text for the same key, so a column shifted by one place would be
// noticed for each of the ten.
TEST_F(LanguageManagerTest, EachLanguageReadsItsOwnColumn) {
    struct Case {
        eLanguageTypeEx language;
        const char* play;
    };
    const Case cases[] = {
        {LANGUAGE_CHINESE, "开始"},    {LANGUAGE_CHINESE_TRADITIONAL, "開始"},
        {LANGUAGE_ENGLISH, "Play"},    {LANGUAGE_SPANISH, "Jugar"},
        {LANGUAGE_RUSSIAN, "Играть"},  {LANGUAGE_KOREAN, "플레이"},
        {LANGUAGE_JAPANESE, "プレイ"}, {LANGUAGE_FRENCH, "Jouer"},
        {LANGUAGE_ITALIAN, "Gioca"},   {LANGUAGE_GERMAN, "Spielen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageManager::SetLanguage(c.language);
        EXPECT_EQ(LanguageManager::GetLanguage(), c.language);
        EXPECT_EQ(LanguageManager::GetStringByKey(LanguageKey::obj().play), c.play);
    }
}

TEST_F(LanguageManagerTest, MissingCellsKeysAndTablesNeverFallBack) {
    LanguageManager::SetLanguage(LANGUAGE_GERMAN);
    // The German "level" cell is missing; the English text must not stand in.
    EXPECT_EQ(LanguageManager::GetStringByKey("level"), "");
    EXPECT_EQ(LanguageManager::GetStringByKey("no_such_key"), "");
    // The font name table has no "level" row at all, unlike the text table, where the row exists
    // but is too short.
    EXPECT_EQ(LanguageManager::GetFontNameByKey("level"), "");

    std::error_code ignored;
    std::filesystem::remove_all(assets_.dir() + "/Language", ignored);
    // Loading again with the folder gone must also drop what was loaded before; otherwise the
    // English "Play" from SetUp would still be returned.
    LanguageManager::obj().LoadTables();
    LanguageManager::SetLanguage(LANGUAGE_ENGLISH);
    EXPECT_EQ(LanguageManager::GetStringByKey("play"), "");
    EXPECT_EQ(LanguageManager::GetFontNameByKey("play"), "");
    EXPECT_EQ(LanguageManager::GetFontSizeByKey("play"), "");
}

TEST_F(LanguageManagerTest, ShortHeaderLeavesLaterLanguagesWithoutText) {
    // The row has five cells under a header of four. "Jugar" stands where Spanish would be, but
    // without a header cell it belongs to no column and is not returned.
    assets_.write("Language/Language.csv", "key,zh_CN,zh_TW,en\nplay,开始,開始,Play,Jugar\n");
    LanguageManager::obj().LoadTables();
    const std::pair<eLanguageTypeEx, const char*> cases[] = {
        {LANGUAGE_CHINESE, "开始"}, {LANGUAGE_CHINESE_TRADITIONAL, "開始"},
        {LANGUAGE_ENGLISH, "Play"}, {LANGUAGE_SPANISH, ""},
        {LANGUAGE_RUSSIAN, ""},     {LANGUAGE_KOREAN, ""},
        {LANGUAGE_JAPANESE, ""},    {LANGUAGE_FRENCH, ""},
        {LANGUAGE_ITALIAN, ""},     {LANGUAGE_GERMAN, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        LanguageManager::SetLanguage(c.first);
        EXPECT_EQ(LanguageManager::GetStringByKey("play"), c.second);
    }
}

TEST_F(LanguageManagerTest, ColumnNamesComeFromTheTextTableHeader) {
    // Renamed columns in the text table; the other tables still use the old names.
    assets_.write("Language/Language.csv", "id,A,B,C,D,E,F,G,H,I,J,K\nplay,a,b,c,d,e,f,g,h,i,j,k\n");
    LanguageManager::obj().LoadTables();
    LanguageManager::SetLanguage(LANGUAGE_GERMAN);
    EXPECT_EQ(LanguageManager::GetStringByKey("play"), "j")
        << "the eleventh header cell is the last language";
    LanguageManager::SetLanguage(LANGUAGE_ENGLISH);
    EXPECT_EQ(LanguageManager::GetStringByKey("play"), "c");
    EXPECT_EQ(LanguageManager::GetFontNameByKey("play"), "") << "the font table has no column named C";
}

// The getters hand back cells unchanged, including carriage returns. Turning a cell into a usable
// size is left to FontSizeFromCell, tested below.
TEST_F(LanguageManagerTest, FontCellsComeBackRaw) {
    LanguageManager::SetLanguage(LANGUAGE_CHINESE);
    EXPECT_EQ(LanguageManager::GetFontNameByKey("play"), "Droid.ttf");
    EXPECT_EQ(LanguageManager::GetFontSizeByKey("play"), "40");
    LanguageManager::SetLanguage(LANGUAGE_CHINESE_TRADITIONAL);
    EXPECT_EQ(LanguageManager::GetFontNameByKey("play"), "");
    EXPECT_EQ(LanguageManager::GetFontSizeByKey("play"), "\r");
    LanguageManager::SetLanguage(LANGUAGE_ENGLISH);
    EXPECT_EQ(LanguageManager::GetFontSizeByKey("play"), "24\r");
}

// Goes through both steps, from tag to device language type and from that to the game's language.
// Regions make no difference except for Chinese, and a language without a column, such as "nl" or
// "uk", becomes English.
TEST(LanguageManagerRules, DeviceLanguageMapsToAGameLanguage) {
    struct Case {
        const char* tag;
        eLanguageTypeEx expected;
    };
    const Case cases[] = {
        {"zh-TW", LANGUAGE_CHINESE_TRADITIONAL},
        {"zh-HK", LANGUAGE_CHINESE_TRADITIONAL},
        {"zh-Hant", LANGUAGE_CHINESE_TRADITIONAL},
        {"zh-Hant-CN", LANGUAGE_CHINESE_TRADITIONAL},
        // Only those four exact tags mean the traditional script.
        {"zh-Hant-TW", LANGUAGE_CHINESE},
        {"zh-tw", LANGUAGE_CHINESE},
        {"zh-Hans", LANGUAGE_CHINESE},
        {"zh-CN", LANGUAGE_CHINESE},
        {"zh", LANGUAGE_CHINESE},
        {"fr-FR", LANGUAGE_FRENCH},
        {"fr-CA", LANGUAGE_FRENCH},
        {"it", LANGUAGE_ITALIAN},
        {"de-AT", LANGUAGE_GERMAN},
        {"es-MX", LANGUAGE_SPANISH},
        {"ru", LANGUAGE_RUSSIAN},
        {"ko-KR", LANGUAGE_KOREAN},
        {"ja-JP", LANGUAGE_JAPANESE},
        {"en-US", LANGUAGE_ENGLISH},
        {"nl", LANGUAGE_ENGLISH},
        {"pt", LANGUAGE_ENGLISH},
        {"pt-BR", LANGUAGE_ENGLISH},
        {"uk", LANGUAGE_ENGLISH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        pf::Device::setLanguageTag(c.tag);
        EXPECT_EQ(LanguageManager::GetTypeExByType(pf::Device::getLanguageType()), c.expected);
    }
    pf::Device::setLanguageTag("");
}

TEST_F(LanguageManagerTest, FirstStartFollowsTheDeviceWithoutStoringIt) {
    pf::Device::setLanguageTag("zh-TW");
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_CHINESE_TRADITIONAL);
    // Storing the detected language would turn it into a choice, and the later switch of the
    // device to Korean would then be ignored.
    EXPECT_FALSE(pf::KeyValueStore::getInstance().hasKey(LanguageManager::kKeyLanguage));

    // The device changes its language before the player ever chose one.
    Restart();
    pf::Device::setLanguageTag("ko-KR");
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_KOREAN);
}

TEST_F(LanguageManagerTest, AnExplicitChoiceIsStoredAndSurvivesRestarts) {
    pf::Device::setLanguageTag("zh-TW");
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    LanguageManager::SetLanguage(LANGUAGE_FRENCH);
    // The default of -1 tells a missing entry from a stored one. A default of 0 would look the
    // same as English.
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey(LanguageManager::kKeyLanguage, -1),
              LANGUAGE_FRENCH);

    Restart();
    // The device tag is still zh-TW, so French can only have come from the store.
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_FRENCH);
    EXPECT_EQ(LanguageManager::GetStringByKey("play"), "Jouer");

    // Choosing English (0) is a choice too, not "no choice".
    LanguageManager::SetLanguage(LANGUAGE_ENGLISH);
    Restart();
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_ENGLISH);
}

TEST_F(LanguageManagerTest, AStoredValueOfNoLanguageFollowsTheDeviceAndStays) {
    // 42 matches no language. It is treated as if nothing had been chosen, and it is left in the
    // store instead of being replaced by the detected Japanese.
    pf::KeyValueStore::getInstance().setIntegerForKey(LanguageManager::kKeyLanguage, 42);
    pf::Device::setLanguageTag("ja-JP");
    Restart();
    LanguageManager::SetLanguage(LANGUAGE_AUTO);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_JAPANESE);
    EXPECT_EQ(LanguageManager::GetStringByKey("play"), "プレイ");
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey(LanguageManager::kKeyLanguage, -1), 42);
}

TEST_F(LanguageManagerTest, FlagsFollowTheLanguage) {
    // The first member is a plain int so that the table can also hold 11 and -1, which must give
    // the same flag as English and not fail.
    const std::pair<int, const char*> cases[] = {
        {LANGUAGE_ENGLISH, "Language/Z_American.png"},
        {LANGUAGE_CHINESE, "Language/Z_China.png"},
        {LANGUAGE_CHINESE_TRADITIONAL, "Language/Z_Language.png"},  // no one country's flag
        {LANGUAGE_FRENCH, "Language/Z_France.png"},
        {LANGUAGE_ITALIAN, "Language/Z_Italy.png"},
        {LANGUAGE_GERMAN, "Language/Z_Germany.png"},
        {LANGUAGE_SPANISH, "Language/Z_Spain.png"},
        {LANGUAGE_RUSSIAN, "Language/Z_Russia.png"},
        {LANGUAGE_KOREAN, "Language/Z_korea.png"},
        {LANGUAGE_JAPANESE, "Language/Z_Japan.png"},
        {11, "Language/Z_American.png"},
        {-1, "Language/Z_American.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(LanguageManager::GetNationalFlag(static_cast<eLanguageTypeEx>(c.first)), c.second);
    }
    LanguageManager::SetLanguage(LANGUAGE_KOREAN);
    // LANGUAGE_AUTO stands for the language in use, so the flag follows the SetLanguage call just
    // before.
    EXPECT_EQ(LanguageManager::GetNationalFlag(LANGUAGE_AUTO), "Language/Z_korea.png");
}

// A cell is read as a leading number and cut to a whole one: "24.9" gives 24 and "36px" gives 36.
// When no positive size that fits an int comes out, the widget's own size is used, also truncated,
// so 30.7 gives 30.
TEST(LanguageManagerRules, FontSizeCellsGiveAnIntegerSize) {
    struct Case {
        const char* cell;
        float widgetSize;
        int expected;
    };
    const Case cases[] = {
        {"24", 30.f, 24},
        {"24\r", 30.f, 24},  // the last column of a CR LF table
        {"  24", 30.f, 24},
        {"24.9", 30.f, 24},
        {"36px", 30.f, 36},
        {"", 30.7f, 30},  // keep the widget's own size, truncated
        {"\r", 30.7f, 30},
        {"\n", 30.7f, 30},
        // No usable number: a font cannot be opened at size 0, so the widget keeps its size.
        {"\r\r", 28.f, 28},
        {"big", 28.f, 28},
        {"0", 28.f, 28},
        {"-12", 28.f, 28},
        {"nan", 28.f, 28},
        {"1e30", 28.f, 28},
    };
    for (const Case& c : cases) {
        // Converting to std::string prints the cell's characters with escapes, so cases that
        // differ only in a carriage return can be told apart in a failure.
        SCOPED_TRACE(testing::PrintToString(std::string(c.cell)));
        EXPECT_EQ(LanguageManager::FontSizeFromCell(c.cell, c.widgetSize), c.expected);
    }
}

// The new size is the old one times the smaller of (box width - 6) / text width and box height /
// text height. For the wide box that is min(494 / 100, 50 / 25) = 2, so 20 becomes 40; for the
// narrow one min(50 / 100, 2) = 0.5, so 20 becomes 10. A text of no height, or a box without
// usable width or height, leaves the size as it was.
TEST(LanguageManagerRules, FitFillsTheBoxLessSixUnitsOfWidth) {
    struct Case {
        const char* what;
        float size;
        pf::Size box;
        pf::Size text;
        float expected;
    };
    const Case cases[] = {
        {"a text sized to itself shrinks by 6 units",
         30.f,
         {106.f, 40.f},
         {106.f, 40.f},
         30.f * 100.f / 106.f},
        {"a wide box grows the font until the height is full", 20.f, {500.f, 50.f}, {100.f, 25.f}, 40.f},
        {"a narrow box shrinks the font to the width", 20.f, {56.f, 50.f}, {100.f, 25.f}, 10.f},
        {"width and height agree", 20.f, {206.f, 50.f}, {100.f, 25.f}, 40.f},
        {"an empty text keeps its size", 24.f, {200.f, 50.f}, {0.f, 0.f}, 24.f},
        {"a text of no height keeps its size", 24.f, {200.f, 50.f}, {10.f, 0.f}, 24.f},
        {"a box no wider than the margin keeps the size", 24.f, {6.f, 50.f}, {60.f, 25.f}, 24.f},
        {"a box of no height keeps the size", 24.f, {200.f, 0.f}, {60.f, 25.f}, 24.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares with a small tolerance, since quotients such as 100 / 106 have no exact float
        // value.
        EXPECT_FLOAT_EQ(LanguageManager::FitFontSize(c.size, c.box, c.text), c.expected);
    }
}

TEST(LanguageKeys, EveryKeyIsItsOwnNameOnce) {
    const LanguageKey& keys = LanguageKey::obj();
    const std::vector<std::string>& all = keys.All();
    // A set drops duplicates, so equal sizes prove that no key is listed twice.
    std::set<std::string> unique(all.begin(), all.end());
    EXPECT_EQ(unique.size(), all.size()) << "a key is listed twice";
    // Adding or removing a key means changing this count, and the checks of the first and last
    // entry also fix where the list begins and ends.
    EXPECT_EQ(all.size(), 95u);
    EXPECT_EQ(all.front(), "play");
    EXPECT_EQ(all.back(), "buy");
    EXPECT_EQ(keys.day_n, "day_n");
    EXPECT_EQ(keys.guide_buttom, "guide_buttom");
    EXPECT_EQ(keys.prop_infinite_life_mark, "prop_infinite_life_mark");
}

}  // namespace
