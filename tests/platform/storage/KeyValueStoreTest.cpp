/*
 * Runs the key-value store on real files and checks what a reader gets after a close, a reopen, a
 * killed writer, damage to the file or a location that cannot be written. The fixture makes a
 * temporary folder and a database path inside it, and the tests open, write, drop and reopen
 * stores on that path. Damaged files come from a table of makers that feeds one parameterised
 * test. The store's messages are read by capturing stderr around an open, and each capture must be
 * ended before the next begins. The clock and the default directory are set through static calls,
 * so they outlive a single store object.
 */
#include <gtest/gtest.h>
#include <pwd.h>

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Emulator.h"
#include "tests/support/Unprivileged.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Floats are compared by their bits because == is too loose for a storage test: -0.f == 0.f holds,
// yet their bits are 0x80000000 and 0. The memcpy reads the bits without breaking the aliasing
// rules.
uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// A file that is missing or cannot be opened gives an empty string rather than an error, so
// callers that care must check for existence themselves.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only the file name is searched, so a match in the folder's own path does not count. Directory
// iteration has no defined order, hence the sort.
std::vector<fs::path> filesMatching(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Counts newline characters, so text without a final newline comes out one short. A result of 1
// for a log message means it was also properly ended.
size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

class KeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bf-store-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and the
        // real folder name is in pattern only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "brickfield.db").string();
    }
    void TearDown() override {
        // A test may have left a virtual clock in place; without this the next test in the process
        // would run on it.
        pf::Clock::useSystem();
        fs::remove_all(dir_);
    }
    // A save file with enough keys to span many pages, closed cleanly.
    void writeLargeStore() {
        // The store is closed by its destructor on return, so callers may damage the file straight
        // afterwards. Values cycle through 0 to 3: key HighScore_0_1_5 holds 5 % 4 = 1.
        pf::KeyValueStore s;
        ASSERT_TRUE(s.open(path_));
        for (int i = 0; i < 3000; ++i) s.setIntegerForKey("HighScore_0_1_" + std::to_string(i), i % 4);
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(KeyValueStoreTest, AbsentKeysReadTheirDefaults) {
    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_FALSE(s.hasKey("m_sKeyProp11"));
    EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", 100), 100);
    EXPECT_TRUE(s.getBoolForKey("key_sound", true));
    EXPECT_EQ(bitsOf(s.getFloatForKey("fRewardAllTmLast", -999999.f)), bitsOf(-999999.f));
    // Without a second argument the default is 0.
    EXPECT_EQ(s.getIntegerForKey("nothing"), 0);
}

TEST_F(KeyValueStoreTest, RestartReadsBackEveryTypeBitForBit) {
    // The list takes in the values a conversion through text or a narrower type would spoil:
    // negative zero, the smallest normal and subnormal numbers, both extremes and the infinities.
    // 1703462528 is exactly representable, since floats of that size are 128 apart and it is
    // 13308301 * 128.
    const float floats[] = {0.f,          -0.f,    1.f / 3.f, 1.7e9f,   1703462528.f, FLT_MIN,
                            FLT_TRUE_MIN, FLT_MAX, -FLT_MAX,  INFINITY, -INFINITY,    -999999.f};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 1703462400};
    {
        pf::KeyValueStore s;
        ASSERT_TRUE(s.open(path_));
        // The letter in front keeps the two series apart: floats use f0 to f11, ints i0 to i5.
        for (size_t i = 0; i < std::size(floats); ++i)
            ASSERT_TRUE(s.setFloatForKey("f" + std::to_string(i), floats[i]));
        for (size_t i = 0; i < std::size(ints); ++i)
            ASSERT_TRUE(s.setIntegerForKey("i" + std::to_string(i), ints[i]));
        ASSERT_TRUE(s.setBoolForKey("yes", true));
        ASSERT_TRUE(s.setBoolForKey("no", false));
        // NaN stays out of the float list because it is checked with isnan below, which leaves its
        // exact bit pattern open.
        ASSERT_TRUE(s.setFloatForKey("nan", NAN));
        // A later set of another type replaces the earlier value.
        ASSERT_TRUE(s.setIntegerForKey("changes", 7));
        ASSERT_TRUE(s.setFloatForKey("changes", 2.5f));
        // Keys are bound, never pasted into SQL.
        ASSERT_TRUE(s.setIntegerForKey("it's \"quoted\"; DROP TABLE kv; --", 5));
        ASSERT_TRUE(s.setIntegerForKey("", 6));
        ASSERT_TRUE(s.setIntegerForKey("語言", 8));
    }
    // The writing store was destroyed at the end of the block above, so these values can only come
    // from the file.
    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    // The default 42 is in neither list, so a key that was lost cannot pass for one that was
    // stored.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(bitsOf(s.getFloatForKey("f" + std::to_string(i), 42.f)), bitsOf(floats[i])) << floats[i];
    for (size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(s.getIntegerForKey("i" + std::to_string(i), 42), ints[i]);
    // The defaults are the opposite of what was stored, so falling back to them fails the check. A
    // stored false also has to count as present, which hasKey confirms.
    EXPECT_TRUE(s.getBoolForKey("yes", false));
    EXPECT_FALSE(s.getBoolForKey("no", true));
    EXPECT_TRUE(s.hasKey("no"));
    EXPECT_TRUE(std::isnan(s.getFloatForKey("nan", 0.f)));
    EXPECT_EQ(s.getFloatForKey("changes", 0.f), 2.5f);
    EXPECT_EQ(s.getIntegerForKey("it's \"quoted\"; DROP TABLE kv; --", 0), 5);
    EXPECT_EQ(s.getIntegerForKey("", 0), 6);
    EXPECT_EQ(s.getIntegerForKey("語言", 0), 8);
    // An empty path means the open took the file as it was and did not replace it.
    EXPECT_TRUE(s.getMovedAsidePath().empty());
}

TEST_F(KeyValueStoreTest, ReadsAcrossTypesConvert) {
    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    s.setFloatForKey("f", 1703462528.f);
    s.setIntegerForKey("i", 3);
    s.setBoolForKey("b", true);
    s.setFloatForKey("nan", NAN);
    // The float holds this whole number exactly and it is below INT_MAX, so the conversion must
    // lose nothing.
    EXPECT_EQ(s.getIntegerForKey("f", 0), 1703462528);
    EXPECT_EQ(s.getFloatForKey("i", 0.f), 3.f);
    EXPECT_EQ(s.getIntegerForKey("b", 0), 1);
    EXPECT_TRUE(s.getBoolForKey("i", false));
    EXPECT_EQ(s.getIntegerForKey("nan", -1), -1);  // no undefined cast of NaN
}

TEST_F(KeyValueStoreTest, ClosedStoreReadsDefaultsAndReopensWithTheData) {
    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    s.setIntegerForKey("start_ct", 4);
    s.close();
    EXPECT_FALSE(s.isOpen());
    // The 0 here is the default, not the stored 4: a closed store does not go on answering from
    // values it held before.
    EXPECT_EQ(s.getIntegerForKey("start_ct", 0), 0);
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getIntegerForKey("start_ct", 0), 4);
}

