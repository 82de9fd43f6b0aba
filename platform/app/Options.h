#pragma once
// Command-line options shared by every run mode of the desktop build.
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct AppOptions {
    bool headless = false;
    int frames = -1;  // frames to run; -1 = until the window closes
    int width = 450;  // window size in pixels
    int height = 800;
    bool sizeGiven = false;               // --size was given; otherwise a window opens at its last size
    bool fullscreen = false;              // --fullscreen; otherwise as the last run's window ended
    std::string screenshot;               // PNG of the last frame, empty = none
    std::string saveDir;                  // empty = the default save folder
    std::string assets;                   // a folder or a zip; empty = the installed asset folder
    std::vector<std::string> assetRoots;  // filled by the entry point: --assets or the installed folder
    std::string lang;                     // device language tag, empty = from the environment
    bool seedSet = false;
    uint32_t seed = 0;
    int level = -1;               // start straight in this level, -1 = home
    std::string mode = "normal";  // normal | hard, with level
    std::string host = "sim";     // sim | novideo | debug; the phone library passes phone or debug
    std::string record;           // write a replay of this run here, empty = none
    std::string replay;           // play this recording instead of live input, empty = none
    bool gallery = false;         // the widget gallery instead of the game
    bool help = false;
    bool version = false;
};

/// Parses argv; on a bad option returns false and fills error with a sentence.
bool parseOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);
/// The option list for --help.
const char* optionsUsage();

}  // namespace pf
