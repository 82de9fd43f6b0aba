/*
 * Parses note lines and chord names into numbers and works out how many samples a sixteenth lasts.
 * Both parsers rely on noteMidi for pitch names, and bad text or an unusable tempo throws
 * std::invalid_argument instead of being skipped.
 */
#include "tools/soundgen/Score.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tools/soundgen/Synth.h"

namespace soundgen {

std::vector<ScoreNote> parseLine(const std::string& line) {
    std::vector<ScoreNote> out;
    std::string spaced = line;
    std::replace(spaced.begin(), spaced.end(), '|', ' ');
    std::istringstream in(spaced);
    std::string token;
    while (in >> token) {
        const size_t slash = token.find('/');
        if (slash == std::string::npos) throw std::invalid_argument("note \"" + token + "\" has no /length");
        const std::string name = token.substr(0, slash);
        int steps = 0;
        // stoi's own exceptions are turned into length 0, so the error below can name the token.
        try {
            steps = std::stoi(token.substr(slash + 1));
        } catch (const std::exception&) {
            steps = 0;
        }
        if (steps <= 0) throw std::invalid_argument("note \"" + token + "\" has no positive length");
        // noteMidi also returns −1 for a bad name, so the next line must look at the name again to
        // tell a rest from a mistake.
        const int midi = name == "r" ? -1 : noteMidi(name);
        if (name != "r" && midi < 0) throw std::invalid_argument("note \"" + token + "\" is not a note name");
        out.push_back({midi, steps});
    }
    return out;
}

int lineSteps(const std::vector<ScoreNote>& line) {
    int total = 0;
    for (const ScoreNote& n : line) total += n.steps;
    return total;
}

Chord parseChord(const std::string& name) {
    // noteMidi needs an octave, so a 4 is added and % 12 removes it again: "Bb" becomes "Bb4",
    // MIDI 70, pitch class 10.
    const int root =
        noteMidi(name.substr(0, name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1) + "4");
    if (root < 0) throw std::invalid_argument("chord \"" + name + "\" has no root note");
    Chord c;
    c.pitchClass = root % 12;
    std::string rest = name.substr(name.size() > 1 && (name[1] == '#' || name[1] == 'b') ? 2 : 1);
    if (!rest.empty() && rest[0] == 'm') {
        c.intervals = {0, 3, 7};
        rest.erase(0, 1);
    }
    // The 7 adds 10 semitones to major and minor alike, so "Am7" gives 0 3 7 10.
    if (rest == "7") {
        c.intervals.push_back(10);
    } else if (!rest.empty()) {
        throw std::invalid_argument("chord \"" + name + "\" is not major, minor or seventh");
    }
    return c;
}

long long stepFrames(int bpm) {
    const long long num = 60LL * kRate;
    const long long den = 4LL * bpm;
    // bpm is tested first, which keeps a zero from reaching the division. 105 bpm gives 2,646,000
    // / 420 = 6300 samples; 120 would give 5512.5 and is refused.
    if (bpm <= 0 || num % den != 0) {
        throw std::invalid_argument(std::to_string(bpm) +
                                    " bpm does not give whole samples per sixteenth note");
    }
    return num / den;
}

}  // namespace soundgen
