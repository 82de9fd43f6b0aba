// The catalogue read from "data/Config.json", the current position, and the
// progress kept per mode, pack and level.
#include "tests/data/DataFixture.h"

namespace {

// The fixture has already loaded one pack of 300 levels and stands at level 1 in normal mode.
// Tests that need other packs write a new config and call InitLevelData again, since writing the
// file alone changes nothing in memory. Progress lives in the store under keys built from mode,
// pack and level, so tests plant or check it there directly.
class LevelCatalogueTest : public DataFixture {};

TEST_F(LevelCatalogueTest, BothModesShareTheLevelCounts) {
    EXPECT_EQ(dm->GetMaxLevel(MODE_NORMAL, 1), 300);
    EXPECT_EQ(dm->GetMaxLevel(MODE_HARD, 1), 300);
    EXPECT_EQ(dm->GetMaxLevel(), 300);
}

TEST_F(LevelCatalogueTest, PacksOutsideTheListHoldNoLevels) {
    WriteConfig(R"({"name": "ignored", "levels_ct": [30, 40, 0]})");
    dm->InitLevelData();
    // Packs count from 1. Pack 3 exists with no levels and pack 4 does not exist, yet both give 0.
    // -1 stands for the current pack, here the first, hence 30; -2 has no such meaning.
    const std::pair<int, int> cases[] = {{1, 30}, {2, 40},  {3, 0},  {4, 0},
                                         {0, 0},  {-1, 30}, {-2, 0}, {1 << 30, 0}};
    for (const auto& [pack, levels] : cases) {
        EXPECT_EQ(dm->GetMaxLevel(MODE_NORMAL, pack), levels) << "pack " << pack;
        EXPECT_EQ(dm->GetMaxLevel(MODE_HARD, pack), levels) << "pack " << pack;
    }
    EXPECT_EQ(dm->GetMaxLevel(static_cast<eGameMode>(7), 1), 0) << "a mode the catalogue does not hold";
}

// One config file and the level counts it must give, pack by pack.
struct ConfigCase {
    const char* name;
    std::string text;  // nullptr-like: "<missing>" removes the file
    // Empty both for a valid empty list and for a file that is refused; the two look the same to
    // callers.
    std::vector<int> counts;
};

class ConfigFileTest : public LevelCatalogueTest, public testing::WithParamInterface<ConfigCase> {};

// Checks the expected packs and then one pack beyond them, which must be empty, so a list that
// came out too long fails as well.
TEST_P(ConfigFileTest, ReadsTheCountsOrNothing) {
    const ConfigCase& c = GetParam();
    if (c.text == "<missing>")
        RemoveConfig();
    else
        WriteConfig(c.text);
    // Replaces the 300 levels loaded by the fixture; without this call the checks would see the
    // old counts.
    dm->InitLevelData();

    for (eGameMode mode : {MODE_NORMAL, MODE_HARD}) {
        for (size_t p = 0; p < c.counts.size(); ++p)
            EXPECT_EQ(dm->GetMaxLevel(mode, static_cast<int>(p) + 1), c.counts[p]) << "pack " << p + 1;
        EXPECT_EQ(dm->GetMaxLevel(mode, static_cast<int>(c.counts.size()) + 1), 0);
    }
    if (c.counts.empty()) {
        // No level can be played, and nothing reads past the empty list.
        dm->SetCurLevel(1);
        EXPECT_FALSE(dm->GetNextLevel());
        // With no next level the move does nothing, so the position stays at 1.
        dm->SetNextLevel();
        EXPECT_EQ(dm->GetCurLevel(), 1);
        EXPECT_EQ(dm->GetUnlockLevelsTotal(), 0);
        EXPECT_EQ(dm->GetMaxLevel(MODE_CURRENT, -1), 0);
    }
}

// A refused file: the whole list is dropped, not just the faulty entry. [30, "40"] leaves no pack
// at all, not even the one of 30.
ConfigCase Bad(const char* name, std::string text) {
    return {name, std::move(text), {}};
}

// Builds a list of the given length to test the limit on packs: 3 gives {"levels_ct": [1,1,1]}.
std::string PacksOfOneLevel(int packs) {
    std::string list;
    for (int i = 0; i < packs; ++i) list += i ? ",1" : "1";
    return "{\"levels_ct\": [" + list + "]}";
}

// The limits are tested on both sides: 100 packs load and 101 do not, and a pack may hold 100000
// levels, while 2147483647 is refused although it fits an int. The garbage text passes its length
// because it starts with a zero byte, which would otherwise end the string at once. The 200000
// open brackets must be refused without exhausting the stack.
INSTANTIATE_TEST_SUITE_P(
    Files, ConfigFileTest,
    testing::Values(ConfigCase{"Plain", R"({"levels_ct": [300]})", {300}},
                    ConfigCase{"SeveralPacks", R"({"levels_ct": [12, 0, 40]})", {12, 0, 40}},
                    ConfigCase{"BytesAfterTheValueAreIgnored", R"({"levels_ct": [5]} trailing {"x")", {5}},
                    ConfigCase{"ByteOrderMark", "\xEF\xBB\xBF{\"levels_ct\": [7]}", {7}},
                    ConfigCase{"EmptyList", R"({"levels_ct": []})", {}}, Bad("Missing", "<missing>"),
                    Bad("Empty", ""), Bad("Blank", " \n\t"), Bad("Truncated", R"({"levels_ct": [30, 4)"),
                    Bad("TruncatedAfterList", R"({"levels_ct": [30])"), Bad("RootIsAnArray", "[300]"),
                    Bad("RootIsAString", R"("levels_ct")"), Bad("NoMember", R"({"levels": [300]})"),
                    Bad("MemberIsANumber", R"({"levels_ct": 300})"),
                    Bad("MemberIsAnObject", R"({"levels_ct": {"1": 300}})"),
                    Bad("StringInList", R"({"levels_ct": [30, "40"]})"),
                    Bad("FractionInList", R"({"levels_ct": [30, 4.5]})"),
                    Bad("NullInList", R"({"levels_ct": [30, null]})"),
                    Bad("NestedList", R"({"levels_ct": [[30]]})"), Bad("Negative", R"({"levels_ct": [-3]})"),
                    Bad("TooLarge", R"({"levels_ct": [3000000000]})"),
                    ConfigCase{"LargestPack", R"({"levels_ct": [100000]})", {100000}},
                    Bad("MoreLevelsThanAPackMayHold", R"({"levels_ct": [300, 2147483647]})"),
                    ConfigCase{"MostPacks", PacksOfOneLevel(100), std::vector<int>(100, 1)},
                    Bad("MorePacksThanAGameMayHave", PacksOfOneLevel(101)),
                    Bad("Garbage", std::string("\x00\xff\xfe garbage \x01", 14)),
                    Bad("DeepNesting", "{\"levels_ct\": " + std::string(200000, '['))),
    [](const testing::TestParamInfo<ConfigCase>& i) { return std::string(i.param.name); });

// The fixture's 300 levels must not outlive a failed load: the catalogue ends up empty instead of
// keeping old counts.
TEST_F(LevelCatalogueTest, ABadFileReplacesAnEarlierGoodOne) {
    WriteConfig("{");
    dm->InitLevelData();
    EXPECT_EQ(dm->GetMaxLevel(MODE_NORMAL, 1), 0);
}

// GetNextLevel and GetLastLevel only answer whether there is a level to move to; the Set calls
// move. "Last" means the one before. At either end, 300 or 1, the move leaves the position alone.
TEST_F(LevelCatalogueTest, MovingThroughThePack) {
    dm->SetCurLevel(299);
    EXPECT_TRUE(dm->GetNextLevel());
    dm->SetNextLevel();
    EXPECT_EQ(dm->GetCurLevel(), 300);
    EXPECT_FALSE(dm->GetNextLevel());
    dm->SetNextLevel();
    EXPECT_EQ(dm->GetCurLevel(), 300);

    dm->SetCurLevel(2);
    EXPECT_TRUE(dm->GetLastLevel());
    dm->SetLastLevel();
    EXPECT_EQ(dm->GetCurLevel(), 1);
    EXPECT_FALSE(dm->GetLastLevel());
    dm->SetLastLevel();
    EXPECT_EQ(dm->GetCurLevel(), 1);
}

TEST_F(LevelCatalogueTest, WinningOpensTheNextLevelOnlyWhenItIsFurther) {
    EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), 1);
    EXPECT_EQ(dm->GetUnlockLevel(MODE_HARD, 1), 1);
    EXPECT_EQ(dm->GetUnlockLevelsTotal(), 0);

    // Level 5 is the furthest one open, so winning it stores 6. Winning level 3 afterwards would
    // give 4, which is lower and therefore not written.
    store().setIntegerForKey("UnlockLevel_0_1", 5);
    dm->SetCurLevel(5);
    dm->UpdateUnlockLevel(1);
    EXPECT_EQ(store().getIntegerForKey("UnlockLevel_0_1", 0), 6);
    dm->SetCurLevel(3);
    dm->UpdateUnlockLevel(1);
    EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), 6);
    EXPECT_EQ(dm->GetUnlockLevel(MODE_HARD, 1), 1) << "each mode keeps its own progress";

    dm->SetCurLevel(300);
    dm->UpdateUnlockLevel(1);
    // The stored value is the next level to play, so cleared levels are the value minus 1. Only
    // 301 can say that all 300 are done.
    EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), 301) << "winning the last level stores count + 1";
}

