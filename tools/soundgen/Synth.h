#pragma once
// A small deterministic synthesiser: band-limited pulse, triangle, sine (with
// FM for bells) and noise voices with envelopes, rendered note by note into a
// stereo float track. A looping track wraps whatever spills past its end back
// onto its start, so the loop point is seamless by construction.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;  // samples per second

class Track {
public:
    /// frames: length in samples; circular: samples written past the end wrap to the start.
    Track(size_t frames, bool circular) : left_(frames, 0.f), right_(frames, 0.f), circular_(circular) {}
    /// Adds value at frame, panned 0 (left) .. 1 (right) with equal power.
    void add(long long frame, float value, float pan);
    void mix(const Track& other, float gain);
    size_t frames() const { return left_.size(); }
    bool circular() const { return circular_; }
    const std::vector<float>& left() const { return left_; }
    const std::vector<float>& right() const { return right_; }
    std::vector<float>& left() { return left_; }
    std::vector<float>& right() { return right_; }
    float peak() const;
    /// Scales so the loudest sample is target (0..1).
    void normalize(float target);
    void scale(float gain);
    /// Brings every sample under ceiling (0..1) with a gain that falls at once
    /// and recovers over 60 ms, looking 5 ms ahead so no peak gets through.
    void limit(float ceiling, bool wrap);
    /// Drops the silent tail after the last audible sample and fades the last
    /// few milliseconds, so a one-shot ends exactly at zero.
    void trimTail(double fadeSeconds);
    /// A feedback echo; on a circular track the repeats wrap around the loop too.
    void echo(long long delayFrames, float feedback, float wet);

private:
    std::vector<float> left_, right_;
    bool circular_;
};

enum class Wave { PULSE, TRIANGLE, SINE, NOISE };

/// Amplitude over a note: linear attack, exponential decay to sustain, a
/// release that reaches exactly zero. Times in seconds.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;  // 0..1
    double release = 0.05;
    /// Level at t seconds after the note starts, for a note held for gate seconds.
    double at(double t, double gate) const;
    /// Seconds the note sounds in total.
    double length(double gate) const { return gate + release; }
};

struct Voice {
    Wave wave = Wave::PULSE;
    double duty = 0.5;  // pulse width 0..1
    Envelope env;
    double gain = 0.3;
    float pan = 0.5f;        // 0 left .. 1 right
    double lowpassHz = 0.0;  // 0: unfiltered
    double vibratoHz = 0.0;
    double vibratoSemis = 0.0;   // depth, reached after vibratoDelay
    double vibratoDelay = 0.15;  // seconds
    double glideSemis = 0.0;     // pitch moves this far over glideSeconds
    double glideSeconds = 0.0;
    double fmRatio = 0.0;  // modulator frequency / carrier (SINE only; 0: no FM)
    double fmIndex = 0.0;  // modulation depth at the start
    double fmDecay = 0.2;  // seconds for the depth to fall by e
};

/// Renders one note starting at frame, held for gate seconds, at velocity 0..1.
void renderNote(Track& track, const Voice& voice, long long frame, double hz, double gate,
                double velocity = 1.0);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double midi);
/// MIDI number of a name such as "C5", "G#4" or "Bb3"; -1 for anything else.
int noteMidi(const std::string& name);

// Soft drum kit; seeds come from the frame so a hit sounds the same wherever it is rendered.
void kick(Track& track, long long frame, double gain);
void snare(Track& track, long long frame, double gain, float pan = 0.5f);
void hat(Track& track, long long frame, double gain, double decaySeconds = 0.03, float pan = 0.55f);

}  // namespace soundgen
