// Random damage to a real save, as a failing disk, a bad copy or a crash could
// leave it: bit flips, overwritten runs and truncations of the file and of its
// log, on a file closed cleanly and on files left by a writer killed in full
// flow. Every case either opens (reading what SQLite still finds) or moves the
// file aside with one line, the store works afterwards, and nothing crashes
// (the sanitizer build runs this as well). Seeded, so a failure comes back.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>

#include "platform/core/Clock.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Emulator.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

struct Save {
    std::string db;
    std::string wal;                    // empty: closed cleanly
    std::map<std::string, int> values;  // what the game last wrote (and was told was written)
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SaveCorruptionTest : public testing::Test {
protected:
    void SetUp() override {
        // In memory where there is a tmpfs: every case commits and checkpoints, and
        // on a busy disk the syncs alone would take seconds.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "bf-corrupt-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "brickfield.db").string();
        pf::Clock::useVirtual(1703462400.0);
    }
    void TearDown() override {
        pf::Clock::useSystem();
        fs::remove_all(dir_);
    }
    void Clear() {
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    }

    // A save shaped like a player's after a few weeks: stars, losses, gold, times.
    Save CleanSave() {
        Clear();
        Save save;
        {
            pf::KeyValueStore s;
            EXPECT_TRUE(s.open(path_));
            for (int level = 1; level <= 150; ++level) {
                save.values["HighScore_0_1_" + std::to_string(level)] = level % 4;
                save.values["LoseCt_0_1_" + std::to_string(level)] = level % 3;
            }
            save.values["m_sKeyProp11"] = 777;
            save.values["UnlockLevel_0_1"] = 151;
            for (const auto& [k, v] : save.values) s.setIntegerForKey(k, v);
        }
        save.db = Bytes(path_);
        return save;
    }

    // The files a writer leaves when it is killed after `acks` acknowledged writes.
    Save KilledSave(int acks) {
        Clear();
        Save save;
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string keys = "23";
        pid_t pid = 0;
        EXPECT_EQ(test::Spawn(&pid, {BF_STORE_WRITER, path_, keys}, &actions), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        FILE* in = fdopen(out[0], "r");
        char key[64];
        int value = 0;
        while (std::fscanf(in, "%63s %d", key, &value) == 2) {
            save.values[key] = value;
            if (value == acks) kill(pid, SIGKILL);
        }
        std::fclose(in);
        int status = 0;
        waitpid(pid, &status, 0);
        save.db = Bytes(path_);
        save.wal = Bytes(path_ + "-wal");
        return save;
    }

    fs::path dir_;
    std::string path_;
};

enum class Outcome { Intact, Changed, MovedAside };

TEST_F(SaveCorruptionTest, DamagedSavesLoadOrMoveAsideAndTheStoreWorksAfter) {
    std::mt19937 rng(20271225);
    auto below = [&rng](size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng) : 0; };
    std::vector<Save> saves = {CleanSave()};
    for (int acks : {100, 250, 500}) saves.push_back(KilledSave(acks));
    std::map<Outcome, int> seen[2];  // [0] the clean file, [1] the files with a log

    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE("case " + std::to_string(n));
        const Save& save = saves[n % saves.size()];
        std::string db = save.db, wal = save.wal;
        std::string& target = !wal.empty() && below(2) ? wal : db;
        switch (below(4)) {
            case 0:  // a few flipped bits
                for (size_t k = 1 + below(8); k > 0; --k)
                    target[below(target.size())] ^= char(1u << below(8));
                break;
            case 1:  // cut short
                target.resize(below(target.size()));
                break;
            case 2: {  // a run of garbage, as a bad sector or a half-written page
                const size_t at = below(target.size());
                for (size_t i = at; i < std::min(target.size(), at + 1 + below(1024)); ++i)
                    target[i] = char(rng());
                break;
            }
            default:  // one byte flipped inside the last page, where the newest rows live
                target[target.size() - 1 - below(std::min<size_t>(target.size(), 4096))] ^= char(0x10);
                break;
        }
        Clear();
        Put(path_, db);
        if (!save.wal.empty()) Put(path_ + "-wal", wal);

        testing::internal::CaptureStderr();
        pf::KeyValueStore s;
        const bool opened = s.open(path_);
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened) << said;
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
        Outcome outcome = Outcome::Intact;
        if (!s.getMovedAsidePath().empty()) {
            outcome = Outcome::MovedAside;
            EXPECT_NE(said.find(s.getMovedAsidePath()), std::string::npos) << said;
            EXPECT_EQ(Bytes(s.getMovedAsidePath()), db) << "the damaged file is kept as it was";
            EXPECT_EQ(s.getIntegerForKey("m_sKeyProp11", -1), -1) << "a fresh store starts from defaults";
        } else {
            for (const auto& [key, value] : save.values) {
                // A killed writer's one write in flight may have reached the file too.
                const int read = s.getIntegerForKey(key, -1);
                if (read != value && read != value + static_cast<int>(save.values.size()))
                    outcome = Outcome::Changed;
            }
        }
        ++seen[save.wal.empty() ? 0 : 1][outcome];
        // Whatever happened, the store takes the next write and keeps it.
        ASSERT_TRUE(s.setIntegerForKey("start_ct", n));
        s.close();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(s.open(path_));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.getIntegerForKey("start_ct", -1), n);
    }
    // What SQLite cannot see: a flipped byte inside a row's key or value of the
    // file reads as another value (or another key) without any error. In a log,
    // a damaged frame ends the replay there: the writes after it are lost, the
    // file's older values stand.
    for (int k = 0; k < 2; ++k)
        std::printf("damaged %s: %d read intact, %d read with other values, %d moved aside\n",
                    k ? "files with a log" : "clean files", seen[k][Outcome::Intact],
                    seen[k][Outcome::Changed], seen[k][Outcome::MovedAside]);
    EXPECT_GT(seen[0][Outcome::MovedAside], 0) << "the cases should include damage SQLite detects";
}

}  // namespace