TEST_F(KeyValueStoreTest, ClearStartsAFreshSaveInTheOpenFile) {
    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    s.setIntegerForKey("m_sKeyProp11", 500);
    s.setBoolForKey("key_sound", false);
    s.setFloatForKey("fRewardAllTmLast", 12.5f);
    {
        // A second copy of the game only reads: its clear must not empty the first one's save.
        pf::KeyValueStore reader;
        // The first store still has the file open, which is what makes this open report false.
        EXPECT_FALSE(reader.open(path_));
        EXPECT_FALSE(reader.clear());
        // This is asked after the clear, so it says nothing about whether the open had loaded the
        // key. The check that matters is the next one, on the first store.
        EXPECT_FALSE(reader.hasKey("m_sKeyProp11"));
    }
    EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", 0), 500);

    ASSERT_TRUE(s.clear());
    EXPECT_TRUE(s.isOpen());
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", 100), 100);
    EXPECT_TRUE(s.getBoolForKey("key_sound", true));
    ASSERT_TRUE(s.setIntegerForKey("start_ct", 1));
    // Closing and reopening makes the checks below go to the file. Exactly one entry may come
    // back, so none of the three cleared keys was left on disk.
    s.close();

    ASSERT_TRUE(s.open(path_));
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(s.getIntegerForKey("start_ct", 0), 1);
    EXPECT_FALSE(s.hasKey("fRewardAllTmLast"));
}

