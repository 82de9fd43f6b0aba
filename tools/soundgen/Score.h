#pragma once
// Written music for the synthesiser: note lines such as "E5/4 G5/4 r/8"
// (name or rest, then length in sixteenth notes) and chord names per bar.
#include <string>
#include <vector>

namespace soundgen {

struct ScoreNote {
    int midi;   // -1 for a rest
    int steps;  // sixteenth notes
};

/// Parses a note line; '|' may separate bars and is ignored. Throws
/// std::invalid_argument naming the bad token.
std::vector<ScoreNote> parseLine(const std::string& line);
/// Total length of a line in sixteenth notes.
int lineSteps(const std::vector<ScoreNote>& line);

struct Chord {
    int pitchClass = 0;                   // 0 = C .. 11 = B
    std::vector<int> intervals{0, 4, 7};  // semitones above the root
};

/// "C", "Am", "F#m", "G7", "Bb"; throws std::invalid_argument otherwise.
Chord parseChord(const std::string& name);

/// Samples per sixteenth note at bpm; throws unless it is a whole number, so a
/// loop of whole bars is a whole number of samples.
long long stepFrames(int bpm);

}  // namespace soundgen
