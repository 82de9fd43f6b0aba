// leveltune: builds the levels, plays each new design with the sweep's autopilot, turns down every
// design that breaks a rule of the sweep (a stall, a slowest run far from the median, a dip or a bump
// in the difficulty curve, a run not cleared), and builds again until every level keeps the rules.
// Then it writes the verdicts into the generator's source and the levels into the assets.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/levelgen/LevelGen.h"
#include "tools/levelgen/SweepVerdicts.h"
#include "tools/levelsweep/SweepReport.h"
#include "tools/levelsweep/Workers.h"

namespace fs = std::filesystem;

namespace {

// Three times the variants of the standard sweep, so the levels keep the rules in variants it never
// plays too: every rule over the first 20 and the first 40, no failed run and no stall over all 60.
constexpr int kVariants = 60;
constexpr int kStandardVariants = 20;
constexpr int kMaxProcesses = 8;  // the machines this runs on are shared

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "usage: leveltune [--rounds N] [--variants K] [-j N] [--dry-run]\n"
                 "\n"
                 "Builds the levels as levelgen does, plays every design not played before in\n"
                 "K variants (default %d; normal mode: the mode changes no rule of a round), and turns down\n"
                 "each design that breaks a rule of the sweep:\n"
                 "  a run not cleared; a run that flies %.0f s with no brick broken and no ball\n"
                 "  back at the paddle; a slowest run over %.0f times the level's median; a median\n"
                 "  below %.2f or above %.2f times that of the %d levels around it; more lives lost\n"
                 "  per run than %.2f above theirs.\n"
                 "Each turned-down design is built again with the next salt, and the levels are\n"
                 "played again, until no level breaks a rule or N rounds (default 12) have run.\n"
                 "Then the verdicts go to %s\n"
                 "and the levels to %s/data (not with --dry-run).\n"
                 "  -j N   worker processes (default: the cores, at most %d)\n"
                 "The standard sweep plays 20 variants; the tuner plays more, so that variants\n"
                 "no sweep has played keep the rules too: every rule holds over the first 20 and\n"
                 "the first 40 variants, and no run of all K fails or stalls.\n",
                 kVariants, static_cast<double>(levelsweep::LevelRules{}.stallSeconds),
                 static_cast<double>(levelsweep::LevelRules{}.worstToMedian),
                 static_cast<double>(levelsweep::LevelRules{}.below),
                 static_cast<double>(levelsweep::LevelRules{}.above), levelsweep::LevelRules{}.around,
                 static_cast<double>(levelsweep::LevelRules{}.livesAbove), BF_SWEEP_VERDICTS, BF_ASSET_DIR,
                 kMaxProcesses);
}

