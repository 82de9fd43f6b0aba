// levelsweep: plays levels headless with the autopilot in several variants,
// in parallel processes, and reports how each run ended.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/levelsweep/CurvePlot.h"
#include "tools/levelsweep/SweepReport.h"
#include "tools/levelsweep/VariantRun.h"
#include "tools/levelsweep/Workers.h"

namespace fs = std::filesystem;
using namespace levelsweep;

namespace {

// Bounds only the default process count; an explicit -j may ask for more.
constexpr int kMaxProcesses = 8;  // the machines this runs on are shared
// By the scheme in the help text, 20 variants are five launch angles with four seeds each: v = 0
// ... 19 gives 1 + v / 5 from 1 to 4.
constexpr int kDefaultVariants = 20;
// The help text, the search for spikes and the heading of their list all take this one value, so
// they agree when it changes.
constexpr float kSpikeFactor = 3.f;

void printHelp(std::FILE* out) {
    // The text holds three conversions, two %d and one %.0f, and the arguments after it must keep
    // that order. A new percent sign in the text has to be doubled.
    std::fprintf(out,
                 "usage: levelsweep [options] [DIR]\n"
                 "\n"
                 "Plays levels headless with the test autopilot and tells how every run ended.\n"
                 "DIR is an asset folder holding data/1.json ... (or that data folder itself);\n"
                 "by default the shipped assets.\n"
                 "\n"
                 "  --levels LIST  levels to play, e.g. 1-10,40,182 (default: every level in DIR)\n"
                 "  --modes LIST   normal, hard or normal,hard (default)\n"
                 "  --variants K   play variants 0 ... K-1 of each level (default %d)\n"
                 "  --variant V    play only variant V\n"
                 "  --time S       game seconds a run may take before it is a timeout (default 900)\n"
                 "  -j N           worker processes (default: the cores, at most %d)\n"
                 "  --size WxH     frame size in pixels (default 450x800)\n"
                 "  --table FILE   also write the summary as a Markdown table to FILE\n"
                 "  --plot FILE    draw the difficulty curve of the first mode as a PNG: median time\n"
                 "                 to clear by level in its band, and the lives lost per run\n"
                 "  --shots DIR    write the last frame of every run into DIR (levelN-MODE-vV.png)\n"
                 "  --replays DIR  keep the recording of every failed run in DIR (levelN-MODE-vV.replay;\n"
                 "                 default: levelsweep-replays in the temporary folder)\n"
                 "\n"
                 "Variant v launches first at 0.9 + 0.15 * (v mod 5) rad and seeds the game and\n"
                 "the autopilot with 1 + v / 5; every other launch is mirrored.\n"
                 "A run ends when the level is cleared, or as one of these failures:\n"
                 "  loop     no brick broken and no ball near the paddle for 60 s of flight\n"
                 "  wedged   a ball in flight moved less than a unit for 2 s\n"
                 "  timeout  not cleared within the time limit\n"
                 "  lost     the autopilot lost every life\n"
                 "  crashed  the process playing it died; no-round: the level did not start\n"
                 "Every run is recorded; a failure keeps its recording, which the game\n"
                 "plays again exactly (brickfield --replay FILE, in a window to watch it), and\n"
                 "with the sweep command that plays the variant again. The levels whose\n"
                 "median time to clear is above %.0f times that of the ten levels around them are\n"
                 "listed as spikes. The exit code is 1 when any run failed, 2 on a usage error.\n",
                 kDefaultVariants, kMaxProcesses, static_cast<double>(kSpikeFactor));
}

// The command line after parse(), with the defaults for what was not given. An empty path means
// that the output was not asked for, except for dir and replays, which findRoot() and main() fill
// with a default place.
struct Options {
    std::string dir;   // as given; empty: the shipped assets
    std::string root;  // the asset root holding data/
    std::string levels;
    // Not empty after a successful parse(): --modes either leaves at least one name or fails. The
    // plot relies on this when it takes the first one.
    std::vector<std::string> modes = {"normal", "hard"};
    int variants = kDefaultVariants;
    // -1 means not given. From 0 up it wins over variants, and each level and mode gets this
    // single run.
    int onlyVariant = -1;
    float time = 900.f;
    // 0 means not given; main() then goes by the number of cores.
    int processes = 0;
    int width = 450, height = 800;
    std::string table;
    std::string plot;
    std::string shots;
    std::string replays;
    bool worker = false;
    // Holds what shapes a run: the folder, --time, --size, --shots and --replays, each option
    // followed by its value. Levels, modes and variants are left out because the jobs carry them.
    // The commands printed for failures are built from this list too, so a new option that changes
    // how a run plays belongs here.
    std::vector<std::string> passOn;  // the options a worker needs
};

// Reads a list such as "1-3,7" and appends to out: the part "1-3" gives 1, 2, 3, then "7" gives 7.
// Order and duplicates stay as written. An empty part, as in "1,,2" or after a trailing comma,
// fails, and so does a falling range such as "5-3". On failure out may already hold the parts read
// before.
bool parseList(const std::string& text, std::vector<int>& out) {
    size_t at = 0;
    while (at <= text.size()) {
        // Without a further comma find() returns npos, and min() turns that into the end of the
        // text. The step to comma + 1 then lands past the size and ends the loop.
        const size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        int a = 0, b = 0;
        char dash = 0;
        // The count of fields read tells the forms apart: "7" gives 1, "1-10" gives 3, while "7x"
        // or "7-" gives 2 and is turned down.
        const int got = std::sscanf(part.c_str(), "%d%c%d", &a, &dash, &b);
        if (got == 1) {
            out.push_back(a);
        } else if (got == 3 && dash == '-' && a <= b) {
            for (int n = a; n <= b; ++n) out.push_back(n);
        } else {
            return false;
        }
        at = comma + 1;
    }
    return !out.empty();
}

// Returns false every time, so that a caller can print the message and fail in one return
// statement.
bool usage(const std::string& message) {
    std::fprintf(stderr, "levelsweep: %s (see --help)\n", message.c_str());
    return false;
}

// Fills o from the arguments, and returns false after a message at the first one it cannot use.
// Nothing is checked against the disk here; that is left to findRoot() and main().
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like, even one that starts with a dash, and
        // moves i past it so that the loop does not read it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return usage(a + " needs a value");
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            printHelp(stdout);
            // Ends the program at once, so arguments after --help are not looked at.
            std::exit(0);
        } else if (a == "--worker") {
            o.worker = true;
        } else if (a == "--levels") {
            if (!value(o.levels)) return false;
        } else if (a == "--modes") {
            if (!value(v)) return false;
            // The given list replaces the default pair instead of adding to it. An empty value is
            // turned down below as an unknown mode.
            o.modes.clear();
            for (size_t at = 0; at <= v.size();) {
                const size_t comma = std::min(v.find(',', at), v.size());
                const std::string m = v.substr(at, comma - at);
                if (m != "normal" && m != "hard") return usage("unknown mode \"" + m + "\"");
                o.modes.push_back(m);
                at = comma + 1;
            }
        } else if (a == "--variants" || a == "--variant") {
            if (!value(v)) return false;
            const int n = std::atoi(v.c_str());
            // The two options share a branch but not a range: a count has to be 1 or more, while
            // variant numbers start at 0.
            if (a == "--variants" ? n < 1 : (n < 0 || v.empty()))
                return usage("bad count " + v + " for " + a);
            (a == "--variants" ? o.variants : o.onlyVariant) = n;
        } else if (a == "--time") {
            if (!value(v)) return false;
            o.time = std::strtof(v.c_str(), nullptr);
            // Written as a negation so that NaN fails too. Text that is no number reads as 0 and
            // is turned down here as well.
            if (!(o.time > 0.f)) return usage("--time needs a number of seconds above 0");
            o.passOn.insert(o.passOn.end(), {a, v});
        } else if (a == "-j") {
            if (!value(v)) return false;
            o.processes = std::atoi(v.c_str());
            if (o.processes < 1) return usage("-j needs a number of processes of 1 or more");
        } else if (a == "--size") {
            if (!value(v)) return false;
            if (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 16 || o.height < 16)
                return usage("--size wants WxH, e.g. 450x975");
            o.passOn.insert(o.passOn.end(), {a, v});
        } else if (a == "--table") {
            if (!value(o.table)) return false;
        } else if (a == "--plot") {
            if (!value(o.plot)) return false;
        } else if (a == "--shots") {
            if (!value(o.shots)) return false;
            o.passOn.insert(o.passOn.end(), {a, o.shots});
        } else if (a == "--replays") {
            if (!value(o.replays)) return false;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here, because of the size test; it is taken as the folder.
            return usage("unknown option " + a);
        } else if (o.dir.empty()) {
            o.dir = a;
            o.passOn.push_back(a);
        } else {
            return usage("one folder at most");
        }
    }
    return true;
}