// Each case leaves a bad save file behind; opening it must start with defaults,
// keep the old bytes next to the new file and say where they went in one line.
struct BadFile {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they get the
    // fixture and the path as arguments.
    void (*make)(KeyValueStoreTest&, const std::string& path);
};

// Publishes the protected helper of the base fixture, because the makers in the table are not
// members. The makers cast their fixture argument down to this type, which holds because the only
// caller passes an object of this class.
class KeyValueStoreBadFileTest : public KeyValueStoreTest, public testing::WithParamInterface<BadFile> {
public:
    void largeStore() { writeLargeStore(); }
};

const BadFile kBadFiles[] = {
    {"Garbage",
     [](KeyValueStoreTest&, const std::string& p) {
         // The temporary stream is flushed and closed at the end of the statement, so the bytes
         // are on disk before the store opens the file.
         std::ofstream(p, std::ios::binary)
             << "this is not a save file at all, just some text of a decent length";
     }},
    {"GarbageWithLog",
     [](KeyValueStoreTest&, const std::string& p) {
         std::ofstream(p, std::ios::binary) << "not a database";
         // SQLite finds the write-ahead log by adding -wal to the database name, so the two files
         // belong together and have to be moved together.
         std::ofstream(p + "-wal", std::ios::binary) << "not a log either";
     }},
    {"EmptyFileWithLog",
     [](KeyValueStoreTest&, const std::string& p) {
         std::ofstream(p, std::ios::binary) << "";
         // A run of one repeated byte has no valid log header, so there is nothing to replay. The
         // log must still turn up unchanged beside the moved file.
         std::ofstream(p + "-wal", std::ios::binary) << std::string(5000, '\x33');
     }},
    {"KvTableOfAnotherShape",
     [](KeyValueStoreTest&, const std::string& p) {
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         // SQLite opens this file without complaint. The column names look plausible, but they
         // carry no types and there is no primary key, and the test expects that difference to be
         // enough for the file to be moved aside.
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key, type, value); INSERT INTO kv VALUES('k', 'i', 1);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     }},
    {"TruncatedDatabase",
     [](KeyValueStoreTest& t, const std::string& p) {
         static_cast<KeyValueStoreBadFileTest&>(t).largeStore();
         // The header at the start of the file survives the cut, so the file still presents itself
         // as a SQLite database although half of its pages are gone.
         fs::resize_file(p, fs::file_size(p) / 2);
     }},
    {"OverwrittenPages",
     [](KeyValueStoreTest& t, const std::string& p) {
         static_cast<KeyValueStoreBadFileTest&>(t).largeStore();
         // Opening for both input and output keeps the existing contents; output alone would empty
         // the file first.
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         // The junk covers bytes 12288 to 28671. With 4096-byte pages those are pages 4 to 7, so
         // the header page stays readable and the damage only shows further in.
         f.seekp(4096 * 3);
         std::string junk(4096 * 4, '\x5a');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"SomeOtherDatabase",
     [](KeyValueStoreTest&, const std::string& p) {
         // A proper SQLite file whose "kv" table has another shape.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
         sqlite3_close(db);
     }},
};

