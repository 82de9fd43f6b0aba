// The built game started headless as a player's machine would start it: it
// exits cleanly and counts each start in the save folder it was given.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/KeyValueStore.h"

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
    /// Exit status of one headless run of 60 frames with the save folder dir.
    int Run() const {
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" BF_BRICKFIELD_EXE
                                    "' --headless --frames 60 --save-dir '" +
                                    dir + "' > '" + dir + "/out.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