const char* kindName(levelsweep::Breach::Kind k) {
    static const char* const names[] = {"failed", "stall", "uneven", "dip", "bump", "deadly"};
    return names[k];
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 12;
    int variants = kVariants;
    int processes = 0;
    bool dryRun = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            printHelp(stdout);
            return 0;
        } else if ((a == "--rounds" || a == "-j" || a == "--variants") && i + 1 < argc) {
            (a == "-j" ? processes : a == "--rounds" ? rounds : variants) = std::atoi(argv[++i]);
        } else if (a == "--dry-run") {
            dryRun = true;
        } else {
            std::fprintf(stderr, "leveltune: unknown option %s\n", a.c_str());
            printHelp(stderr);
            return 2;
        }
    }
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (processes < 1) processes = std::min(cores, kMaxProcesses);

    std::vector<levelgen::Verdict> verdicts;
    std::string error;
    if (fs::exists(BF_SWEEP_VERDICTS) && !levelgen::readVerdicts(BF_SWEEP_VERDICTS, verdicts, error)) {
        std::fprintf(stderr, "leveltune: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    const fs::path work = fs::temp_directory_path(ec) / ("leveltune-" + std::to_string(::getpid()));
    fs::create_directories(work / "data", ec);
    fs::create_directories(work / "replays", ec);

    // The runs of every design played so far, by level and the hash of its file.
    std::map<std::pair<int, uint64_t>, std::vector<levelsweep::JobResult>> played;
    const auto start = std::chrono::steady_clock::now();
    bool clean = false;
    for (int round = 1; round <= rounds && !clean; ++round) {
        const std::vector<levelgen::Level> levels = levelgen::buildAll(verdicts);
        std::vector<levelsweep::Job> jobs;
        std::vector<uint64_t> hashes;
        for (const levelgen::Level& level : levels) {
            const std::string text = levelgen::levelJson(level);
            hashes.push_back(levelgen::designHash(text));
            std::FILE* f =
                std::fopen((work / "data" / (std::to_string(level.number) + ".json")).c_str(), "wb");
            if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
                std::fprintf(stderr, "leveltune: cannot write the levels to %s\n", work.c_str());
                return 1;
            }
            if (played.count({level.number, hashes.back()})) continue;
            for (int v = 0; v < variants; ++v) jobs.push_back({level.number, "normal", v});
        }
        std::printf("round %d: %zu new designs to play (%zu runs)\n", round,
                    jobs.size() / static_cast<size_t>(std::max(1, variants)), jobs.size());
        std::fflush(stdout);
        std::map<int, std::vector<levelsweep::JobResult>> fresh;
        if (!jobs.empty() &&
            !levelsweep::runInWorkers(
                BF_LEVELSWEEP_EXE, {work.string(), "--replays", (work / "replays").string()}, processes, jobs,
                [&](const levelsweep::JobResult& r) { fresh[r.job.level].push_back(r); }, error)) {
            std::fprintf(stderr, "leveltune: %s\n", error.c_str());
            return 1;
        }
        std::vector<levelsweep::JobResult> all;
        for (const levelgen::Level& level : levels) {
            const auto key = std::make_pair(level.number, hashes[static_cast<size_t>(level.number - 1)]);
            if (fresh.count(level.number)) played[key] = fresh[level.number];
            const std::vector<levelsweep::JobResult>& runs = played[key];
            all.insert(all.end(), runs.begin(), runs.end());
        }
        // Every rule holds over the standard sweep's 20 variants and over twice as many (a median of 20 runs
        // is not that of 40); no run of all those played is lost or stalls.
        std::vector<levelsweep::Breach> breaches;
        for (const int upTo : {kStandardVariants, 2 * kStandardVariants, variants}) {
            std::vector<levelsweep::JobResult> some;
            for (const levelsweep::JobResult& r : all)
                if (r.job.variant < upTo) some.push_back(r);
            for (const levelsweep::Breach& b :
                 levelsweep::findBreaches(levelsweep::tabulate(some), levelsweep::LevelRules{})) {
                const bool fault =
                    b.kind == levelsweep::Breach::Failed || b.kind == levelsweep::Breach::Stall;
                if (upTo <= 2 * kStandardVariants || fault) breaches.push_back(b);
            }
            if (upTo >= variants) break;
        }
        std::printf("%s", levelsweep::breachList(breaches).c_str());
        clean = breaches.empty();
        int turned = 0;
        for (const levelsweep::Breach& b : breaches) {
            const uint64_t h = hashes[static_cast<size_t>(b.level - 1)];
            const bool known = std::any_of(verdicts.begin(), verdicts.end(), [&](const levelgen::Verdict& v) {
                return v.level == b.level && v.design == h;
            });
            if (known) continue;
            verdicts.push_back({b.level, h, std::string(kindName(b.kind)) + ": " + b.what});
            ++turned;
        }
        // Kept after every round, so a tuner stopped early loses none of what it played.
        if (!dryRun && turned > 0 && !levelgen::writeVerdicts(BF_SWEEP_VERDICTS, verdicts, error)) {
            std::fprintf(stderr, "leveltune: %s\n", error.c_str());
            return 1;
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("round %d: %zu rules broken, %d designs turned down, %.0f s\n\n", round, breaches.size(),
                    turned, s);
        std::fflush(stdout);
    }
    fs::remove_all(work, ec);
    if (!clean) std::printf("leveltune: some levels still break a rule after %d rounds\n", rounds);
    if (dryRun) return clean ? 0 : 1;
    if (!levelgen::writeVerdicts(BF_SWEEP_VERDICTS, verdicts, error) ||
        !levelgen::writeAll(BF_ASSET_DIR, error, nullptr, verdicts)) {
        std::fprintf(stderr, "leveltune: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %zu verdicts to %s and the levels to %s/data\n", verdicts.size(), BF_SWEEP_VERDICTS,
                BF_ASSET_DIR);
    return clean ? 0 : 1;
}