TEST_P(KeyValueStoreBadFileTest, IsMovedAsideAndTheGameStartsWithDefaults) {
    GetParam().make(*this, path_);
    // A failed ASSERT inside a maker only leaves the lambda, so this catches a maker that produced
    // no file.
    ASSERT_TRUE(fs::exists(path_));
    // The bytes must be taken before the open, which renames the file and puts a new one at the
    // same path.
    const std::string oldBytes = readBytes(path_);
    const bool hadLog = fs::exists(path_ + "-wal");
    const std::string oldLog = readBytes(path_ + "-wal");
    // The name of the moved file contains the time in seconds, so the clock is fixed to make that
    // name predictable.
    pf::Clock::useVirtual(1703462400.0);

    testing::internal::CaptureStderr();
    pf::KeyValueStore s;
    bool opened = s.open(path_);
    std::string err = testing::internal::GetCapturedStderr();

    ASSERT_TRUE(opened) << err;
    // The large saves hold 1 under this key, so -1 shows that nothing was carried over from the
    // damaged file.
    EXPECT_EQ(s.getIntegerForKey("HighScore_0_1_5", -1), -1);
    const std::string aside = s.getMovedAsidePath();
    EXPECT_EQ(aside, path_ + ".corrupt-1703462400");
    EXPECT_EQ(readBytes(aside), oldBytes) << "the old file must be kept byte for byte";
    if (hadLog) {
        EXPECT_EQ(readBytes(aside + "-wal"), oldLog) << "and so must its log";
    }
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_NE(err.find(aside), std::string::npos) << err;

    // The new file works and keeps what is written to it.
    ASSERT_TRUE(s.setIntegerForKey("start_ct", 1));
    s.close();
    // The second open must print nothing and report no moved file: the replacement is a valid
    // save, and the moved path belongs to the latest open only.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.getIntegerForKey("start_ct", 0), 1);
    EXPECT_TRUE(s.getMovedAsidePath().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyValueStoreBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST_F(KeyValueStoreTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    pf::Clock::useVirtual(1703462400.0);  // both happen within the same second
    std::vector<std::string> garbage = {"first broken file", "second broken file"};
    for (const std::string& g : garbage) {
        // In the second round this overwrites the fresh database that the first round's store
        // created. That store is already destroyed by then, as it lives inside the loop body.
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << g;
        std::ofstream(path_ + "-wal", std::ios::binary | std::ios::trunc) << g << " log";
        testing::internal::CaptureStderr();
        pf::KeyValueStore s;
        EXPECT_TRUE(s.open(path_));
        testing::internal::GetCapturedStderr();
    }
    size_t copies = 0;  // two files, each with its log; SQLite's -shm index may come along too
    // The comparison adds 1 for a name without -shm and 0 otherwise.
    for (const fs::path& p : filesMatching(dir_, ".corrupt-"))
        copies += p.string().find("-shm") == std::string::npos;
    ASSERT_EQ(copies, 4u);
    std::string base = path_ + ".corrupt-1703462400";
    EXPECT_EQ(readBytes(base), "first broken file");
    EXPECT_EQ(readBytes(base + "-wal"), "first broken file log");
    // The counter goes before the -wal ending, not after it. The copy and its log therefore still
    // match by name, and SQLite can open them as a pair.
    EXPECT_EQ(readBytes(base + "-2"), "second broken file");
    EXPECT_EQ(readBytes(base + "-2-wal"), "second broken file log");
}

TEST_F(KeyValueStoreTest, AFileHeldByAnotherProcessIsLeftAlone) {
    {
        pf::KeyValueStore s;
        ASSERT_TRUE(s.open(path_));
        s.setIntegerForKey("m_sKeyProp11", 500);
    }
    // Another copy of the game holding the file exclusively.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    testing::internal::CaptureStderr();
    pf::KeyValueStore s;
    EXPECT_FALSE(s.open(path_));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_TRUE(s.getMovedAsidePath().empty());
    EXPECT_TRUE(filesMatching(dir_, ".corrupt-").empty()) << "a busy file is not a broken file";

    // In exclusive locking mode the lock outlasts the COMMIT and is given up by the close, so the
    // store can only be reopened after both calls.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same object is used again, so a failed open must leave the store able to try once more.
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", 0), 500);
}

TEST_F(KeyValueStoreTest, UnusableLocationKeepsValuesForTheRun) {
    std::ofstream(dir_ / "file") << "x";
    // This fails for root as well, which a folder without write permission would not.
    const std::string impossible = (dir_ / "file/brickfield.db").string();  // a folder inside a file

    testing::internal::CaptureStderr();
    pf::KeyValueStore s;
    EXPECT_FALSE(s.open(impossible));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(err), 1u) << err;
    EXPECT_FALSE(s.isOpen());

    testing::internal::CaptureStderr();
    // False means the value did not reach a file. It is still kept in memory, so the next read
    // gives 70 and not the default 100.
    EXPECT_FALSE(s.setIntegerForKey("m_sKeyProp11", 70));
    EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", 100), 70);
    EXPECT_EQ(readBytes(dir_ / "file"), "x");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the open already said so
}

// A save the player copied to a read-only place, closed cleanly or left with its
// log by a killed run: the values are read and kept for the run, the file is
// not touched, and one line says so.
TEST_F(KeyValueStoreTest, AReadableFileInAReadOnlyFolderIsReadForTheRun) {
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "left by a killed run" : "closed cleanly");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            pf::KeyValueStore s;
            // Exit code 1 tells the parent that the setup failed. The child must leave through
            // _exit in any case, or it would carry on running the test as a second copy.
            if (!s.open(path_)) _exit(1);
            for (int i = 0; i < 50; ++i) s.setIntegerForKey("HighScore_0_1_" + std::to_string(i), 3);
            s.setIntegerForKey("m_sKeyProp11", 777);
            s.setFloatForKey("fRewardAllTmLast", 1.5f);
            if (!killed) s.close();
            _exit(0);  // no destructor: a killed run leaves its log behind
        }
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Checks the setup itself: a log is there exactly when the writer skipped its close.
        // Otherwise both rounds would test the same thing.
        ASSERT_EQ(fs::exists(path_ + "-wal"), killed);
        std::map<std::string, std::string> before;
        // Keyed by path with the full contents as value, so comparing the two maps at the end
        // finds added, removed and altered files alike.
        for (const auto& e : fs::directory_iterator(dir_)) before[e.path().string()] = readBytes(e.path());
        // Read and search for everybody, write for nobody. SQLite then cannot create a log or an
        // index file in the folder.
        fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

        const std::string path = path_;
        // Root ignores permission bits, so the store has to be tried as an ordinary user. The
        // callback hands back its number of failed checks, and 0 means that all of them passed.
        const int result = test::RunUnprivileged([&path]() {
            testing::internal::CaptureStderr();
            pf::KeyValueStore s;
            const bool opened = s.open(path);
            const std::string said = testing::internal::GetCapturedStderr();
            int bad = 0;
            auto expect = [&bad](bool ok, const char* what) {
                if (!ok) std::fprintf(stderr, "failed: %s\n", what), ++bad;
            };
            expect(!opened, "the store says it cannot write");
            expect(
                lineCount(said) == 1 && said.find("progress is kept for this run only") != std::string::npos,
                "one line says so");
            expect(s.getIntegerForKey("m_sKeyProp11", 100) == 777, "the saved gold is read");
            expect(s.getIntegerForKey("HighScore_0_1_49", 0) == 3, "every row is read");
            expect(s.getFloatForKey("fRewardAllTmLast", 0.f) == 1.5f, "floats too");
            expect(!s.setIntegerForKey("m_sKeyProp11", 800), "a change cannot reach the file");
            expect(s.getIntegerForKey("m_sKeyProp11", 0) == 800, "but holds for the run");
            if (bad) std::fprintf(stderr, "%s", said.c_str());
            return bad;
        });
        // Write permission has to return before the skip below, which leaves the test at once;
        // TearDown could not empty the folder without it.
        fs::permissions(dir_, fs::perms::owner_all);
        if (result == test::kNoUnprivilegedUser) GTEST_SKIP() << "could not run as an unprivileged user";
        EXPECT_EQ(result, 0);
        std::map<std::string, std::string> after;
        for (const auto& e : fs::directory_iterator(dir_)) after[e.path().string()] = readBytes(e.path());
        EXPECT_TRUE(after == before) << "nothing in the folder changed";
    }
}

