/*
 * Turns a written song into one looping stereo track and holds the two songs themselves.
 * renderSong checks the written parts against the bars, renders the lead on its own track, echoes
 * it and mixes it in, then adds bass, arpeggio, pad and drums bar by bar. Positions are counted in
 * sixteenths and multiplied by the whole number of frames from stepFrames, so no rounding builds
 * up along the loop. The mix is circular, so notes ringing past the last bar land on the first. A
 * slow gain swell comes last and so acts on the parts alike.
 */
#include "tools/soundgen/Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "tools/soundgen/Score.h"

namespace soundgen {
namespace {

constexpr int kStepsPerBar = 16;

// The third and fifth come from the chord's own intervals, so '3' is 4 semitones over C but 3 over
// Am, and one bass pattern fits major and minor. parseBass does not check the letter; an unknown
// one throws here, while the bar is being rendered.
int degreeSemis(const Chord& c, char degree) {
    switch (degree) {
        case 'R':
            return 0;
        case '3':
            return c.intervals[1];
        case '5':
            return c.intervals[2];
        case '8':
            return 12;
        default:
            throw std::invalid_argument(std::string("bass degree '") + degree + "' is not R, 3, 5 or 8");
    }
}

// Keeps each part in its own register whatever the chord root is.
int rootIn(const Chord& c, int lowest) {
    // In C++ % keeps the sign of a negative difference, hence the + 12 and the second % 12. With
    // lowest 40, C gives (0 − 4) % 12 = −4, then 8, so MIDI 48. The result lies between lowest and
    // lowest + 11.
    return lowest + ((c.pitchClass - lowest % 12) % 12 + 12) % 12;
}

// hit is a plain function pointer, which cannot carry default arguments, so kickHit, snareHit and
// hatHit below give the drums one signature and fix their pan and decay.
void drumBar(const std::string& pattern, long long barFrame, long long step,
             void (*hit)(Track&, long long, double), Track& track, double gain) {
    for (int s = 0; s < kStepsPerBar && s < int(pattern.size()); ++s) {
        const char ch = pattern[size_t(s)];
        // With the kick's gain of 0.55, an 'X' plays at 0.55 and an 'x' at 0.33.
        if (ch == 'X' || ch == 'x') hit(track, barFrame + s * step, gain * (ch == 'X' ? 1.0 : 0.6));
    }
}

void kickHit(Track& t, long long f, double g) {
    kick(t, f, g);
}
void snareHit(Track& t, long long f, double g) {
    snare(t, f, g, 0.48f);
}
void hatHit(Track& t, long long f, double g) {
    hat(t, f, g, 0.028, 0.6f);
}

void checkPattern(const char* what, const std::string& p) {
    // An empty pattern passes: that drum then stays silent, and an empty fill leaves the normal
    // snare in place.
    if (!p.empty() && p.size() != kStepsPerBar) {
        throw std::invalid_argument(std::string(what) + " pattern must have 16 steps, it has " +
                                    std::to_string(p.size()));
    }
}

// One bar of "degree/length" tokens, e.g. "R/6 5/2 8/4 5/4".
std::vector<std::pair<char, int>> parseBass(const std::string& bar) {
    std::vector<std::pair<char, int>> out;
    std::istringstream in(bar);
    std::string token;
    int total = 0;
    while (in >> token) {
        int len = 0;
        // The size test must come first, so that token[1] exists. A malformed token, or text that
        // atoi reads as 0, leaves len at 0 and is rejected by the next test.
        if (token.size() >= 3 && token[1] == '/') len = std::atoi(token.c_str() + 2);
        if (len <= 0) throw std::invalid_argument("bass token \"" + token + "\" is not degree/length");
        out.push_back({token[0], len});
        total += len;
    }
    // The bass bar is repeated under each chord, so a short one would leave a gap and a long one
    // would run into the next bar.
    if (total != kStepsPerBar) {
        throw std::invalid_argument("the bass bar lasts " + std::to_string(total) + " sixteenths, not 16");
    }
    return out;
}

}  // namespace

// Sixteen chords at 105 bpm give 16 × 16 × 6300 = 1,612,800 frames, about 36.6 s. A tempo that
// stepFrames refuses throws here too.
long long songFrames(const Song& song) {
    return static_cast<long long>(song.chords.size()) * kStepsPerBar * stepFrames(song.bpm);
}

Track renderSong(const Song& song) {
    const long long step = stepFrames(song.bpm);
    const double stepSec = double(step) / kRate;
    const int bars = int(song.chords.size());
    if (bars == 0) throw std::invalid_argument("a song needs at least one bar");
    std::vector<Chord> chords;
    for (const std::string& name : song.chords) chords.push_back(parseChord(name));
    checkPattern("kick", song.kick);
    checkPattern("snare", song.snare);
    checkPattern("hat", song.hat);
    checkPattern("snare fill", song.snareFill);

    const long long frames = songFrames(song);
    Track mix(size_t(frames), true);

    // Lead, with its echo rendered on a track of its own.
    const std::vector<ScoreNote> melody = parseLine(song.melody);
    // Just the total is compared: parseLine drops the bar lines, so a misplaced '|' goes unnoticed
    // as long as the sum fits.
    if (lineSteps(melody) != bars * kStepsPerBar) {
        throw std::invalid_argument("the melody lasts " + std::to_string(lineSteps(melody)) +
                                    " sixteenths but the song has " + std::to_string(bars * kStepsPerBar));
    }
    Track lead(size_t(frames), true);
    long long at = 0;
    for (const ScoreNote& n : melody) {
        // Rests have midi −1 and only move at forward. The note is held for 88 % of its written
        // length and its release follows: at 105 bpm a 4-step note lasts 0.571 s on paper and is
        // released after 0.503 s.
        if (n.midi >= 0) renderNote(lead, song.lead, at * step, midiHz(n.midi), n.steps * stepSec * 0.88);
        at += n.steps;
    }
    // This must run before the lead joins the mix, or the other parts would echo as well.
    lead.echo(song.echoSteps * step, song.echoFeedback, song.echoWet);
    mix.mix(lead, 1.f);

    const std::vector<std::pair<char, int>> bassLine = parseBass(song.bass);

    for (int bar = 0; bar < bars; ++bar) {
        const Chord& c = chords[size_t(bar)];
        const long long barFrame = bar * kStepsPerBar * step;

        int s = 0;
        for (const auto& [degree, len] : bassLine) {
            const int midi = rootIn(c, 40) + degreeSemis(c, degree);  // E2 .. D#3 roots
            renderNote(mix, song.bassVoice, barFrame + s * step, midiHz(midi), len * stepSec * 0.8);
            s += len;
        }

        // A bar beyond the end of arpSteps counts as silent, so a short list is not an error.
        const int arpLen = bar < int(song.arpSteps.size()) ? song.arpSteps[size_t(bar)] : 0;
        if (arpLen > 0) {
            std::vector<int> tones;
            const int root = rootIn(c, 57);  // A3 .. G#4
            for (int iv : c.intervals) tones.push_back(root + iv);
            tones.push_back(root + 12);
            // Up and back down without repeating the top and bottom notes.
            std::vector<int> cycle = tones;
            // For C the tones 60 64 67 72 become the cycle 60 64 67 72 67 64. There are at least
            // four tones, and stopping at index 1 keeps the unsigned k from wrapping below zero.
            for (size_t k = tones.size() - 2; k >= 1; --k) cycle.push_back(tones[k]);
            int k = 0;
            // k restarts with each bar, so the figure begins on the chord root even when the last
            // cycle was cut short: at two sixteenths per note a bar has 8 notes against a cycle of
            // 6.
            for (int st = 0; st < kStepsPerBar; st += arpLen, ++k) {
                const int midi = cycle[size_t(k) % cycle.size()];
                renderNote(mix, song.arp, barFrame + st * step, midiHz(midi), arpLen * stepSec * 0.55);
            }
        }

        if (song.pad.gain > 0.0) {
            const int root = rootIn(c, 52);  // E3 .. D#4
            // The first three intervals are used, so a seventh is heard in the arpeggio but not in
            // the pad.
            for (size_t k = 0; k < 3; ++k) {
                renderNote(mix, song.pad, barFrame, midiHz(root + c.intervals[k]),
                           kStepsPerBar * stepSec * 0.92);
            }
        }

        const bool fill = !song.snareFill.empty() && std::find(song.fillBars.begin(), song.fillBars.end(),
                                                               bar + 1) != song.fillBars.end();
        drumBar(song.kick, barFrame, step, kickHit, mix, 0.55);
        drumBar(fill ? song.snareFill : song.snare, barFrame, step, snareHit, mix, 0.22);
        drumBar(song.hat, barFrame, step, hatHit, mix, 0.07);
    }
    // A quieter verse and a fuller chorus: the loop swells smoothly over its
    // length, 7 dB from its softest to its loudest point, and is seamless
    // since the swell is periodic too.
    const double swellDb = 7.0;
    // The gain is −7 dB (about 0.45) at frame 0, 0 dB at the middle of the loop, and back near −7
    // dB at the end, where it meets the start.
    for (size_t i = 0; i < mix.frames(); ++i) {
        const double phase = double(i) / double(mix.frames());
        const double db = -swellDb * 0.5 * (1.0 + std::cos(6.283185307179586 * phase));
        const float g = static_cast<float>(std::pow(10.0, db / 20.0));
        mix.left()[i] *= g;
        mix.right()[i] *= g;
    }
    return mix;
}

const Song& homeSong() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. arpSteps has one entry for each of the 16 chords.
    static const Song song = [] {
        Song s;
        s.bpm = 105;
        s.chords = {"C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Em", "Am", "Dm", "G", "C", "G"};
        s.melody =
            "E5/4 G5/4 C6/6 B5/2 | A5/4 G5/2 E5/2 C5/4 E5/4 | F5/4 A5/4 C6/4 A5/4 | G5/6 F5/2 E5/4 D5/4 |"
            "E5/4 G5/4 C6/4 E6/4 | D6/4 C6/2 A5/2 E5/8 | F5/2 G5/2 A5/4 C6/4 A5/4 | G5/10 r/2 D5/4 |"
            "C6/4 A5/4 F5/4 A5/4 | B5/4 G5/4 D5/4 G5/4 | G5/4 E5/4 B4/4 E5/4 | A5/6 G5/2 E5/8 |"
            "F5/4 A5/4 D6/4 C6/4 | B5/4 D6/4 G5/8 | E5/4 G5/4 C6/8 | D6/4 B5/4 G5/4 r/4";
        s.bass = "R/6 5/2 8/4 5/4";
        s.arpSteps = {2, 2, 2, 2, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 1, 1};
        s.kick = "X.......x.......";
        s.snare = "....x.......x...";
        s.hat = "x.X.x.X.x.X.x.X.";
        s.snareFill = "....x.......xxXX";
        s.fillBars = {8, 16};

        s.lead.wave = Wave::PULSE;
        s.lead.duty = 0.25;
        s.lead.env = {0.008, 0.25, 0.55, 0.12};
        s.lead.gain = 0.30;
        s.lead.pan = 0.45f;
        s.lead.lowpassHz = 3200.0;
        s.lead.vibratoHz = 5.0;
        s.lead.vibratoSemis = 0.12;
        s.lead.vibratoDelay = 0.2;

        s.arp.wave = Wave::PULSE;
        s.arp.duty = 0.125;
        // With a sustain of 0 the note decays towards silence while still held, which gives the
        // arpeggio its plucked sound.
        s.arp.env = {0.003, 0.08, 0.0, 0.04};
        s.arp.gain = 0.10;
        s.arp.pan = 0.68f;
        s.arp.lowpassHz = 2600.0;

        s.bassVoice.wave = Wave::TRIANGLE;
        s.bassVoice.env = {0.006, 0.2, 0.7, 0.05};
        s.bassVoice.gain = 0.45;

        s.pad.wave = Wave::TRIANGLE;
        s.pad.env = {0.12, 0.6, 0.6, 0.25};
        s.pad.gain = 0.05;
        s.pad.pan = 0.35f;

        s.echoSteps = 3;
        s.echoFeedback = 0.35f;
        s.echoWet = 0.3f;
        return s;
    }();
    return song;
}