// The asset root of DIR: DIR itself when it holds data/, its parent when it is the data folder.
bool findRoot(Options& o) {
    // Picks the folder whose data/ holds the levels. With DIR given as assets or as assets/data,
    // the root is assets in both cases. The error_code overloads make a missing path count as no
    // folder instead of throwing.
    if (o.dir.empty()) {
        o.root = BF_ASSET_DIR;
        return true;
    }
    std::error_code ec;
    const fs::path dir = fs::absolute(o.dir, ec);
    if (fs::is_directory(dir / "data", ec)) {
        o.root = dir.string();
        return true;
    }
    if (dir.filename() == "data" && fs::is_directory(dir, ec)) {
        o.root = dir.parent_path().string();
        return true;
    }
    std::fprintf(stderr, "levelsweep: %s holds no data/ folder of levels\n", o.dir.c_str());
    return false;
}

// Level numbers with a file in root/data, in order.
std::vector<int> levelsIn(const std::string& root) {
    // The set sorts by number, so 2 comes before 10 whatever order the folder lists them in. The
    // binary search in main() depends on that order.
    std::set<int> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / "data", ec)) {
        const std::string name = entry.path().filename().string();
        // Six characters are the shortest possible name, such as 1.json. The test also keeps the
        // stem from being empty where stem[0] is read.
        if (name.size() < 6 || name.substr(name.size() - 5) != ".json") continue;
        const std::string stem = name.substr(0, name.size() - 5);
        // Takes plain numbers without a leading zero: 12.json counts, while 012.json, 0.json and
        // notes.json are passed over. Each number thus has one possible file name.
        if (stem.find_first_not_of("0123456789") != std::string::npos || stem[0] == '0') continue;
        found.insert(std::atoi(stem.c_str()));
    }
    return {found.begin(), found.end()};
}

