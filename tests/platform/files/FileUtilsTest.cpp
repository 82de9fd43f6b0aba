/*
 * Checks lookup, reading and writing of files through the one FileUtils instance, against real
 * folders in a temporary place. The fixture adds two roots, first assets and then generated, so a
 * name in both must come from the first. Tests write files from outside with writeFile, which
 * FileUtils does not notice: a name already found stays remembered until purgeCache, a changed
 * search or a write through FileUtils. The fixture resets the instance before and after each test
 * because the process shares it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/files/FileUtils.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Two asset roots, like the desktop build's source assets and build-generated fonts.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bf-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        rootA_ = dir_ / "assets";
        rootB_ = dir_ / "generated";
        fs::create_directories(rootA_);
        fs::create_directories(rootB_);
        files().reset();
        files().addAssetRoot(rootA_.string());
        files().addAssetRoot(rootB_.string());
    }
    void TearDown() override {
        files().reset();
        fs::remove_all(dir_);
    }
    static pf::FileUtils& files() { return pf::FileUtils::getInstance(); }

    fs::path dir_, rootA_, rootB_;
};

TEST_F(FileUtilsTest, FindsNamesUnderEveryRootInOrder) {
    writeFile(rootB_ / "Font/DejaVuSans.ttf", "font");
    writeFile(rootA_ / "data/Config.json", "first");
    writeFile(rootB_ / "data/Config.json", "second");

    EXPECT_EQ(files().fullPathForFilename("Font/DejaVuSans.ttf"), (rootB_ / "Font/DejaVuSans.ttf").string());
    EXPECT_EQ(files().getStringFromFile("data/Config.json"), "first");
}

TEST_F(FileUtilsTest, SearchPathsAreAppendedAfterTheEmptyOne) {
    files().addSearchPath("res");
    files().addSearchPath("img");
    files().addSearchPath("res");  // a second add does not move it
    // The empty path is there without being added and stays in front, so plain names are tried
    // first.
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"", "res", "img"}));

    writeFile(rootA_ / "img/Hand.png", "img");
    writeFile(rootA_ / "res/Hand.png", "res");
    EXPECT_EQ(files().getStringFromFile("Hand.png"), "res");

    // The empty search path is tried under every root before "res" is tried at all.
    writeFile(rootB_ / "Hand.png", "root");
    files().purgeCache();  // a hit is remembered: a file written beside it from outside needs a purge
    // Names are tried path by path, and within a path root by root: assets/Hand.png,
    // generated/Hand.png, then assets/res/Hand.png.
    EXPECT_EQ(files().getStringFromFile("Hand.png"), "root");
}

TEST_F(FileUtilsTest, HitsAreRememberedAndMissesAreNot) {
    files().addSearchPath("res");
    EXPECT_EQ(files().fullPathForFilename("late.png"), "");
    writeFile(rootB_ / "res/late.png", "b");
    EXPECT_EQ(files().getStringFromFile("late.png"), "b") << "a miss must not be remembered";
    // A file that would now come first is not seen until the search changes...
    writeFile(rootA_ / "late.png", "a");
    EXPECT_EQ(files().getStringFromFile("late.png"), "b");
    // No img folder exists; adding the path is enough to drop what was remembered.
    files().addSearchPath("img");
    EXPECT_EQ(files().getStringFromFile("late.png"), "a");
    // ...and a remembered file that is gone is looked up again.
    fs::remove(rootA_ / "late.png");
    EXPECT_EQ(files().getStringFromFile("late.png"), "b");
    // Writing through FileUtils forgets what it remembered.
    ASSERT_TRUE(files().writeStringToFile("again", (rootA_ / "late.png").string()));
    // The remembered answer was generated/res/late.png, so reading "again" shows that the write
    // dropped it.
    EXPECT_EQ(files().getStringFromFile("late.png"), "again");
}

TEST_F(FileUtilsTest, AbsoluteNamesAndSearchPathsAreTakenAsTheyAre) {
    fs::path outside = dir_ / "elsewhere/level.json";
    writeFile(outside, "{}");
    EXPECT_EQ(files().fullPathForFilename(outside.string()), outside.string());
    EXPECT_EQ(files().getStringFromFile(outside.string()), "{}");

    // An absolute search path is used alone, not joined to a root.
    files().addSearchPath((dir_ / "elsewhere").string());
    EXPECT_EQ(files().getStringFromFile("level.json"), "{}");
}

TEST_F(FileUtilsTest, MissingFilesReadAsEmpty) {
    fs::create_directories(rootA_ / "data/Config.json");  // a folder is not a file
    for (const char* name : {"data/Config.json", "nothing.txt", "", "/no/such/file"}) {
        EXPECT_FALSE(files().isFileExist(name)) << name;
        EXPECT_EQ(files().getStringFromFile(name), "") << name;
        EXPECT_TRUE(files().getDataFromFile(name).empty()) << name;
    }
    EXPECT_EQ(files().fullPathForFilename("nothing.txt"), "");
}

TEST_F(FileUtilsTest, ReadsEveryByte) {
    // 102401 bytes, one more than a multiple of 1024, so reading in blocks ends on a partial one.
    // The pattern repeats after 251 bytes, out of step with such blocks: byte 1024 is 140 where
    // byte 0 is 0, so a lost or doubled block would show.
    std::string large(100 * 1024 + 1, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 251);
    // Holds a NUL, a byte over 127 and a CR LF pair, which text handling would cut or change; then
    // comes an empty file.
    for (const std::string& bytes : {std::string("a\0b\xff\r\n", 6), std::string(), large}) {
        writeFile(rootA_ / "bin.dat", bytes);
        files().purgeCache();
        EXPECT_EQ(files().getStringFromFile("bin.dat"), bytes) << bytes.size() << " bytes";
        EXPECT_EQ(files().getStringFromFile((rootA_ / "bin.dat").string()), bytes) << "by its full path";
        std::vector<uint8_t> data = files().getDataFromFile("bin.dat");
        EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    }
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWhole) {
    fs::path out = dir_ / "out.txt";
    ASSERT_TRUE(files().writeStringToFile("a much longer first text", out.string()));
    // Shorter than the first text, so any bytes left over would show.
    ASSERT_TRUE(files().writeStringToFile("short", out.string()));
    EXPECT_EQ(files().getStringFromFile(out.string()), "short");
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));

    // A missing parent folder is a failure; it is not created.
    EXPECT_FALSE(files().writeStringToFile("x", (dir_ / "no/such/dir/out.txt").string()));
    EXPECT_FALSE(files().writeStringToFile("x", ""));
}

TEST_F(FileUtilsTest, ResetForgetsRootsAndSearchPaths) {
    writeFile(rootA_ / "res/x.txt", "x");
    files().addSearchPath("res");
    ASSERT_TRUE(files().isFileExist("x.txt"));
    files().reset();
    // x.txt is still on disk and was found a moment ago, so both the roots and the remembered hit
    // must be gone. The search paths go back to the one empty path, not to an empty list.
    EXPECT_TRUE(files().getAssetRoots().empty());
    EXPECT_EQ(files().getSearchPaths(), std::vector<std::string>{""});
    EXPECT_FALSE(files().isFileExist("x.txt"));
}

}  // namespace
