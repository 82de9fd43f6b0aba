/*
 * Turns the command line into an AppOptions, or into one sentence in error when a word is unknown,
 * lacks its value or is out of range. parseOptions walks argv once from left to right, with a
 * small lambda that fetches the word after an option, while parseInt and parseSize turn text into
 * range-checked numbers. Options that exclude one another are compared after the walk, so their
 * order on the command line makes no difference. The walk stops at the first mistake, so error
 * describes one problem at a time.
 */
#include "platform/app/Options.h"

#include <cstdlib>
#include <cstring>

namespace pf {
namespace {

// Takes a whole decimal number from lo to hi, both included, and writes out only on success.
// strtol stops at the first character it can't use, so requiring *end to be the terminator refuses
// "12a" (it stops at 'a') and also "abc", where it never leaves the start. A null or empty text is
// refused before strtol sees it, since an empty text would otherwise pass as 0.
bool parseInt(const char* s, long lo, long hi, long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

constexpr long kMinSide = 16, kMaxSide = 16384;  // pixels a side of --size
constexpr long kMaxFrames = 100000000;           // about 19 days of frames
constexpr long kMaxLevel = 100000;               // the most levels a pack may have

// Splits at the first 'x', so "450x800" gives "450" and "800", while "450x800x2" fails because
// "800x2" isn't a whole number. Both sides are parsed into locals first, so w and h keep their
// defaults unless both are good.
bool parseSize(const char* s, int& w, int& h) {
    if (!s) return false;
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    std::string ws(s, x);
    long lw = 0, lh = 0;
    if (!parseInt(ws.c_str(), kMinSide, kMaxSide, lw) || !parseInt(x + 1, kMinSide, kMaxSide, lh))
        return false;
    w = static_cast<int>(lw);
    h = static_cast<int>(lh);
    return true;
}

}  // namespace

// The list is kept by hand beside the chain of names in parseOptions, so an option added, renamed
// or given another default has to be changed in both places. The text is a literal and needs no
// freeing.
const char* optionsUsage() {
    return "usage: brickfield [options]\n"
           "  --headless            run without a window on the virtual clock\n"
           "  --frames N            stop after N frames (1/60 s each when headless)\n"
           "  --size WxH            window size in pixels (default: the last run's, else 450x800)\n"
           "  --fullscreen          open full screen (F11 toggles; default: as the last run ended)\n"
           "  --screenshot FILE     write the last frame to FILE (PNG)\n"
           "  --save-dir DIR        where the save file lives (default $XDG_DATA_HOME/brickfield)\n"
           "  --assets DIR|ZIP      the game's asset folder, or a zip of it (default: the installed one)\n"
           "  --lang TAG            device language, e.g. en, de, zh-Hans, ja\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --level N             start straight in level N\n"
           "  --mode normal|hard    the mode for --level\n"
           "  --host sim|novideo|debug  host stand-in: sim (default), sim without rewarded\n"
           "                        videos, or debug fallbacks\n"
           "  --record FILE         write a replay of this run to FILE\n"
           "  --replay FILE         play a recorded run again and check it comes out the same\n"
           "  --gallery             show the widget gallery\n"
           "  --help                this list\n"
           "  --version             the game's version\n";
}

// Starts at 1 because argv[0] is the program's name. An option given twice keeps its last value.
// When it returns false, o still holds what was read before the mistake, so a caller should not
// run with it. --help and --version only set a flag and the walk goes on, so a bad option after
// them still fails.
bool parseOptions(int argc, const char* const* argv, AppOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Returns the word after the current option, or null with error already filled, so the
        // callers just return false. Only words starting with two dashes are taken for options: in
        // "--frames -5" the -5 gets through here and is refused by the range check instead.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = "option " + a + " needs " + what + ".";
                return nullptr;
            }
            // An empty word would mean "the default" by accident: the current
            // folder for --save-dir, or the home folder's save.
            if (argv[i + 1][0] == '\0') {
                error = "option " + a + " needs " + what + ", not an empty word.";
                return nullptr;
            }
            // A value left out would take the next option as the value (a folder named "--level").
            if (std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = "option " + a + " needs " + what + ", not the option " + argv[i + 1] + ".";
                return nullptr;
            }
            // Moving i past the value keeps the loop from reading it as the next option.
            return argv[++i];
        };
        long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--gallery") {
            o.gallery = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            const char* v = value("a frame count");
            if (!v) return false;
            // The failing return uses the comma operator: error is assigned first, then the value
            // after the comma, false, is returned. Zero is a valid count, and the default of -1,
            // which means no limit, can't be typed.
            if (!parseInt(v, 0, kMaxFrames, n))
                return error = "--frames wants a count from 0 to " + std::to_string(kMaxFrames) + ", not '" +
                               std::string(v) + "'.",
                       false;
            o.frames = static_cast<int>(n);
        } else if (a == "--size") {
            const char* v = value("a size like 450x800");
            if (!v) return false;
            if (!parseSize(v, o.width, o.height))
                return error = "--size wants WIDTHxHEIGHT, each from " + std::to_string(kMinSide) + " to " +
                               std::to_string(kMaxSide) + " pixels, not '" + std::string(v) + "'.",
                       false;
            o.sizeGiven = true;
        } else if (a == "--screenshot") {
            const char* v = value("a PNG file name");
            if (!v) return false;
            o.screenshot = v;
        } else if (a == "--save-dir") {
            const char* v = value("a folder");
            if (!v) return false;
            o.saveDir = v;
        } else if (a == "--assets") {
            const char* v = value("a folder or a zip");
            if (!v) return false;
            o.assets = v;
        } else if (a == "--lang") {
            const char* v = value("a language tag");
            if (!v) return false;
            o.lang = v;
        } else if (a == "--seed") {
            const char* v = value("a number");
            if (!v) return false;
            if (!parseInt(v, 0, 4294967295L, n))
                return error = "--seed wants a number from 0 to 4294967295, not '" + std::string(v) + "'.",
                       false;
            o.seed = static_cast<uint32_t>(n);
            // Zero is a valid seed, so this flag is what tells "--seed 0" from no seed at all.
            o.seedSet = true;
        } else if (a == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            if (!parseInt(v, 1, kMaxLevel, n))
                return error = "--level wants a level number from 1 to " + std::to_string(kMaxLevel) +
                               ", not '" + std::string(v) + "'.",
                       false;
            o.level = static_cast<int>(n);
        } else if (a == "--mode") {
            const char* v = value("normal or hard");
            if (!v) return false;
            o.mode = v;
            if (o.mode != "normal" && o.mode != "hard")
                return error = "--mode wants normal or hard, not '" + o.mode + "'.", false;
        } else if (a == "--host") {
            const char* v = value("sim, novideo or debug");
            if (!v) return false;
            o.host = v;
            if (o.host != "sim" && o.host != "novideo" && o.host != "debug")
                return error = "--host wants sim, novideo or debug, not '" + o.host + "'.", false;
        } else if (a == "--record") {
            const char* v = value("a file name");
            if (!v) return false;
            o.record = v;
        } else if (a == "--replay") {
            const char* v = value("a recording");
            if (!v) return false;
            o.replay = v;
        } else {
            error = "unknown option '" + a + "' (see --help).";
            return false;
        }
    }
    // Checked here and not inside the loop, because either option of a pair may come first.
    if (!o.replay.empty() && !o.saveDir.empty())
        return error = "--replay plays on a copy of the save it was recorded with; leave out --save-dir.",
               false;
    if (!o.replay.empty() && o.replay == o.record)
        return error = "--record would overwrite the recording that --replay plays.", false;
    return true;
}

}  // namespace pf