const Song& gameSong() {
    static const Song song = [] {
        Song s;
        s.bpm = 140;
        s.chords = {"Am", "F", "C", "G", "Am", "F", "G", "G", "F",  "G", "Em", "Am",
                    "F",  "G", "E", "E", "Am", "F", "C", "G", "Am", "F", "G",  "E"};
        // Seven bars, used for bars 1 to 7 and again for 17 to 23. Each time a different eighth
        // bar follows, to suit the chord there: G in bar 8, E in bar 24.
        const std::string a =
            "A4/2 C5/2 E5/2 A5/4 G5/2 E5/2 C5/2 | F5/4 E5/2 C5/2 A4/4 C5/4 | G5/2 E5/2 G5/2 C6/4 B5/2 G5/4 |"
            "D5/4 G5/4 B5/4 A5/2 G5/2 | A5/2 G5/2 E5/2 A5/4 C6/2 B5/2 A5/2 | C6/4 A5/2 F5/2 A5/4 C6/4 |"
            "B5/2 A5/2 G5/2 D5/2 G5/4 A5/4 |";
        s.melody = a + "B5/8 r/4 D5/2 E5/2 |" +
                   "F5/4 A5/4 C6/6 A5/2 | B5/4 D6/4 B5/2 G5/2 D5/4 | E5/2 G5/2 B5/4 E6/4 D6/2 B5/2 | C6/6 "
                   "B5/2 A5/8 |"
                   "A5/2 C6/2 F6/4 E6/2 C6/2 A5/4 | B5/2 D6/2 G6/4 F6/2 D6/2 B5/4 | G#5/4 B5/4 E6/4 D6/4 |"
                   "B5/8 G#5/4 E5/4 |" +
                   a + "G#5/4 B5/4 E6/4 r/4";
        s.bass = "R/2 8/2 R/2 8/2 R/2 8/2 R/2 8/2";
        s.arpSteps = std::vector<int>(24, 1);
        s.kick = "X.....x.X.......";
        s.snare = "....X.......X...";
        s.hat = "X.x.X.x.X.x.X.x.";
        s.snareFill = "....X.......XxXX";
        s.fillBars = {8, 16, 24};

        s.lead.wave = Wave::PULSE;
        s.lead.duty = 0.25;
        s.lead.env = {0.005, 0.15, 0.6, 0.08};
        s.lead.gain = 0.27;
        s.lead.pan = 0.45f;
        s.lead.lowpassHz = 4200.0;
        s.lead.vibratoHz = 5.5;
        s.lead.vibratoSemis = 0.1;
        s.lead.vibratoDelay = 0.15;

        s.arp.wave = Wave::PULSE;
        s.arp.duty = 0.125;
        s.arp.env = {0.002, 0.06, 0.0, 0.03};
        s.arp.gain = 0.09;
        s.arp.pan = 0.68f;
        s.arp.lowpassHz = 3000.0;

        s.bassVoice.wave = Wave::TRIANGLE;
        s.bassVoice.env = {0.004, 0.12, 0.6, 0.04};
        s.bassVoice.gain = 0.5;

        // Must be set explicitly, as a Voice starts with a gain of 0.3 and the pad would sound.
        s.pad.gain = 0.0;

        s.echoSteps = 3;
        s.echoFeedback = 0.25f;
        s.echoWet = 0.2f;
        return s;
    }();
    return song;
}

}  // namespace soundgen