// Makes a word that can be pasted into a POSIX shell. Text made of harmless characters stays
// readable as it is; anything else goes in single quotes.
std::string shellQuote(const std::string& s) {
    if (s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-=,") ==
        std::string::npos)
        return s;
    std::string out = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// Runs in one of two roles. A worker answers jobs and leaves early; the parent checks the input,
// hands out the jobs, gathers the results and prints the report. Exit code 2 stands for input or
// folders that cannot be used, found before a run starts.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (!findRoot(o)) return 2;

    // What all runs share. Level, mode and variant are still open, and screenshot and record hold
    // folders here, not files.
    RunSetup base;
    base.assetRoot = o.root;
    base.limits.timeLimit = o.time;
    base.width = o.width;
    base.height = o.height;
    base.screenshot = o.shots;
    if (!o.shots.empty()) {
        std::error_code ec;
        fs::create_directories(o.shots, ec);
    }
    if (!o.worker) {
        std::error_code ec;
        if (o.replays.empty()) o.replays = (fs::temp_directory_path(ec) / "levelsweep-replays").string();
        fs::create_directories(o.replays, ec);
        // The result of create_directories is not looked at; this test decides, and it also passes
        // when the folder was there before.
        if (!fs::is_directory(o.replays, ec)) {
            std::fprintf(stderr, "levelsweep: cannot make the folder %s for the recordings\n",
                         o.replays.c_str());
            return 2;
        }
        // Made absolute before it is passed on and printed, so that the recording paths in the
        // failure list hold from any working directory.
        o.replays = fs::absolute(o.replays, ec).string();
        o.passOn.insert(o.passOn.end(), {"--replays", o.replays});
    }
    base.record = o.replays;

    if (o.worker) {
        // Answers go out on a copy of stdout; what the libraries print there is dropped.
        const int answers = ::dup(1);
        // The copy has to be taken before this step: dup2 points descriptor 1 at /dev/null, and
        // the way back to the parent then exists only in answers.
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) ::dup2(null, 1);
        // Jobs come in on descriptor 0. A worker ends here and does not reach the job list or the
        // report.
        return serveJobs(base, 0, answers);
    }

    const std::vector<int> available = levelsIn(o.root);
    std::vector<int> levels;
    if (o.levels.empty()) {
        levels = available;
    } else if (!parseList(o.levels, levels)) {
        std::fprintf(stderr, "levelsweep: --levels wants a list like 1-10,40 (see --help)\n");
        return 2;
    }
    // Every asked level is checked before the first run, so a wrong number ends the sweep at once
    // and not after minutes of play.
    for (int n : levels) {
        if (!std::binary_search(available.begin(), available.end(), n)) {
            std::fprintf(stderr, "levelsweep: %s/data has no level %d\n", o.root.c_str(), n);
            return 2;
        }
    }
    // Reached with an empty list only when --levels was not given, since parseList() fails on an
    // empty one. Past this point there is at least one job.
    if (levels.empty()) {
        std::fprintf(stderr, "levelsweep: %s/data holds no level files\n", o.root.c_str());
        return 2;
    }

    // One job per level, mode and variant, in that nesting: 2 levels in 2 modes with 20 variants
    // give 80 jobs.
    std::vector<Job> jobs;
    for (int n : levels) {
        for (const std::string& mode : o.modes) {
            if (o.onlyVariant >= 0) {
                jobs.push_back({n, mode, o.onlyVariant});
            } else {
                for (int v = 0; v < o.variants; ++v) jobs.push_back({n, mode, v});
            }
        }
    }
    // hardware_concurrency() may return 0 when the number is not known.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int processes = o.processes > 0 ? o.processes : std::min(cores, kMaxProcesses);
    // No more processes than jobs. A single level, mode and variant thus ends up with one process
    // and is played right here.
    processes = std::min<int>(processes, static_cast<int>(jobs.size()));

    std::printf(
        "levelsweep: %zu levels x %zu modes x %d variants = %zu runs in %d process%s, "
        "%.0f s of game time each at most.\n",
        levels.size(), o.modes.size(), o.onlyVariant >= 0 ? 1 : o.variants, jobs.size(), processes,
        processes == 1 ? "" : "es", static_cast<double>(o.time));
    std::printf("Every run is recorded; failed runs keep their recordings in %s.\n\n", o.replays.c_str());
    // Output to a file or pipe is held back in a buffer; flushing puts the header out before the
    // long wait.
    std::fflush(stdout);

    std::vector<JobResult> results;
    size_t failed = 0;
    const auto start = std::chrono::steady_clock::now();
    // Takes each result from either way of playing. Progress goes to stderr, which keeps the
    // report on stdout free of it.
    auto collect = [&](const JobResult& r) {
        results.push_back(r);
        if (r.result.ending != Ending::Cleared) ++failed;
        // A line about every twentieth of the jobs: 80 jobs give a step of 4. Below 20 jobs the
        // division yields 0, so max() makes it one line per run and keeps the modulo from dividing
        // by zero. The second condition below adds the last line when the total is no multiple of
        // the step.
        const size_t step = std::max<size_t>(1, jobs.size() / 20);
        if (results.size() % step == 0 || results.size() == jobs.size()) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::fprintf(stderr, "levelsweep: %zu/%zu runs, %zu failed, %.0f s\n", results.size(),
                         jobs.size(), failed, s);
        }
    };
    if (processes <= 1) {
        for (const Job& job : jobs) {
            // A fresh copy for each job, so no path or variant carries over from the run before.
            // The folders in base become file names made by runName(), which the replay commands
            // below use again.
            RunSetup setup = base;
            setup.level = job.level;
            setup.mode = job.mode;
            setup.variant = job.variant;
            if (!o.shots.empty()) setup.screenshot = o.shots + "/" + runName(job) + ".png";
            setup.record = o.replays + "/" + runName(job) + ".replay";
            collect({job, playVariant(setup)});
        }
    } else {
        std::string error;
        // On Linux this path names the running program itself, so the workers are the same build
        // however it was called. When this fails, no report is printed, even if some results have
        // come in.
        if (!runInWorkers("/proc/self/exe", o.passOn, processes, jobs, collect, error)) {
            std::fprintf(stderr, "levelsweep: %s\n",
                         error.empty() ? "the workers stopped early" : error.c_str());
            return 1;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const std::vector<LevelRow> rows = tabulate(results);
    std::printf("%s\n", levelTable(rows).c_str());

    // Gives two ways to see a failed run again: the game playing the recording, or a sweep of just
    // this level, mode and variant under the same options.
    auto repeat = [&](const Job& job) {
        std::string cmd = shellQuote(BF_BRICKFIELD_EXE) + " --replay " +
                          shellQuote(o.replays + "/" + runName(job) + ".replay") +
                          "\n    or: " + shellQuote(argv[0]) + " --levels " + std::to_string(job.level) +
                          " --modes " + job.mode + " --variant " + std::to_string(job.variant);
        for (size_t i = 0; i < o.passOn.size(); ++i) {
            // Both options only say where output goes and do not change the play. The extra step
            // skips the value that follows, so --time 300 --replays /tmp/r adds only --time 300.
            if (o.passOn[i] == "--shots" || o.passOn[i] == "--replays") {
                ++i;
                continue;
            }
            cmd += " " + shellQuote(o.passOn[i]);
        }
        return cmd;
    };
    const std::string failures = failureList(rows, repeat);
    std::printf("Failures: %zu of %zu runs\n%s\n", failed, results.size(), failures.c_str());

    const std::vector<Spike> spikes = findSpikes(rows, kSpikeFactor);
    std::printf("Spikes: %zu\n%s\n", spikes.size(), spikeList(spikes, kSpikeFactor).c_str());

    // Spikes and broken rules are only reported; neither they nor the size of the lists changes
    // the exit code.
    const std::vector<Breach> breaches = findBreaches(rows, LevelRules{});
    std::printf("Levels that break a rule: %zu\n%s\n", breaches.size(), breachList(breaches).c_str());
    if (!o.plot.empty()) {
        std::string error;
        // Draws only the first mode as given: with --modes hard,normal that is hard.
        if (!writeCurvePlot(rows, o.modes.front(), LevelRules{}, BF_FONT_ROOT "/Font/DejaVuSans.ttf", o.plot,
                            error)) {
            std::fprintf(stderr, "levelsweep: %s\n", error.c_str());
            return 1;
        }
    }

    const std::string summary = summaryMarkdown(rows);
    std::printf("%s\nWall time %.0f s.\n", summary.c_str(), wall);
    if (!o.table.empty()) {
        std::ofstream out(o.table, std::ios::binary | std::ios::trunc);
        out << summary;
        // Flushing pushes the text out, so a write error shows here. A file that could not be
        // opened has already set the stream's fail state, and this one test catches both.
        if (!out.flush()) {
            std::fprintf(stderr, "levelsweep: cannot write %s\n", o.table.c_str());
            return 1;
        }
    }
    return failed == 0 ? 0 : 1;
}
