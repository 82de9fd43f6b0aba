// levelcheck: validates level files and draws a preview of one.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/levelcheck/LevelCheck.h"
#include "tools/levelcheck/LevelPreview.h"
#include "tools/levelcheck/TrapCheck.h"

namespace {

// Takes the stream from the caller, because the same text is an answer on stdout when asked for
// and an error message on stderr when no file is given.
void printHelp(std::FILE* out) {
    // The two rule texts fill the %s places in order. They go in as arguments, not as part of the
    // format, so a percent sign in them would print as it is.
    std::fprintf(out,
                 "usage: levelcheck [--preview OUT.png] FILE...\n"
                 "\n"
                 "Checks each level file and prints one line per problem,\n"
                 "  FILE: brick K (x, y): what is wrong\n"
                 "  FILE: prop rule K: what is wrong\n"
                 "  FILE: what is wrong\n"
                 "or \"FILE: ok\". Bricks and prop rules are numbered from 0 in file order.\n"
                 "The exit code is 1 when any file has a problem, 2 on a usage error.\n"
                 "\n"
                 "Checks: the file is JSON with an object at the top; \"nWidth\", \"nHeight\" and\n"
                 "\"nBallCt\" are integers and \"vBrick\", \"vPropTime\" arrays of strings; the grid\n"
                 "is at least 1 x 1; each brick has at least 5 whole-number fields, lies inside\n"
                 "the grid, is of kind 0 (brick) or 1 (grey brick), has a palette index of 1 or\n"
                 "more and a cell of its own; there is a destructible brick; every destructible\n"
                 "brick can be reached; each prop rule has 3 whole numbers, lose count >= 0,\n"
                 "0 <= lower <= upper seconds, and a lose count no earlier rule has.\n"
                 "\n"
                 "Reachability:\n%s"
                 "\n"
                 "A file without problems is also looked at for trap shapes, each printed as\n"
                 "  FILE: warning: brick K (x, y): what   or   FILE: warning: what\n"
                 "Warnings leave the exit code alone: a sweep of real rounds (levelsweep)\n"
                 "decides whether a ball really gets caught.\n"
                 "%s"
                 "\n"
                 "--preview OUT.png draws the first FILE as the game lays it out in its\n"
                 "720 x 720 band; bricks with a problem are crossed out.\n",
                 levelcheck::reachabilityRule(), levelcheck::trapRules());
}

}  // namespace

// Reads the whole command line before opening a level, so a bad option after some file names stops
// the run with code 2 and nothing checked.
int main(int argc, char** argv) {
    std::string preview;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help wins over whatever follows it, but a usage error earlier on the line has already
        // ended the run.
        if (a == "--help" || a == "-h") {
            printHelp(stdout);
            return 0;
        }
        if (a == "--preview") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "levelcheck: --preview needs the name of a PNG file\n");
                return 2;
            }
            // The next argument is taken as the name even if it starts with a dash, and stepping i
            // keeps it out of the file list. When the option is repeated, the last name counts.
            preview = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here; it is kept as a file name.
            std::fprintf(stderr, "levelcheck: unknown option %s (see --help)\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        printHelp(stderr);
        return 2;
    }

    bool allOk = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const levelcheck::LevelReport report = levelcheck::checkLevelFile(files[i]);
        for (const levelcheck::Problem& p : report.problems) {
            std::printf("%s\n", levelcheck::formatProblem(files[i], p).c_str());
        }
        // Warnings are only printed: allOk follows report.ok() and the preview.
        for (const levelcheck::Warning& w : report.warnings) {
            std::printf("%s\n", levelcheck::formatWarning(files[i], w).c_str());
        }
        if (report.ok()) std::printf("%s: ok\n", files[i].c_str());
        // One bad file does not end the loop, so the files after it are still checked and the code
        // at the end covers them all.
        allOk = allOk && report.ok();
        // The first file is drawn even when it has problems, since the crosses are there to show
        // them.
        if (i == 0 && !preview.empty()) {
            std::string error;
            if (!levelcheck::writePreview(report, preview, error)) {
                std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
                // A picture that cannot be written gives exit code 1 even if each level is fine.
                allOk = false;
            }
        }
    }
    return allOk ? 0 : 1;
}
