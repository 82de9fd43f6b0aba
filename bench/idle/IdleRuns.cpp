// Writes the recordings bench/idle.sh plays in a window: a round of level 5
// played by the test autopilot ("play.replay"), and level 1 won by it and then
// left resting on the won dialog ("won.replay"), each lasting the given game
// seconds. A replay in a window runs at the window's pace, so the game does
// exactly what a player's round makes it do, frame by frame.
//
// usage: bench_idle_runs DIR SECONDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"

namespace {

// The first of the autopilot's launch angles whose round of level 5 lasts seconds.
bool Play(const std::string& file, float seconds) {
    for (int v = 0; v < 20; ++v) {
        test::DriverOptions o;
        o.level = 5;
        o.record = file;
        test::Driver d(o);
        if (!d.started()) return false;
        test::Autopilot pilot(d, 0.9f + 0.15f * static_cast<float>(v % 5), static_cast<uint32_t>(1 + v / 5));
        pilot.begin();
        pilot.play(seconds);
        if (!d.won() && !d.lost()) return true;
    }
    std::fprintf(stderr, "bench_idle_runs: every round of level 5 ended before %.0f s\n", seconds);
    return false;
}

bool Won(const std::string& file, float seconds) {
    test::DriverOptions o;
    o.level = 1;
    o.record = file;
    test::Driver d(o);
    if (!d.started()) return false;
    test::Autopilot pilot(d);
    if (!pilot.play(900.f) || !d.won()) {
        std::fprintf(stderr, "bench_idle_runs: the autopilot did not win level 1\n");
        return false;
    }
    // The script starts measuring this long into the replay.
    std::printf("won after %.1f s\n", pilot.seconds());
    d.run(seconds);  // the dialog opens, its stars land, and then it rests
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_idle_runs DIR SECONDS\n");
        return 2;
    }
    const std::string dir = argv[1];
    const float seconds = static_cast<float>(std::atof(argv[2]));
    const bool ok = Play(dir + "/play.replay", seconds) && Won(dir + "/won.replay", seconds);
    return ok ? 0 : 1;
}
