#pragma once
// Which asset root the desktop game reads: --assets when given (a folder or a
// zip), else the folder its install puts beside the binary, found from the
// binary's own place, else the one under the install prefix it was built for.
#include <string>
#include <vector>

/// The roots to try, best first: only given when it is not empty.
std::vector<std::string> AssetRootCandidates(const std::string& binaryDir, const std::string& given);

/// Whether root (a folder or a zip) holds the game: its "data/Config.json".
bool HoldsTheGame(const std::string& root);

/// The first candidate that holds the game; empty with a sentence in error when none does.
std::string FindAssetRoot(const std::string& binaryDir, const std::string& given, std::string& error);

/// The folder of the running binary (from /proc/self/exe, else argv0).
std::string BinaryDir(const char* argv0);