TEST_F(LevelCatalogueTest, ClearedLevelsAreCountedOverModesAndPacks) {
    WriteConfig(R"({"levels_ct": [30, 40]})");
    dm->InitLevelData();
    store().setIntegerForKey("UnlockLevel_0_1", 6);  // 5 cleared
    store().setIntegerForKey("UnlockLevel_0_2", 4);  // 3
    store().setIntegerForKey("UnlockLevel_1_1", 3);  // 2
    // Its 8 cleared levels must stay out of the sum, which would otherwise be 18.
    store().setIntegerForKey("UnlockLevel_0_3", 9);  // a pack the catalogue does not hold
    // 5 + 3 + 2. The second pack in hard mode has no key, reads as level 1 and adds 0.
    EXPECT_EQ(dm->GetUnlockLevelsTotal(), 10);
}

TEST_F(LevelCatalogueTest, StarsAndLossesAreKeptPerModePackAndLevel) {
    dm->SetCurLevel(4);
    dm->SetLevelStars(3);
    // No best score is kept, although the key is called HighScore: the 1 overwrites the 3.
    dm->SetLevelStars(1);
    EXPECT_EQ(dm->GetLevelStars(MODE_NORMAL, 1, 4), 1) << "the last win replaces the earlier stars";
    EXPECT_EQ(store().getIntegerForKey("HighScore_0_1_4", 0), 1);

    dm->SetCurLevel(7);
    // Named arguments and the defaults of the next call reach the same key, so the losses add up
    // to 2.
    dm->UpdateLoseCt(1, MODE_NORMAL, 1, 7);
    dm->UpdateLoseCt(1);
    EXPECT_EQ(store().getIntegerForKey("LoseCt_0_1_7", 0), 2);
    EXPECT_EQ(dm->GetLoseCt(MODE_HARD, 1, 7), 0);
    dm->SetLoseCt(0);
    EXPECT_EQ(dm->GetLoseCt(MODE_NORMAL, 1, 7), 0);

    // Changing the mode keeps the level at 7, so the stars below go to HighScore_1_1_7 and normal
    // mode still reads 0.
    dm->SetGameMode(MODE_HARD);
    dm->SetLevelStars(2);
    EXPECT_EQ(store().getIntegerForKey("HighScore_1_1_7", 0), 2);
    EXPECT_EQ(dm->GetLevelStars(MODE_NORMAL, 1, 7), 0);
}