TEST_F(KeyValueStoreTest, ProcessWideStoreLivesInTheDefaultDirectory) {
    // Neither level of this path exists yet, so the store has to create both, and the space checks
    // that the path is used unaltered.
    const fs::path saves = dir_ / "deep/save dir";
    pf::KeyValueStore::setDefaultDirectory(saves.string());
    pf::KeyValueStore& s = pf::KeyValueStore::getInstance();
    EXPECT_EQ(s.getPath(), (saves / "brickfield.db").string());
    ASSERT_TRUE(s.isOpen());
    s.setIntegerForKey("vantrelplaycount", 3);
    EXPECT_TRUE(fs::exists(saves / "brickfield.db"));

    // A new directory closes the old file; the next use opens the new one.
    pf::KeyValueStore::setDefaultDirectory((dir_ / "other").string());
    // The value 3 belongs to the first file, so reading 0 shows that the store really switched.
    // Going back below must then find the 3 on disk again.
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey("vantrelplaycount", 0), 0);
    pf::KeyValueStore::setDefaultDirectory(saves.string());
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey("vantrelplaycount", 0), 3);
    // The shared instance outlives the test, so its file is closed here before TearDown deletes
    // the folder.
    pf::KeyValueStore::getInstance().close();
}

TEST_F(KeyValueStoreTest, DefaultDirectoryFollowsTheDesktopConvention) {
    struct Case {
        const char* xdg;   // nullptr = unset
        const char* home;  // nullptr = unset
        std::string expected;
    };
    // Without a usable HOME (a service, cron, env -i) the account's home from the
    // password database, never a folder in whatever the current directory is.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Copied into a string at once, because getpwuid returns static storage that a later lookup
    // may overwrite.
    const std::string accountSave = std::string(account->pw_dir) + "/.local/share/brickfield";
    // The rows follow one order of choice: an absolute XDG_DATA_HOME wins, then an absolute HOME
    // with /.local/share added, then the account's home. With relative/xdg and /home/p, for
    // example, the first is passed over and the result is /home/p/.local/share/brickfield.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/brickfield"},
        {nullptr, "/home/p", "/home/p/.local/share/brickfield"},
        {"", "/home/p", "/home/p/.local/share/brickfield"},
        {"relative/xdg", "/home/p", "/home/p/.local/share/brickfield"},  // XDG paths must be absolute
        {nullptr, nullptr, accountSave},
        {nullptr, "", accountSave},
        {nullptr, "relative/home", accountSave},
        {"/data/xdg", nullptr, "/data/xdg/brickfield"},
    };
    // Kept as copies, since setenv and unsetenv may invalidate the pointers getenv returned. The
    // separate flag tells an unset variable from an empty one, so the right state can be restored.
    std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    pf::KeyValueStore::setDefaultDirectory("");
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(pf::KeyValueStore::getDefaultDirectory(), c.expected)
            << (c.xdg ? c.xdg : "(unset)") << ", HOME " << (c.home ? c.home : "(unset)");
    }
    if (hadXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    setenv("HOME", savedHome.c_str(), 1);
    // A directory set explicitly takes precedence over the environment, which names other places
    // at this point.
    pf::KeyValueStore::setDefaultDirectory("/set/by/the/entry/point");
    EXPECT_EQ(pf::KeyValueStore::getDefaultDirectory(), "/set/by/the/entry/point");
    pf::KeyValueStore::setDefaultDirectory("");
}

