// A language table may hold cells of up to 4096 bytes and files of up to 8 MiB:
// a longer cell reads as empty with one line naming it, a larger file is not read.
#include <gtest/gtest.h>

#include <string>

#include "i18n/CsvParser.h"
#include "tests/i18n/TempAssets.h"

namespace {

TEST(CsvBounds, ACellLongerThanACellMayBeReadsAsEmpty) {
    struct Case {
        size_t bytes;
        bool kept;
    };
    for (const Case& c : {Case{4096, true}, Case{4097, false}, Case{2 << 20, false}}) {
        SCOPED_TRACE(c.bytes);
        TempAssets assets;
        const std::string cell(c.bytes, 'w');
        assets.write("t.csv", "key,en,de\nplay," + cell + ",Spielen\nhome,Home,Start\n");
        testing::internal::CaptureStderr();
        auto table = CsvParser::create("t.csv");
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(table->GetData("en", "play"), c.kept ? cell : "");
        EXPECT_EQ(table->GetData("de", "play"), "Spielen") << "the other cells of the row stay";
        EXPECT_EQ(table->GetData("en", "home"), "Home");
        if (c.kept) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find("t.csv: line 2, column 2 holds " + std::to_string(c.bytes) + " bytes"),
                      std::string::npos)
                << said;
        }
    }
}

TEST(CsvBounds, ATableLargerThanATableMayBeIsNotRead) {
    TempAssets assets;
    std::string big = "key,en\n";
    while (big.size() <= (8u << 20)) big += "k" + std::to_string(big.size()) + ",some text of a row\n";
    assets.write("big.csv", big);
    testing::internal::CaptureStderr();
    auto table = CsvParser::create("big.csv");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(table->GetIds().empty());
    EXPECT_NE(said.find("big.csv: the file holds"), std::string::npos) << said;
}

}  // namespace
