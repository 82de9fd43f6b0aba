// levelgen OUTDIR: writes the shipped levels to OUTDIR/data, the same files on every run.
#include <cstdio>
#include <string>

#include "tools/levelgen/LevelGen.h"

// Passes the single argument to writeAll as the output directory. A wrong argument count or a
// leading dash prints the usage and returns 2, so an option such as -h never becomes a directory
// name. A failed write returns 1 with the message on stderr, success 0.
int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).rfind('-', 0) == 0) {
        std::fprintf(stderr,
                     "usage: levelgen OUTDIR\n"
                     "Writes OUTDIR/data/Config.json and OUTDIR/data/1.json ... %d.json.\n"
                     "Every level is checked like levelcheck does before it is written; a design\n"
                     "listed in tools/levelgen/sweep-verdicts.txt (leveltune writes it) is built\n"
                     "again with the next salt.\n",
                     levelgen::kLevelCount);
        return 2;
    }
    std::string error;
    if (!levelgen::writeAll(argv[1], error, stdout)) {
        std::fprintf(stderr, "levelgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
