// The built game started headless as a player's machine would start it: it
// exits cleanly and counts each start in the save folder it was given.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Driver.h"

namespace {

class LaunchTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "brickfield-launch-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    /// Exit status of one headless run of 60 frames with the save folder dir, and
    /// whatever more options says (already quoted for the shell); launcher runs
    /// the game ("prlimit --fsize=N", "timeout 30"). A run a signal ended gives 128 + it.
    int Run(const std::string& options = "", const std::string& launcher = "") const {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + launcher +
                                    " '" BF_BRICKFIELD_EXE "' --headless --frames 60 --save-dir '" + dir +
                                    "' " + options + " > '" + dir + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(dir + "/out.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// The start counters as the run left them in its store.
    void Counts(int& startCt, int& playCount, bool& entered) const {
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(dir + "/" + pf::KeyValueStore::kFileName));
        startCt = store.getIntegerForKey("start_ct", 0);
        playCount = store.getIntegerForKey("vantrelplaycount", 0);
        entered = store.getBoolForKey("KeyEnterGame", false);
    }
    std::string dir;
};

}  // namespace

TEST_F(LaunchTest, EachHeadlessStartIsCountedOnce) {
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(Run(), 0) << "run " << run << " failed; its output is in " << dir << "/out.txt";
        int startCt = 0, playCount = 0;
        bool entered = false;
        Counts(startCt, playCount, entered);
        EXPECT_EQ(startCt, run);
        EXPECT_EQ(playCount, run);
        EXPECT_TRUE(entered);
    }
}

// Starting options that would run a blank screen or write where the player did
// not ask: each stops the start with a sentence, and the save is left as it was.
TEST_F(LaunchTest, BadStartingOptionsStopWithASentence) {
    struct Case {
        const char* name;
        std::string options;
        const char* said;
    };
    const Case cases[] = {
        {"LevelPastTheLast", "--level 301",
         "--level 301 is past the last level; the game has 300 (1 to 300)."},
        {"LevelPastTheLastOfHard", "--level 100000 --mode hard", "--level 100000 is past the last level"},
        {"EmptySaveFolder", "--save-dir ''", "option --save-dir needs a folder, not an empty word."},
        {"EmptyAssetFolder", "--assets ''", "option --assets needs a folder, not an empty word."},
        {"AssetsOfNothing", "--assets /nonexistent/brickfield-assets",
         "/nonexistent/brickfield-assets holds no game (it has no data/Config.json)"},
        {"AssetsWithoutTheGame", "--assets /tmp", "/tmp holds no game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(Run(c.options), 0);
        EXPECT_NE(Output().find(c.said), std::string::npos) << Output();
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(dir + "/" + pf::KeyValueStore::kFileName));
        EXPECT_EQ(store.getIntegerForKey("start_ct", 0), 0) << "no start was counted";
        EXPECT_FALSE(store.hasKey("UnlockLevel_0_1"));
    }
    EXPECT_EQ(Run("--level 300"), 0) << Output();
}

// Counters a damaged save holds at the end of int stay there at the next start.
TEST_F(LaunchTest, StartCountsAtTheEndOfIntStayThere) {
    {
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(dir + "/" + pf::KeyValueStore::kFileName));
        store.setIntegerForKey("start_ct", INT_MAX);
        store.setIntegerForKey("vantrelplaycount", INT_MAX);
        store.setIntegerForKey("UnlockLevel_0_1", INT_MIN);
        store.setIntegerForKey("UnlockLevel_1_1", INT_MAX);
    }
    ASSERT_EQ(Run(), 0) << Output();
    int startCt = 0, playCount = 0;
    bool entered = false;
    Counts(startCt, playCount, entered);
    EXPECT_EQ(startCt, INT_MAX);
    EXPECT_EQ(playCount, INT_MAX);
}