TEST_F(LevelCatalogueTest, CurrentStandsInForModePackAndLevel) {
    dm->SetGameMode(MODE_HARD);
    dm->SetCurLevel(12);
    store().setIntegerForKey("UnlockLevel_1_1", 13);
    store().setIntegerForKey("HighScore_1_1_12", 2);
    store().setIntegerForKey("LoseCt_1_1_12", 4);
    EXPECT_EQ(dm->GetUnlockLevel(MODE_CURRENT, -1), 13);
    EXPECT_EQ(dm->GetLevelStars(MODE_CURRENT, -1, -1), 2);
    EXPECT_EQ(dm->GetLoseCt(MODE_CURRENT, -1, -1), 4);
    EXPECT_EQ(dm->GetLoseCt(MODE_HARD, -1, 12), 4);

    dm->SetGameMode(MODE_CURRENT);  // not a mode: nothing changes
    EXPECT_EQ(dm->GetGameMode(), MODE_HARD);
}

TEST_F(LevelCatalogueTest, ProgressSurvivesARestart) {
    dm->SetCurLevel(9);
    dm->UpdateUnlockLevel(1);
    dm->SetLevelStars(3);
    dm->UpdateLoseCt(2);
    Restart();
    // Winning level 9 stored 10, which the total below counts as 9 cleared.
    EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), 10);
    EXPECT_EQ(dm->GetLevelStars(MODE_NORMAL, 1, 9), 3);
    EXPECT_EQ(dm->GetLoseCt(MODE_NORMAL, 1, 9), 2);
    EXPECT_EQ(dm->GetUnlockLevelsTotal(), 9);
}

TEST_F(LevelCatalogueTest, LevelFilesArePlainJson) {
    std::string path = "data/12.json";
    // A file that does not exist gives empty data, and the path variable passed in keeps its text.
    EXPECT_TRUE(dm->LoadTempLevelData(path).empty());
    EXPECT_EQ(path, "data/12.json");
    // The explicit length of 16 keeps the zero byte and the byte after it: 14 characters of JSON
    // plus 2. DecodeXXTea must hand all of them back unchanged.
    const std::string bytes("{\"nWidth\": 10}\0\xff", 16);
    EXPECT_EQ(dm->DecodeXXTea(bytes), bytes);
}

}  // namespace
