// The built game started headless as a player's machine would start it: it
// exits cleanly and counts each start in the save folder it was given.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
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
#include "tests/support/Emulator.h"
#include "tests/support/ZipWriter.h"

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
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + launcher + " " +
                                    test::EmulatorPrefix() +
                                    "'" BF_BRICKFIELD_EXE "' --headless --frames 60 --save-dir '" + dir +
                                    "' " + options + " > '" + dir + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// The same in a window on SDL's dummy video driver (a 1024 × 768 display).
    int RunWindow(const std::string& options) const {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" BF_BRICKFIELD_EXE
                                    "' --frames 10 --save-dir '" +
                                    dir + "' " + options + " > '" + dir + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// Exit status of a run that asks for a window, in the environment env (the
    /// display variables are cleared first); a run that never ends is cut at 20 s.
    int RunWindowed(const std::string& env, const std::string& options) const {
        // Under the sanitizers (--sanitize), what libdbus keeps when SDL's video probe
        // fails is not the game's leak.
        std::ofstream(dir + "/lsan.supp") << "leak:libdbus-1.so\n";
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
            "LSAN_OPTIONS=print_suppressions=0:suppressions='" +
            dir + "/lsan.supp' " + env + " timeout 20 '" BF_BRICKFIELD_EXE "' --save-dir '" + dir + "' " +
            options + " > '" + dir + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
        {"EmptyAssetFolder", "--assets ''", "option --assets needs a folder or a zip, not an empty word."},
        {"AssetsOfNothing", "--assets /nonexistent/brickfield-assets",
         "/nonexistent/brickfield-assets holds no game (it has no data/Config.json)"},
        {"AssetsWithoutTheGame", "--assets /tmp", "/tmp holds no game"},
        // A number out of range names the range, not only the form it already has.
        {"SizeTooSmall", "--size 10x10",
         "--size wants WIDTHxHEIGHT, each from 16 to 16384 pixels, not '10x10'."},
        {"SizeWithoutAHeight", "--size 450",
         "--size wants WIDTHxHEIGHT, each from 16 to 16384 pixels, not '450'."},
        {"FramesPastTheMost", "--frames 99999999999999",
         "--frames wants a count from 0 to 100000000, not '99999999999999'."},
        {"LevelPastTheMost", "--level 100001",
         "--level wants a level number from 1 to 100000, not '100001'."},
        // A value left out takes the next option as the value.
        {"AnOptionForATag", "--lang --frames 2",
         "option --lang needs a language tag, not the option --frames."},
        {"AnOptionForAFolder", "--save-dir --level 3",
         "option --save-dir needs a folder, not the option --level."},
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

// A window too tall for the display opens smaller in its shape, and the window's
// size and full screen are what the next start opens at.
TEST_F(LaunchTest, AWindowRunKeepsItsSizeAndFullScreenForTheNext) {
    struct Case {
        const char* options;
        int width, height;  // kept for the next start, in points
        bool fullscreen;
    };
    const Case cases[] = {
        {"--size 450x800", 432, 768, false},  // 800 points do not fit 768
        {"--size 400x600 --fullscreen", 400, 600, true},
        {"", 400, 600, true},  // as the last run ended
        {"--size 300x500", 300, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(RunWindow(c.options), 0) << Output();
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(dir + "/" + pf::KeyValueStore::kFileName));
        EXPECT_EQ(store.getIntegerForKey("desktop_window_width", 0), c.width);
        EXPECT_EQ(store.getIntegerForKey("desktop_window_height", 0), c.height);
        EXPECT_EQ(store.getBoolForKey("desktop_window_fullscreen", false), c.fullscreen);
    }
}
// The complete asset folder zipped, as a player would zip it or an APK holds it
// under "assets/", shows the same frames as the folder, texts and fonts included.
TEST_F(LaunchTest, AZipOfTheAssetsShowsWhatTheFolderShows) {
    const std::string zip = dir + "/assets.zip", apk = dir + "/base.apk";
    ASSERT_TRUE(test::ZipFolder(BF_BUILD_ASSET_DIR, zip));
    ASSERT_TRUE(test::ZipFolder(BF_BUILD_ASSET_DIR, apk, "assets/"));
    struct Case {
        const char* name;
        std::string options;
    };
    const Case cases[] = {
        {"Home", "--lang en"},
        {"HomeInJapanese", "--lang ja --size 450x975"},
        {"Level1InKorean", "--level 1 --lang ko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shots[3];
        const std::string roots[3] = {BF_BUILD_ASSET_DIR, zip, apk + "/assets"};
        for (int i = 0; i < 3; ++i) {
            // A fresh save each time: the start counters change what the home screen offers.
            std::filesystem::remove(dir + "/" + pf::KeyValueStore::kFileName);
            const std::string shot = dir + "/shot" + std::to_string(i) + ".png";
            ASSERT_EQ(Run(c.options + " --seed 7 --assets '" + roots[i] + "' --screenshot '" + shot + "'"), 0)
                << Output();
            shots[i] = Read(shot);
        }
        ASSERT_FALSE(shots[0].empty());
        EXPECT_TRUE(shots[1] == shots[0]) << "the zip's picture differs from the folder's";
        EXPECT_TRUE(shots[2] == shots[0]) << "the APK's picture differs from the folder's";
    }
}

TEST_F(LaunchTest, AnArchiveThatIsNoZipStopsWithASentence) {
    const std::string fake = dir + "/assets.zip";
    std::ofstream(fake) << "not a zip at all";
    EXPECT_NE(Run("--assets '" + fake + "'"), 0);
    EXPECT_NE(Output().find(fake + " is refused: " + fake + " is not a zip archive"), std::string::npos)
        << Output();
    EXPECT_NE(Output().find(fake + " holds no game"), std::string::npos) << Output();
}

// Asked for a window where none can be seen, the game says so in one sentence and
// stops, never running unseen until it is killed (which timeout would do here).
TEST_F(LaunchTest, WithoutADisplayItPointsToHeadless) {
    struct Case {
        const char* name;
        const char* env;
        const char* said;
    };
    const Case cases[] = {
        {"NoDisplayAtAll", "", "there is no display to open a window on"},
        {"AnX11DisplayThatIsGone", "DISPLAY=:4711", "the display DISPLAY=:4711 cannot be reached"},
        {"AWaylandDisplayThatIsGone", "WAYLAND_DISPLAY=brickfield-gone XDG_RUNTIME_DIR=/tmp",
         "the display WAYLAND_DISPLAY=brickfield-gone cannot be reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWindowed(c.env, ""), 1) << Output();
        const std::string out = Output();
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
        EXPECT_NE(out.find("use --headless"), std::string::npos) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

// A user who names SDL's offscreen driver gets it: frames drawn, a screenshot, exit 0.
TEST_F(LaunchTest, TheOffscreenDriverAskedForStillRuns) {
    const std::string shot = dir + "/offscreen.png";
    ASSERT_EQ(RunWindowed("SDL_VIDEODRIVER=offscreen", "--frames 30 --screenshot '" + shot + "'"), 0)
        << Output();
    EXPECT_TRUE(std::filesystem::file_size(shot) > 0);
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