// A second game on the save folder another one plays on would write its own
// cached counts over the first one's: it says so in one sentence and leaves,
// and the first plays on and keeps everything.
TEST_F(LaunchTest, ASecondGameOnABusySaveFolderSaysSoAndLeaves) {
    {
        test::DriverOptions o;
        o.saveDir = dir;
        test::Driver first(o);
        ASSERT_TRUE(first.started());
        DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, 400);
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(Output(), "brickfield: another game is running on the save folder " + dir +
                                "; close it first, or start this one with another --save-dir.\n");
        DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, 1);
    }
    pf::KeyValueStore store;
    ASSERT_TRUE(store.open(dir + "/" + pf::KeyValueStore::kFileName));
    EXPECT_EQ(store.getIntegerForKey("m_sKeyProp11", 0), 501) << "the first game's gold, every change of it";
    EXPECT_EQ(store.getIntegerForKey("start_ct", 0), 1) << "the second start was not counted";
    store.close();
    EXPECT_EQ(Run(), 0) << "once the first has gone, the folder is free: " << Output();
}

// A file the run was asked to write that does not reach the disk (a full disk,
// /dev/full, a file-size limit) is a failed run: it ends with exit code 1 and
// says why in one sentence, and a size limit never kills the game mid-write.
TEST_F(LaunchTest, OutputsThatCannotBeWrittenEndTheRunWithASentence) {
    struct Case {
        const char* name;
        std::string launcher;
        std::string options;
        int status;
        std::string said;
    };
    const std::string limited = "prlimit --fsize=4096";  // bytes: less than the save needs
    const Case cases[] = {
        {"ScreenshotToAFullDisk", "", "--screenshot /dev/full", 1,
         "brickfield: could not write the screenshot /dev/full: No space left on device.\n"},
        {"RecordingToAFullDisk", "", "--record /dev/full", 1,
         "brickfield: could not write the recording /dev/full: No space left on device.\n"},
        {"ScreenshotPastASizeLimit", limited, "--screenshot '" + dir + "/shot.png'", 1,
         "brickfield: could not write the screenshot " + dir + "/shot.png: File too large.\n"},
        {"SavePastASizeLimit", limited, "", 0, "progress is kept for this run only.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c.options, c.launcher), c.status) << Output();
        const std::string out = Output();
        EXPECT_GE(out.size(), c.said.size());
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.said.size())), c.said) << "the last line";
    }
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// One line of analytics.jsonl as the stand-in writes it.
bool WholeRecord(const std::string& line) {
    return line.rfind("{\"method\":\"", 0) == 0 && line.size() > 12 && line.back() == '}';
}

}  // namespace

// analytics.jsonl is the stand-in's record of every host call; whatever is in the
// save folder under that name, the game starts at once and the file only ever
// gains whole lines.
TEST_F(LaunchTest, AnalyticsNeverHoldUpTheGameNorBreakTheirLines) {
    const std::string log = dir + "/analytics.jsonl";
    const std::string record = "{\"method\":\"SetLevel\",\"args\":[0]}\n";

    // A FIFO nobody reads would block the open for ever.
    ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    EXPECT_EQ(Run("", "timeout 30"), 0) << "the start does not wait: " << Output();
    EXPECT_NE(Output().find("cannot be recorded in " + log + " (it is not a regular file)"),
              std::string::npos)
        << Output();
    std::filesystem::remove(log);

    // A disk that fills mid-line: the cut line is taken back, the file stays whole.
    const size_t limit = 65536;
    std::string full;
    while (full.size() + record.size() < limit - 8) full += record;
    std::ofstream(log, std::ios::binary) << full;
    EXPECT_EQ(Run("", "prlimit --fsize=" + std::to_string(limit)), 0) << Output();
    EXPECT_NE(Output().find("cannot be recorded in " + log + " (File too large)"), std::string::npos)
        << Output();
    std::ifstream in(log, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, full) << "no half line";

    // A line an earlier run left cut: the next run's lines stand on their own.
    std::ofstream(log, std::ios::binary | std::ios::trunc) << record << "{\"method\":\"SetLe";
    EXPECT_EQ(Run(), 0) << Output();
    std::ifstream again(log, std::ios::binary);
    const std::vector<std::string> lines =
        Lines(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "{\"method\":\"SetLe") << "the cut line is left as it was";
    for (size_t i = 2; i < lines.size(); ++i) EXPECT_TRUE(WholeRecord(lines[i])) << lines[i];
}
