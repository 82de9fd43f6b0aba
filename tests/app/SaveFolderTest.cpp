// A save the player keeps in a folder the game cannot write (a read-only copy,
// a locked-down home): the game shows the saved progress and plays on with it
// for the run, and the file stays exactly as it was.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/DataManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/BitmapText.h"
#include "tests/support/Driver.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Read in binary, so the comparison at the end covers each byte of the file.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SaveFolder, AReadOnlyFolderStillShowsTheSavedProgress) {
    std::string pattern = (fs::temp_directory_path() / "bf-readonly-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / pf::KeyValueStore::kFileName;
    {
        // The block ends the store's life before the file's bytes are taken for comparison.
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(file.string()));
        store.setIntegerForKey("m_sKeyProp11", 777);
        store.setIntegerForKey("UnlockLevel_0_1", 12);
        store.setIntegerForKey("start_ct", 4);
    }
    const std::string saved = Bytes(file);
    // Reading and entering stay allowed; writing is denied to all, the owner included.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // Root may write whatever the mode bits say, so the game has to run without its privileges.
    // The callback returns its count of failed checks, which the test expects to be 0.
    const int result = test::RunUnprivileged([&dir]() {
        test::DriverOptions options;
        options.saveDir = dir.string();
        // Only the start is captured, since the message is due there; the text is printed again
        // below if a check fails.
        testing::internal::CaptureStderr();
        test::Driver driver(options);
        const std::string said = testing::internal::GetCapturedStderr();
        auto* gold = dynamic_cast<pf::BitmapText*>(driver.find("Top/BtnGold/Text"));
        int bad = 0;
        auto expect = [&bad](bool ok, const char* what) {
            if (!ok) std::fprintf(stderr, "failed: %s\n", what), ++bad;
        };
        expect(driver.started(), "the game starts");
        expect(gold && gold->getString() == "777", "the home screen shows the saved gold");
        expect(said.find("progress is kept for this run only") != std::string::npos, "one line says why");
        DataManager* dm = DataManager::GetInstance();
        expect(dm->GetUnlockLevel(MODE_NORMAL, 1) == 12, "the unlocked levels are read");
        expect(dm->GetStartCt() == 5, "this start counts on from the saved one");
        // The player plays on: what changes holds for the run.
        dm->UpdatePropCt(ITEM_GOLD, -100);
        // 777 saved less 100 spent; the comparison of the bytes afterwards shows that none of it
        // reached the file.
        expect(dm->GetPropCt(ITEM_GOLD) == 677, "spending works for the run");
        if (bad) std::fprintf(stderr, "%s", said.c_str());
        return bad;
    });
    // Write access must return before remove_all can delete the file, and the bytes are read in
    // between. The skip comes after, so a skipped run leaves no folder behind either.
    fs::permissions(dir, fs::perms::owner_all);
    const std::string after = Bytes(file);
    fs::remove_all(dir);
    if (result == test::kNoUnprivilegedUser) GTEST_SKIP() << "could not run as an unprivileged user";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(after, saved) << "the save file is untouched";
}

}  // namespace
