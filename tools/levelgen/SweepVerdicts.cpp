/*
 * Stores the level designs that sweeps rejected as text lines and answers whether a freshly built
 * level is one of them. writeVerdicts and readVerdicts share one line form, so what the first
 * writes the second accepts. shippedVerdicts loads the list once per process, and turnedDown
 * compares a level's number and designHash with it. The hash covers the exact text, so a change of
 * one byte in a level's output makes its old verdict stop matching.
 */
#include "tools/levelgen/SweepVerdicts.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace levelgen {

uint64_t designHash(const std::string& levelText) {
    uint64_t h = 0xcbf29ce484222325ull;
    // Reading bytes as unsigned keeps the hash the same where plain char is signed.
    for (unsigned char c : levelText) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

bool readVerdicts(const std::string& path, std::vector<Verdict>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    out.clear();
    std::string line;
    // Skipped lines count too, so the number in an error matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream fields(line);
        Verdict v;
        std::string hash;
        if (!(fields >> v.level >> hash) || v.level < 1 || hash.empty() ||
            hash.find_first_not_of("0123456789abcdef") != std::string::npos || hash.size() > 16) {
            error = path + ":" + std::to_string(number) + ": not \"LEVEL HASH WHY\": " + line;
            return false;
        }
        // At most 16 lower-case hex digits got this far, so the value fits 64 bits and stoull
        // cannot throw.
        v.design = std::stoull(hash, nullptr, 16);
        std::getline(fields >> std::ws, v.why);
        out.push_back(v);
    }
    return true;
}

bool writeVerdicts(const std::string& path, const std::vector<Verdict>& verdicts, std::string& error) {
    std::vector<Verdict> sorted = verdicts;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Verdict& a, const Verdict& b) { return a.level < b.level; });
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "# Level designs that sweeps of real rounds turned down, written by leveltune: level, the hash "
           "of\n"
           "# the level file's text, and the rule it broke. levelgen builds such a level with its next "
           "salt.\n";
    for (const Verdict& v : sorted) {
        char hash[32];
        // Padding to 16 digits stays within the reader's limit: 255 becomes 00000000000000ff.
        std::snprintf(hash, sizeof hash, "%016" PRIx64, v.design);
        out << v.level << ' ' << hash << ' ' << v.why << '\n';
    }
    if (!out.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

const std::vector<Verdict>& shippedVerdicts() {
    static const std::vector<Verdict> all = [] {
        std::vector<Verdict> v;
        std::string error;
        if (!readVerdicts(BF_SWEEP_VERDICTS, v, error)) v.clear();
        return v;
    }();
    return all;
}

bool turnedDown(const std::vector<Verdict>& verdicts, int level, const std::string& levelText) {
    // Levels without a verdict skip the hashing.
    if (std::none_of(verdicts.begin(), verdicts.end(), [&](const Verdict& v) { return v.level == level; }))
        return false;
    const uint64_t h = designHash(levelText);
    return std::any_of(verdicts.begin(), verdicts.end(),
                       [&](const Verdict& v) { return v.level == level && v.design == h; });
}

}  // namespace levelgen
