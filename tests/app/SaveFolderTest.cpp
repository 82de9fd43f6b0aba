// A save the player keeps in a folder the game cannot write (a read-only copy,
// a locked-down home), or whose log another user left behind (a run with sudo):
// the game shows the saved progress and plays on with it for the run, and the
// files stay exactly as they were.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

// The save's files in dir (the game may add its analytics beside them), by name.
std::map<std::string, std::string> SaveFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(pf::KeyValueStore::kFileName, 0) == 0) out[name] = Bytes(e.path());
    }
    return out;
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

// A save whose log or index (or the file itself) belongs to another user: that is
// no damage, so nothing is moved aside; what can be read is shown and one line says why.
TEST(SaveFolder, AFileOrLogThePlayerMayNotOpenIsKeptWhereItIs) {
    struct Case {
        const char* name;
        const char* suffix;  // which of the three files another user owns
        fs::perms mode;      // its permissions
        const char* gold;    // what the home screen shows
        const char* reason;  // what the line on stderr says
    };
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms readable = ownerOnly | fs::perms::group_read | fs::perms::others_read;
    const Case cases[] = {
        // The log holds the latest gold (777); without it the file's older 500 is all there is.
        {"UnreadableLog", "-wal", ownerOnly, "500", "its log brickfield.db-wal cannot be opened"},
        {"UnreadableIndex", "-shm", ownerOnly, "777", "its index brickfield.db-shm cannot be opened"},
        {"UnreadableFile", "", ownerOnly, "100", "the file brickfield.db cannot be opened"},
        {"ReadOnlyLog", "-wal", readable, "777", "progress is kept for this run only"},
        {"ReadOnlyIndex", "-shm", readable, "777", "progress is kept for this run only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string pattern = (fs::temp_directory_path() / "bf-foreign-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern;
        const fs::path file = dir / pf::KeyValueStore::kFileName;
        {
            pf::KeyValueStore store;
            ASSERT_TRUE(store.open(file.string()));
            store.setIntegerForKey("m_sKeyProp11", 500);
        }
        {
            // A run that still has its latest writes in the log, as a run killed or still going leaves it.
            const fs::path live = dir / "live";
            fs::create_directories(live);
            fs::copy_file(file, live / pf::KeyValueStore::kFileName);
            pf::KeyValueStore store;
            ASSERT_TRUE(store.open((live / pf::KeyValueStore::kFileName).string()));
            store.setIntegerForKey("m_sKeyProp11", 777);
            for (const char* suffix : {"", "-wal", "-shm"})
                fs::copy_file(live / (std::string(pf::KeyValueStore::kFileName) + suffix),
                              dir / (std::string(pf::KeyValueStore::kFileName) + suffix),
                              fs::copy_options::overwrite_existing);
            store.close();
            fs::remove_all(live);
        }
        ASSERT_TRUE(fs::exists(file.string() + "-wal"));
        // The player's folder and files; the one case's file is another user's (root's).
        fs::permissions(dir, fs::perms::all);
        for (const auto& e : fs::directory_iterator(dir))
            fs::permissions(e.path(), fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                         fs::perms::others_exec));
        fs::permissions(file.string() + c.suffix, c.mode);
        const std::map<std::string, std::string> before = SaveFiles(dir);

        const Case* run = &c;
        const int result = test::RunUnprivileged([&dir, run]() {
            test::DriverOptions options;
            options.saveDir = dir.string();
            testing::internal::CaptureStderr();
            auto driver = std::make_unique<test::Driver>(options);
            auto* gold = dynamic_cast<pf::BitmapText*>(driver->find("Top/BtnGold/Text"));
            const std::string shown = gold ? gold->getString() : "(none)";
            driver.reset();
            const std::string said = testing::internal::GetCapturedStderr();
            int bad = 0;
            auto expect = [&bad](bool ok, const std::string& what) {
                if (!ok) std::fprintf(stderr, "failed: %s\n", what.c_str()), ++bad;
            };
            expect(shown == run->gold, std::string("the home screen shows ") + run->gold + ", not " + shown);
            expect(said.find(run->reason) != std::string::npos, std::string("the line says: ") + run->reason);
            expect(said.find("moved it to") == std::string::npos, "nothing is moved aside");
            expect(std::count(said.begin(), said.end(), '\n') == 1, "one line");
            if (bad) std::fprintf(stderr, "%s", said.c_str());
            return bad;
        });
        const std::map<std::string, std::string> after = SaveFiles(dir);
        fs::remove_all(dir);
        if (result == test::kNoUnprivilegedUser) GTEST_SKIP() << "could not run as an unprivileged user";
        EXPECT_EQ(result, 0);
        for (const auto& [name, bytes] : before) {
            // A reader keeps its marks in the index; the file and its log hold the progress.
            if (name == std::string(pf::KeyValueStore::kFileName) + "-shm") continue;
            auto now = after.find(name);
            EXPECT_TRUE(now != after.end() && now->second == bytes) << name << " is as it was";
        }
        EXPECT_EQ(after.size(), before.size()) << "no file is added or moved";
    }
}

}  // namespace
