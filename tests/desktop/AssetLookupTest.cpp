// Where the desktop game looks for its assets: --assets wins, then the folder
// its install put beside the binary, then the install prefix it was built for.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "desktop/AssetLookup.h"
#include "tests/support/ZipWriter.h"

namespace fs = std::filesystem;

namespace {

class AssetLookupTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, which is why it gets the string's own writable
        // buffer; the finished name is then read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "bf-lookup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    // A game folder: the file the lookup asks for.
    std::string Game(const fs::path& at) const {
        fs::create_directories(dir_ / at / "data");
        std::ofstream(dir_ / at / "data/Config.json") << "{}";
        return (dir_ / at).string();
    }
    std::string Zip(const char* name, const std::vector<test::ZipEntry>& entries) const {
        // The stream is a temporary and closes at the end of this statement, so the zip is
        // complete on disk before its path is returned.
        std::ofstream(dir_ / name, std::ios::binary) << test::MakeZip(entries);
        return (dir_ / name).string();
    }
    fs::path dir_;
};

TEST_F(AssetLookupTest, AnInstalledTreeFindsItsAssetsWhereverItIsMoved) {
    // The binary's folder as installed (prefix/games), with the assets at their place from it.
    const fs::path bin = dir_ / "moved/prefix/games";
    fs::create_directories(bin);
    const std::string beside = Game(fs::path("moved/prefix/games") / BF_DATA_FROM_BINARY);
    std::string error;
    // The expected path is joined from pieces, while the lookup returns a resolved one, so it is
    // normalised before the two are compared as text.
    EXPECT_EQ(FindAssetRoot(bin.string(), "", error), fs::weakly_canonical(beside).string()) << error;
    // The one beside the binary comes before the install prefix's.
    EXPECT_EQ(AssetRootCandidates(bin.string(), "").front(), fs::weakly_canonical(beside).string());
    EXPECT_EQ(AssetRootCandidates(bin.string(), "").size(), 2u);
}

TEST_F(AssetLookupTest, AssetsGivenWinAndMustHoldTheGame) {
    const fs::path bin = dir_ / "games";
    fs::create_directories(bin);
    // A complete game stands at the installed place, so a lookup that fell back from a wrong
    // --assets would find it and fail the cases marked false.
    Game(fs::path("games") / BF_DATA_FROM_BINARY);
    const std::string mine = Game("mine");
    struct Case {
        const char* name;
        std::string given;
        bool found;
    };
    // The folders and zips are written while this table is built, before the first lookup. A path
    // may go on inside a zip, as base.apk does with /assets; without that suffix the same layout,
    // in down.zip, is refused.
    const Case cases[] = {
        {"AFolder", mine, true},
        {"AZip", Zip("game.zip", {{"data/Config.json", "{}"}}), true},
        {"AFolderInAZip", Zip("base.apk", {{"assets/data/Config.json", "{}"}}) + "/assets", true},
        {"AZipOfSomethingElse", Zip("other.zip", {{"readme.txt", "hi"}}), false},
        {"AZipWithTheGameOneFolderDown", Zip("down.zip", {{"assets/data/Config.json", "{}"}}), false},
        {"AFolderOfSomethingElse", (dir_ / "games").string(), false},
        {"NothingThere", (dir_ / "gone").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A given path replaces both default candidates and is kept exactly as written, even where
        // nothing exists.
        EXPECT_EQ(AssetRootCandidates(bin.string(), c.given), std::vector<std::string>{c.given});
        std::string error;
        // Only one stderr capture can be open at a time, so it is ended right after the lookup,
        // before the next case starts another. The captured text is dropped.
        testing::internal::CaptureStderr();
        const std::string root = FindAssetRoot(bin.string(), c.given, error);
        testing::internal::GetCapturedStderr();
        if (c.found) {
            EXPECT_EQ(root, c.given);
        } else {
            EXPECT_EQ(root, "") << "the installed folder must not stand in for a wrong --assets";
            EXPECT_EQ(error, c.given +
                                 " holds no game (it has no data/Config.json); --assets wants the game's "
                                 "asset folder or a zip of it.");
        }
    }
}

TEST_F(AssetLookupTest, NoAssetsAnywhereSaysWhereItLooked) {
    const fs::path bin = dir_ / "lonely/games";
    fs::create_directories(bin);
    const std::vector<std::string> looked = AssetRootCandidates(bin.string(), "");
    // The last candidate is the install prefix, which lies outside the temporary folder. On a
    // machine with the game installed there the lookup would rightly succeed, so the test has
    // nothing to check.
    if (HoldsTheGame(looked.back())) GTEST_SKIP() << "the game is installed at " << looked.back();
    std::string error;
    EXPECT_EQ(FindAssetRoot(bin.string(), "", error), "");
    // Just the first place and fixed pieces of the wording are compared, since the install prefix
    // differs between builds.
    EXPECT_NE(error.find("are not where they were installed (" + looked.front()), std::string::npos) << error;
    EXPECT_NE(error.find("--assets names their folder"), std::string::npos) << error;
}

}  // namespace
