#pragma once
// The level designs that sweeps of real rounds turned down. leveltune plays the generator's levels,
// writes each design that broke a rule into the verdict file, and the generator builds those levels
// again with the next salt; the file is part of the source, so every build writes the same levels.
#include <cstdint>
#include <string>
#include <vector>

namespace levelgen {

/// One design turned down: the level and the hash of its file text (designHash).
struct Verdict {
    int level = 0;
    uint64_t design = 0;
    std::string why;
};

/// FNV-1a hash of a level's file text: the design, its colours and its prop rules.
uint64_t designHash(const std::string& levelText);

/// Reads a verdict file: lines "LEVEL HASH WHY" (the hash in hexadecimal), '#' starts a comment.
/// False with `error` set when the file cannot be read or a line is not of that form.
bool readVerdicts(const std::string& path, std::vector<Verdict>& out, std::string& error);

/// Writes the verdicts in that form, in order of level, under a comment that says what they are.
bool writeVerdicts(const std::string& path, const std::vector<Verdict>& verdicts, std::string& error);

/// The shipped verdict file (tools/levelgen/sweep-verdicts.txt), read once; empty when it is missing.
const std::vector<Verdict>& shippedVerdicts();

/// Whether a verdict turned down this level's design.
bool turnedDown(const std::vector<Verdict>& verdicts, int level, const std::string& levelText);

}  // namespace levelgen
