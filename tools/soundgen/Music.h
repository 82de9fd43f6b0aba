#pragma once
// The two looping music tracks: melody, arpeggio, bass, an optional pad and
// soft drums over one chord per bar. A track is a whole number of bars long.
#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

namespace soundgen {

struct Song {
    int bpm = 120;
    std::vector<std::string> chords;  // one per bar; the song is this many bars long
    std::string melody;               // a note line as long as all bars together
    std::string bass;           // one bar of degrees: R root, 3 third, 5 fifth, 8 octave ("R/6 5/2 ...")
    std::vector<int> arpSteps;  // sixteenths per arpeggio note, one per bar (0: silent bar)
    // Sixteen characters per bar: 'X' accent, 'x' normal hit, anything else rest.
    std::string kick, snare, hat;
    std::string snareFill;            // replaces the snare in the bars listed in fillBars
    std::vector<int> fillBars;        // 1-based
    Voice lead, arp, bassVoice, pad;  // a pad with gain 0 is left out
    int echoSteps = 3;                // lead echo delay in sixteenths
    float echoFeedback = 0.3f, echoWet = 0.25f;
};

/// Renders a song as a seamless loop. Throws std::invalid_argument when the
/// written parts do not fit the bars.
Track renderSong(const Song& song);

/// Samples in one loop of the song.
long long songFrames(const Song& song);

const Song& homeSong();
const Song& gameSong();

}  // namespace soundgen
