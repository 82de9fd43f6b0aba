// A round recorded while the autopilot plays it (with three split props from the
// player's stock, so dozens of balls fly) comes out the same, frame by
// frame, when the built game replays the recording in a new process with
// address randomisation on; a recording that was tampered with is caught.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GamePlayTest.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"
#include "tests/support/Emulator.h"

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

struct GameRun {
    int status = -1;
    std::string output;
};

class ReplayTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickfield-replay-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    /// The built game, headless, with these arguments; its exit status and output.
    GameRun Game(const std::string& args) const {
        const std::string out = dir + "/out.txt";
        // Bounded: a recording that asks for endless frames fails here instead of hanging the suite.
        const std::string command = "timeout 300 " + test::EmulatorPrefix() +
                                    "'" BF_BRICKFIELD_EXE "' --headless " + args + " > '" + out + "' 2>&1";
        GameRun r;
        const int status = std::system(command.c_str());
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.output = ReadAll(out);
        return r;
    }

    /// Level 2 played by the autopilot with three splits from the stock, recorded to path.
    void RecordRound(const std::string& path) {
        const std::string save = dir + "/save";
        {
            // The stock lives in the save the recording starts from.
            pf::KeyValueStore store;
            ASSERT_TRUE(store.open(save + "/" + pf::KeyValueStore::kFileName));
            store.setIntegerForKey("m_sKeyProp" + std::to_string(ITEM_PROP_SPLIT), 3);
        }
        test::DriverOptions o;
        o.level = 2;
        o.saveDir = save;
        o.record = path;
        test::Driver driver(o);
        ASSERT_NE(driver.game(), nullptr);
        test::Autopilot pilot(driver);
        int splits = 0, frame = 0;
        for (; frame < 90 * 60 && !driver.won() && !driver.lost(); ++frame) {
            pilot.frame();
            // A second finger presses the split button three times while the balls fly.
            if (driver.launched() && splits < 3 && frame % 120 == 119) {
                const pf::Vec2 at = driver.centreOf(driver.find("BtnSplit3"));
                driver.touchDown(at, 1);
                driver.step(1);
                driver.touchUp(at, 1);
                ++splits;
            }
        }
        EXPECT_EQ(splits, 3);
        balls = driver.balls().size();
        bricks = driver.bricks().size();
        won = driver.won();
        std::printf("recorded %d frames of level 2: %zu balls, %zu bricks left, %s\n", frame, balls, bricks,
                    won ? "won" : "not won");
    }

    std::string dir;
    size_t balls = 0, bricks = 0;
    bool won = false;
};

TEST_F(ReplayTest, ARecordedRoundReplaysExactlyInANewProcess) {
    const std::string recording = dir + "/round.replay", again = dir + "/again.replay";
    RecordRound(recording);
    const std::string text = ReadAll(recording);
    EXPECT_GT(balls, 20u) << "the splits should fill the field";
    EXPECT_FALSE(LinesStarting(text, "touch ").empty());
    EXPECT_FALSE(LinesStarting(text, "store i 3 m_sKeyProp4").empty());
    // The end of the recording is the field the driver saw.
    EXPECT_EQ(LinesStarting(text, "final ball ").size(), balls);
    EXPECT_EQ(LinesStarting(text, "final brick ").size(), bricks);
    EXPECT_EQ(LinesStarting(text, "final round 1 ").size(), 1u);
    const std::vector<std::string> round = LinesStarting(text, "final round ");
    ASSERT_EQ(round.size(), 1u);
    EXPECT_EQ(round[0].rfind(won ? "final round 1 1 " : "final round 1 0 ", 0), 0u) << round[0];

    // Played again in a new process, recorded again: the same file, line for line.
    const GameRun r = Game("--replay '" + recording + "' --record '" + again + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("match the recording"), std::string::npos) << r.output;
    const std::string replayed = ReadAll(again);
    EXPECT_EQ(LinesStarting(replayed, "sum "), LinesStarting(text, "sum "));
    EXPECT_EQ(LinesStarting(replayed, "final "), LinesStarting(text, "final "));
    EXPECT_EQ(replayed, text);
}

TEST_F(ReplayTest, ATamperedRecordingIsCaughtAtTheFrameItGoesAstray) {
    const std::string recording = dir + "/round.replay", tampered = dir + "/tampered.replay";
    RecordRound(recording);
    // Move the launch (the first touch that ends) 40 units to the side.
    std::istringstream in(ReadAll(recording));
    std::ofstream out(tampered);
    bool moved = false;
    int frame = -1;
    for (std::string line; std::getline(in, line);) {
        if (!moved && line.rfind("touch ", 0) == 0 && line.find(" ended ") != std::string::npos) {
            float x = 0.f, y = 0.f;
            int id = 0;
            ASSERT_EQ(std::sscanf(line.c_str(), "touch %d ended %d %f %f", &frame, &id, &x, &y), 4) << line;
            char buf[128];
            std::snprintf(buf, sizeof buf, "touch %d ended %d %.9g %.9g", frame, id,
                          static_cast<double>(x + 40.f), static_cast<double>(y));
            line = buf;
            moved = true;
        }
        out << line << '\n';
    }
    out.close();
    ASSERT_TRUE(moved);
    const GameRun r = Game("--replay '" + tampered + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("frame " + std::to_string(frame) + " came out differently"), std::string::npos)
        << r.output;
}

