/*
 * Feeds small CSV files to the parser and checks what it answers for a column name and a row id. A
 * case writes its bytes through TempAssets, creates a table from the relative file name, then
 * compares one cell or the list of header cells with a literal. The cases pin down a plain format:
 * commas and line feeds split, while quotes, blanks and carriage returns stay in the cell as
 * bytes. A file that cannot be read still yields a usable table, whose header list is empty and
 * whose lookups answer "".
 */
#include "i18n/CsvParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/i18n/TempAssets.h"

namespace {

// An expected "" covers both an empty cell and an absent one, since GetData answers the same for
// the two.
struct LookupCase {
    const char* what;
    std::string file;
    const char* column;
    const char* id;
    const char* expected;
};

// std::string keeps the embedded NUL and the raw bytes of the fixtures.
using namespace std::string_literals;

// A record without a cell in the wanted column does not end the search: with "k,x," before
// "k,p,q", column B is answered by the second record, "q". Where both records have the cell, the
// earlier one wins.
const LookupCase kLookups[] = {
    {"short record fills the first column", "id,A,B\nk,x\n", "A", "k", "x"},
    {"short record leaves the later column empty", "id,A,B\nk,x\n", "B", "k", ""},
    {"id column answers the id itself", "id,A,B\nk,x\n", "id", "k", "k"},
    {"cells beyond the header are dropped", "id,A,B\nk,x,y,z\n", "B", "k", "y"},
    {"empty middle cell is an empty text", "id,A,B\nk,,y\n", "A", "k", ""},
    {"cell after an empty middle cell", "id,A,B\nk,,y\n", "B", "k", "y"},
    // Were the trailing empty cell stored, the first record would answer "" here.
    {"trailing comma adds no empty cell", "id,A,B\nk,x,\nk,p,q\n", "B", "k", "q"},
    {"quotes are plain bytes (left half)", "id,A,B\nk,\"a,b\",c\n", "A", "k", "\"a"},
    {"quotes are plain bytes (right half)", "id,A,B\nk,\"a,b\",c\n", "B", "k", "b\""},
    {"CR LF: bare last name is no column", "id,A,B\r\nk,x,y\r\n", "B", "k", ""},
    {"CR LF: last column keeps the CR", "id,A,B\r\nk,x,y\r\n", "B\r", "k", "y\r"},
    {"CR LF: middle cells are clean", "id,A,B\r\nk,x,y\r\n", "A", "k", "x"},
    {"first of two equal ids wins", "id,A\nk,first\nk,second\n", "A", "k", "first"},
    {"leftmost of two equal columns wins", "id,A,A\nk,left,right\n", "A", "k", "left"},
    {"column names are case-sensitive", "id,A\nk,x\n", "a", "k", ""},
    {"ids are case-sensitive", "id,A\nk,x\n", "A", "K", ""},
    {"a blank line between records adds nothing", "id,A\nk,x\n\nm,y\n", "A", "m", "y"},
    {"a file without a final line feed", "id,A\nk,x", "A", "k", "x"},
    {"unknown row", "id,A\nk,x\n", "A", "nope", ""},
    {"blanks are not trimmed", "id, A\nk, x\n", " A", "k", " x"},
    {"the text ends at the first NUL", "id,A\nk,x\nm,y\0\nn,z\n"s, "A", "n", ""},
    {"records before the NUL are read", "id,A\nk,x\nm,y\0\nn,z\n"s, "A", "m", "y"},
    {"UTF-8 cells come back byte for byte", "id,zh\nplay,开始游戏\n", "zh", "play", "开始游戏"},
    {"header only", "id,A\n", "A", "id", ""},
    {"empty file", "", "id", "", ""},
};

TEST(CsvParser, LooksUpCellsByColumnAndId) {
    for (const LookupCase& c : kLookups) {
        SCOPED_TRACE(c.what);
        TempAssets assets;
        assets.write("t.csv", c.file);
        std::shared_ptr<CsvParser> table = CsvParser::create("t.csv");
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetData(c.column, c.id), c.expected);
    }
}

TEST(CsvParser, ListsTheHeaderCellsInOrder) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> ids;
    };
    // A name's place in this list matters as much as its text, because LanguageManager picks its
    // columns by position. Empty and repeated names must therefore keep their slot.
    const Case cases[] = {
        {"plain", "id,A,B\nk,x\n", {"id", "A", "B"}},
        {"duplicates stay separate", "id,A,A\n", {"id", "A", "A"}},
        {"CR LF keeps the CR on the last name", "id,A,B\r\nk,x,y\r\n", {"id", "A", "B\r"}},
        {"empty header cell", "id,,B\n", {"id", "", "B"}},
        {"header without line feed", "id,A", {"id", "A"}},
        {"empty file", "", {}},
        {"file starting with a NUL", "\0id,A\n"s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempAssets assets;
        assets.write("t.csv", c.file);
        EXPECT_EQ(CsvParser::create("t.csv")->GetIds(), c.ids);
    }
}

TEST(CsvParser, MissingOrGarbageFilesGiveAnEmptyTable) {
    TempAssets assets;
    std::shared_ptr<CsvParser> missing = CsvParser::create("Language/none.csv");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->GetIds().empty());
    // The empty strings must not match by accident in a table that has neither header nor records.
    EXPECT_EQ(missing->GetData("id", ""), "");
    EXPECT_EQ(missing->GetData("", ""), "");

    EXPECT_TRUE(CsvParser::create(nullptr)->GetIds().empty());

    // A folder where the table should be is as good as missing.
    assets.write("dir.csv/inner", "x");
    EXPECT_TRUE(CsvParser::create("dir.csv")->GetIds().empty());

    // Random bytes are still only bytes: no crash, lookups answer what they split to.
    std::string garbage;
    // The remainder is 0 to 254, so the added 1 keeps the bytes within 1 to 255. No NUL appears,
    // which would end the text early and leave most of the garbage unparsed.
    for (int i = 1; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 255 + 1);
    assets.write("garbage.csv", garbage);
    std::shared_ptr<CsvParser> table = CsvParser::create("garbage.csv");
    EXPECT_EQ(table->GetData("no such column", "no such id"), "");
}

TEST(CsvParser, TwoPhaseInitialisationReadsTheFile) {
    TempAssets assets;
    assets.write("t.csv", "id,A\nk,x\n");
    CsvParser table;
    EXPECT_TRUE(table.init("t.csv"));
    EXPECT_EQ(table.GetData("A", "k"), "x");

    CsvParser missing;
    // init answers true for an absent file as well, so its result does not tell whether anything
    // was read; the empty header list does.
    EXPECT_TRUE(missing.init("absent.csv"));
    EXPECT_TRUE(missing.GetIds().empty());
}

}  // namespace