TEST_F(KeyValueStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    const int keys = 37;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, so a line it prints reaches
    // this process as an acknowledgement.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string keyArg = std::to_string(keys);
    pid_t pid = 0;
    ASSERT_EQ(test::Spawn(&pid, {BF_STORE_WRITER, path_, keyArg}, &actions), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own write end. While any copy stays open the pipe never reaches
    // end of file, and the read loop would hang after the writer is dead.
    close(out[1]);

    // Kill it in full flow, then take in whatever it had acknowledged before dying.
    std::map<std::string, int> acked;
    int lastAcked = 0;
    FILE* in = fdopen(out[0], "r");
    ASSERT_NE(in, nullptr);
    char key[64];
    int value = 0;
    bool killed = false;
    // Reading goes on after the kill until end of file, because the pipe may still hold lines
    // written before it. Those writes were acknowledged too and must be found in the store. The
    // width 63 leaves room for the terminator in key.
    while (std::fscanf(in, "%63s %d", key, &value) == 2) {
        acked[key] = value;
        lastAcked = value;
        if (!killed && lastAcked >= 1500) {
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    std::fclose(in);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A writer that ended by itself would have closed its file in order, and the test would prove
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer must die mid-stream";
    ASSERT_TRUE(fs::exists(path_ + "-wal")) << "the kill should leave the log for recovery";
    // Makes sure the loop below covers all 37 keys and not just those that happened to be
    // acknowledged.
    ASSERT_EQ(acked.size(), static_cast<size_t>(keys));

    pf::KeyValueStore s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_TRUE(s.getMovedAsidePath().empty());
    // Every key holds its last acknowledged value, except that the one write in
    // flight at the kill (lastAcked + 1) may also have been committed.
    int ahead = 0;
    // If the last acknowledged value was 1600, one key may hold 1601; the others must match their
    // entry in acked exactly. A missing key reads as -1 and fails.
    for (const auto& [k, v] : acked) {
        int stored = s.getIntegerForKey(k, -1);
        if (stored == lastAcked + 1) {
            ++ahead;
            continue;
        }
        EXPECT_EQ(stored, v) << k << " lost its acknowledged write";
    }
    EXPECT_LE(ahead, 1);
}

}  // namespace