TEST_F(ReplayTest, BadRecordingsAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::string content;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing", "", "cannot read the replay"},
        {"empty", " \n", "not a brickfield replay"},
        {"garbage",
         "\x7f"
         "ELF\x02\x01 binary",
         "not a brickfield replay"},
        {"newer", "brickfield-replay 7\nend 0\n", "version 7"},
        {"bad option", "brickfield-replay 1\narg --level\narg zero\nend 1\n",
         "options this build does not take"},
        {"back in time", "brickfield-replay 1\ndt 5 0.0166\ndt 3 0.0166\nend 9\n", "line 3"},
        {"no number", "brickfield-replay 1\ntouch 4 began 0 nan 3\n", "line 2"},
        {"end past its sums", "brickfield-replay 1\nsum 0 1\nsum 1 2\nend 100000000\n",
         "says its run lasted 100000000 frames but holds the sums of only 2"},
    };
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name + ".replay";
        if (std::string(c.name) != "missing") std::ofstream(path, std::ios::binary) << c.content;
        const GameRun r = Game("--replay '" + path + "'");
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.name << ": " << r.output;
    }
    // A replay runs on its own copy of the recorded save, never on the player's.
    const GameRun r = Game("--replay x.replay --save-dir '" + dir + "'");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("leave out --save-dir"), std::string::npos) << r.output;
}

// A player who leaves the app mid-flight and comes back finds the round paused
// and continues it; the recording of that run must replay exactly, trips to the
// background included.
TEST_F(ReplayTest, ARunThatLeavesTheAppAndComesBackReplaysExactly) {
    const std::string recording = dir + "/away.replay";
    {
        test::DriverOptions o;
        o.level = 2;
        o.record = recording;
        test::Driver driver(o);
        ASSERT_NE(driver.game(), nullptr);
        test::Autopilot pilot(driver);
        while (!driver.launched() || pilot.seconds() < 2.f) pilot.frame();
        driver.leaveApp();
        driver.step(30);
        driver.returnToApp();
        driver.run(1.2f);
        ASSERT_TRUE(driver.tap("BtnContinue")) << "coming back pauses the round";
        for (int frame = 0; frame < 180 && !driver.won() && !driver.lost(); ++frame) pilot.frame();
        driver.leaveApp();  // and away again at the very end, as a window closing does
    }
    const GameRun r = Game("--replay '" + recording + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("match the recording"), std::string::npos) << r.output;
}

// A replay plays on a temporary copy of the recorded save; stopped by SIGTERM (a
// shell's kill, a CI time-out) it still removes that copy, as when it ends.
TEST_F(ReplayTest, AReplayStoppedBySigtermRemovesItsTemporarySave) {
    // Frames enough to play for seconds; their sums need not match to keep it playing.
    const std::string recording = dir + "/long.replay";
    {
        std::ofstream out(recording);
        out << "brickfield-replay 1\narg --seed\narg 1\n";
        const int frames = 2000000;
        for (int f = 0; f < frames; ++f) out << "sum " << f << " 1\n";
        out << "end " << frames << "\n";
    }
    const std::string tmp = dir + "/tmp";
    std::filesystem::create_directories(tmp);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("TMPDIR", tmp.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        // Through the emulator in a cross build (the machine may have no binfmt handler).
        std::vector<std::string> argv = test::EmulatorWords();
        for (const char* w : {BF_BRICKFIELD_EXE, "--headless", "--replay"}) argv.push_back(w);
        argv.push_back(recording);
        std::vector<char*> words;
        for (std::string& w : argv) words.push_back(w.data());
        words.push_back(nullptr);
        execv(words.front(), words.data());
        _exit(127);
    }
    // Wait for the replay's save to appear, then stop it.
    bool playing = false;
    for (int wait = 0; wait < 30000 && !playing; ++wait) {
        for (const auto& e : std::filesystem::directory_iterator(tmp))
            playing = playing || e.path().filename().string().rfind("brickfield-replay-", 0) == 0;
        if (!playing) usleep(1000);
    }
    ASSERT_TRUE(playing) << "the replay made its save folder";
    usleep(100 * 1000);
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "the replay ends itself rather than dying in the signal";
    if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the temporary save is gone";
}

}  // namespace
