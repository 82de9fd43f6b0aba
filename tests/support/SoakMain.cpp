// The soak run: the autopilot plays every shipped level, normal and hard mode
// in turn, in one long-lived game, drawing a frame every second of play,
// until all are played or the time is up.
// Built with the sanitizers (scripts/soak.sh) it finds memory errors and
// undefined behaviour that only long play reaches; a second of play that
// does not end within a minute is reported as a hang.
// Run: bf_soak SECONDS [FIRST_LEVEL]
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "platform/app/Application.h"
#include "tests/support/Autopilot.h"
#include "tests/support/Driver.h"
#include "ui/UIManager.h"

namespace {

constexpr float kGameSecondsPerLevel = 90.f;  // a level not cleared by then is left
constexpr int kHangSeconds = 60;              // a second of play this long is a hang

std::atomic<long long> g_frames{0};
std::atomic<bool> g_done{false};
std::atomic<int> g_level{0};  // where the soak is, for the hang report
std::atomic<int> g_hard{0};

// Aborts (with the place) when no second of play ends for kHangSeconds.
void Watchdog() {
    long long last = -1;
    int still = 0;
    while (!g_done) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const long long now = g_frames;
        still = now == last ? still + 1 : 0;
        last = now;
        if (still >= kHangSeconds) {
            std::fprintf(stderr, "bf_soak: no progress for %d s at %s level %d: a hang\n", kHangSeconds,
                         g_hard ? "hard" : "normal", g_level.load());
            std::abort();
        }
    }
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bf_soak SECONDS [FIRST_LEVEL]\n");
        return 2;
    }
    const double budget = std::atof(argv[1]);
    const int first = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&start]() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };

    test::Driver driver;
    if (!driver.started()) return 1;
    pf::Application& app = *pf::Application::getInstance();
    std::thread watchdog(Watchdog);
    DataManager* dm = DataManager::GetInstance();
    const int last = dm->GetMaxLevel(MODE_NORMAL, 1);
    int played = 0, cleared = 0;
    double gameSeconds = 0.0;
    for (int level = first; level <= last && elapsed() < budget; ++level) {
        for (eGameMode mode : {MODE_NORMAL, MODE_HARD}) {
            if (elapsed() >= budget) break;
            const char* name = mode == MODE_NORMAL ? "normal" : "hard";
            g_level = level;
            g_hard = mode == MODE_HARD;
            dm->SetGameMode(mode);
            dm->SetCurLevel(level);
            SwitchScene(GamePlayTest::createScene());
            driver.step(1);
            test::Autopilot pilot(driver, 1.2f, static_cast<uint32_t>(level));
            // In steps of a second of game time (play() also starts a round that
            // waits for its prop selection), so the watchdog sees progress.
            while (pilot.seconds() < kGameSecondsPerLevel && !driver.won() && !driver.lost()) {
                pilot.play(pilot.seconds() + 1.f);
                app.renderFrame();  // a frame drawn each second, as a screen would show it
                ++g_frames;
            }
            driver.run(2.f);  // the win or lose dialog comes in
            ++played;
            cleared += driver.won();
            gameSeconds += pilot.seconds();
            std::printf("%s %d: %s after %.0f s of game time (%.0f s into the soak)\n", name, level,
                        driver.won()    ? "cleared"
                        : driver.lost() ? "lost"
                                        : "left",
                        pilot.seconds(), elapsed());
            std::fflush(stdout);
        }
    }
    g_done = true;
    watchdog.join();
    std::printf("bf_soak: %d rounds played (%d cleared), %.0f s of game time in %.0f s, peak %ld MB\n",
                played, cleared, gameSeconds, elapsed(), PeakMegabytes());
    return 0;
}
