// Records rounds for the game to replay on another CPU (scripts/test-arm64.sh):
// the autopilot plays each level with three splits from the stock, so that the
// field fills with balls, and the driver records the run.
// Run: bf_record DIR LEVEL... (writes DIR/levelN.replay, one line per round on stdout)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/ItemType.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"

namespace {

constexpr int kMaxFrames = 60 * 60;  // a minute of play is plenty to go astray in
constexpr int kSplits = 3;

bool Record(const std::string& dir, int level) {
    const std::string save = dir + "/save-" + std::to_string(level);
    std::error_code ec;
    std::filesystem::remove_all(save, ec);
    {
        // The stock lives in the save the recording starts from.
        pf::KeyValueStore store;
        if (!store.open(save + "/" + pf::KeyValueStore::kFileName)) return false;
        store.setIntegerForKey("m_sKeyProp" + std::to_string(ITEM_PROP_SPLIT), kSplits);
    }
    test::DriverOptions o;
    o.level = level;
    o.saveDir = save;
    o.record = dir + "/level" + std::to_string(level) + ".replay";
    size_t most = 0;
    int frame = 0, splits = 0;
    bool won = false;
    {
        test::Driver driver(o);
        if (!driver.game()) {
            std::fprintf(stderr, "bf_record: level %d did not start\n", level);
            return false;
        }
        test::Autopilot pilot(driver);
        pilot.begin();
        for (; frame < kMaxFrames && !driver.won() && !driver.lost(); ++frame) {
            pilot.frame();
            // A second finger presses the split button while the balls fly.
            if (driver.launched() && splits < kSplits && frame % 120 == 119) {
                const pf::Vec2 at = driver.centreOf(driver.find("BtnSplit3"));
                driver.touchDown(at, 1);
                driver.step(1);
                driver.touchUp(at, 1);
                ++splits;
            }
            if (driver.balls().size() > most) most = driver.balls().size();
        }
        won = driver.won();
    }
    std::filesystem::remove_all(save, ec);
    std::printf("recorded level %d: %d frames, up to %zu balls, %s\n", level, frame, most,
                won ? "won" : "not won");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bf_record DIR LEVEL...\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    bool ok = true;
    for (int i = 2; i < argc; ++i) ok = Record(dir, std::atoi(argv[i])) && ok;
    return ok ? 0 : 1;
}
