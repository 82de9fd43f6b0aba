/*
 * Generates waveforms sample by sample and adds them to stereo tracks, then offers the operations
 * that finish a track. renderNote advances a phase, takes a sample of the chosen wave, filters it,
 * shapes it with the envelope and hands it to Track::add, which pans it and wraps or drops it at
 * the track's ends. The drums skip Voice and Envelope and compute their own decays, but write
 * through the same add. Noise is seeded from the frame, so rendering the same thing twice gives
 * the same samples.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Partials stop here: below half the sample rate, so none folds back as an
// alias, and below the encoder's low-pass.
constexpr double kBandLimitHz = 15000.0;

// A pulse of duty d (no DC) as the sum of its harmonics under the band limit:
// (4 / kπ) sin(kπd) cos(k(2πφ − πd)). Chebyshev steps give cos(kx) without a cosine per partial.
double bandLimitedPulse(double phase, double duty, double hz) {
    // At 440 Hz this gives 34 partials. The floor of 1 Hz avoids a division by zero, and above 15
    // kHz no partial is left and the result is silence.
    const int partials = static_cast<int>(kBandLimitHz / std::max(hz, 1.0));
    const double x = kTwoPi * phase - kTwoPi * 0.5 * duty;
    const double c1 = std::cos(x), d1 = std::sin(kTwoPi * 0.5 * duty), dc = std::cos(kTwoPi * 0.5 * duty);
    double cPrev = 1.0, c = c1, sPrev = 0.0, sk = d1, sum = 0.0;
    // At the top of each turn c is cos(kx), cPrev is cos((k−1)x) and sk is sin(kπd). Both
    // recurrences need their two latest values, so the order of the assignments matters.
    for (int k = 1; k <= partials; ++k) {
        sum += sk * c / k;
        const double cNext = 2.0 * c1 * c - cPrev;
        cPrev = c;
        c = cNext;
        const double sNext = 2.0 * dc * sk - sPrev;  // sin((k+1)πd)
        sPrev = sk;
        sk = sNext;
    }
    return sum * 4.0 / (kTwoPi * 0.5);
}

// A triangle (−1 at phase 0, +1 at 0.5) from its odd harmonics under the band limit.
double bandLimitedTriangle(double phase, double hz) {
    const int partials = static_cast<int>(kBandLimitHz / std::max(hz, 1.0));
    const double c1 = std::cos(kTwoPi * phase);
    double cPrev = 1.0, c = c1, sum = 0.0;
    // Even partials add nothing to the sum, but the recurrence must still pass through them to
    // reach the next odd one.
    for (int k = 1; k <= partials; ++k) {
        if (k % 2 == 1) sum += c / (double(k) * k);
        const double cNext = 2.0 * c1 * c - cPrev;
        cPrev = c;
        c = cNext;
    }
    // The divisor is π². The minus sign puts the trough at phase 0.
    return -sum * 8.0 / (kTwoPi * kTwoPi / 4.0);
}

// Same seed, same noise: drum hits and noise notes are repeatable.
struct Noise {
    uint32_t state;
    explicit Noise(long long seed) : state(uint32_t(seed * 2654435761u) ^ 0x9E3779B9u) {
        // The shifts and xors below would keep a zero state at zero for good, so such a seed is
        // replaced.
        if (state == 0) state = 1;
    }
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

// Coefficient for a filter step y += coef * (x − y). It is about 0.18 at 1400 Hz and nears 1,
// where the input passes unchanged, as hz grows.
double onePoleCoef(double hz) {
    return 1.0 - std::exp(-kTwoPi * hz / kRate);
}

}  // namespace

void Track::add(long long frame, float value, float pan) {
    const long long n = static_cast<long long>(left_.size());
    if (n == 0) return;
    if (circular_) {
        frame %= n;
        // % can leave a negative frame negative: with n = 100, frame −3 stays −3 and becomes 97
        // here.
        if (frame < 0) frame += n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    // Scales pan to a quarter turn, so the squares of the two gains add up to 1. The centre gives
    // about 0.707 on each side.
    const float angle = std::clamp(pan, 0.f, 1.f) * 1.5707963f;
    left_[size_t(frame)] += value * std::cos(angle);
    right_[size_t(frame)] += value * std::sin(angle);
}

void Track::mix(const Track& other, float gain) {
    const size_t n = left_.size();
    if (n == 0) return;
    for (size_t i = 0; i < other.frames(); ++i) {
        size_t j = i;
        // A longer source folds back onto a circular track and is cut off on a plain one.
        if (j >= n) {
            if (!circular_) break;
            j %= n;
        }
        left_[j] += other.left_[i] * gain;
        right_[j] += other.right_[i] * gain;
    }
}

float Track::peak() const {
    float p = 0.f;
    for (size_t i = 0; i < left_.size(); ++i) p = std::max({p, std::fabs(left_[i]), std::fabs(right_[i])});
    return p;
}

void Track::normalize(float target) {
    const float p = peak();
    if (p <= 0.f) return;
    const float k = target / p;
    for (size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= k;
        right_[i] *= k;
    }
}

void Track::trimTail(double fadeSeconds) {
    size_t end = 0;
    for (size_t i = 0; i < left_.size(); ++i) {
        // The threshold of 1e-4 is −80 dBFS. If nothing exceeds it, end stays 0 and the track
        // becomes empty.
        if (std::fabs(left_[i]) > 1e-4f || std::fabs(right_[i]) > 1e-4f) end = i + 1;
    }
    left_.resize(end);
    right_.resize(end);
    const size_t fade = std::min(end, size_t(fadeSeconds * kRate));
    for (size_t k = 0; k < fade; ++k) {
        const size_t i = end - fade + k;
        // The last sample gets exactly 0: with 176 fade frames the gain runs from 175/176 down to
        // 0. A clip shorter than the fade is faded over its whole length.
        const float g = 1.f - float(k + 1) / float(fade);
        left_[i] *= g;
        right_[i] *= g;
    }
}

void Track::echo(long long delayFrames, float feedback, float wet) {
    if (delayFrames <= 0 || left_.empty()) return;
    // Ping-pong: each repeat crosses to the other side.
    std::vector<float> wl(size_t(delayFrames), 0.f), wr(size_t(delayFrames), 0.f);
    const size_t n = left_.size();
    // A loop runs once to fill the delay line with its own tail, then writes.
    const int passes = circular_ ? 2 : 1;
    // pos is not reset between the passes, so the delay stays exact across the loop point even
    // when n is not a multiple of it.
    size_t pos = 0;
    for (int pass = 0; pass < passes; ++pass) {
        const bool write = pass == passes - 1;
        for (size_t i = 0; i < n; ++i) {
            // Both old values are read before either line is overwritten. A sound on the left
            // returns on the right after one delay at wet, then on the left after two at wet ×
            // feedback. The lines take in the dry sample, since the wet part is added to the track
            // afterwards.
            const float dl = wl[pos], dr = wr[pos];
            wl[pos] = left_[i] + feedback * dr;
            wr[pos] = right_[i] + feedback * dl;
            if (write) {
                left_[i] += wet * dr;
                right_[i] += wet * dl;
            }
            pos = (pos + 1) % wl.size();
        }
    }
}

void Track::scale(float gain) {
    for (float& v : left_) v *= gain;
    for (float& v : right_) v *= gain;
}

void Track::limit(float ceiling, bool wrap) {
    const size_t n = frames();
    if (n == 0 || ceiling <= 0.f) return;
    const size_t ahead = kRate / 200;  // 5 ms
    const double recover = 1.0 - std::exp(-1.0 / (0.06 * kRate));
    // The gain each frame needs, then the smallest need in the look-ahead window, smoothed on the way up.
    std::vector<float> need(n);
    for (size_t i = 0; i < n; ++i) {
        const float p = std::max(std::fabs(left_[i]), std::fabs(right_[i]));
        // With a ceiling of 0.71 a peak of 1.42 needs a gain of 0.5. These values are taken before
        // anything is scaled, so the second lap still sees the original peaks.
        need[i] = p > ceiling ? ceiling / p : 1.f;
    }
    double g = 1.0;
    const size_t laps = wrap ? 2 : 1;  // a loop's start must see the gain its end left
    for (size_t lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < n; ++i) {
            float want = 1.f;
            for (size_t k = 0; k <= ahead; ++k) {
                const size_t j = i + k;
                if (j >= n && !wrap) break;
                want = std::min(want, need[j % n]);
            }
            // g is never above want, and the window includes frame i itself, so g never exceeds
            // what this frame needs. The drop comes up to 220 frames ahead of the peak.
            g = want < g ? want : g + (want - g) * recover;
            if (lap + 1 == laps) {
                left_[i] = static_cast<float>(left_[i] * g);
                right_[i] = static_cast<float>(right_[i] * g);
            }
        }
    }
}

double Envelope::at(double t, double gate) const {
    auto held = [&](double u) {
        if (u < attack) return attack > 0.0 ? u / attack : 1.0;
        // decay is a time constant: after that many seconds about 37 % of the way down to sustain
        // is still left. The floor of 1e-6 avoids dividing by zero.
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-6));
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    const double r = release > 0.0 ? (t - gate) / release : 1.0;
    if (r >= 1.0) return 0.0;
    // The release starts from the level reached at the gate, even in mid-attack, so a short note
    // does not jump. Halfway through, a quarter of that level is left.
    return held(gate) * (1.0 - r) * (1.0 - r);
}

void renderNote(Track& track, const Voice& v, long long frame, double hz, double gate, double velocity) {
    const long long n = static_cast<long long>(std::ceil(v.env.length(gate) * kRate));
    // A coefficient of 1 makes the filter step below copy its input, so an unfiltered voice needs
    // no branch.
    const double lp = v.lowpassHz > 0.0 ? onePoleCoef(v.lowpassHz) : 1.0;
    Noise noise(frame * 31 + static_cast<long long>(hz));
    double phase = 0.0, modPhase = 0.0, y = 0.0;
    for (long long i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double semis = 0.0;
        if (v.glideSeconds > 0.0) semis += v.glideSemis * std::min(1.0, t / v.glideSeconds);
        if (v.vibratoHz > 0.0) {
            // The depth grows over 0.2 s once the delay has passed. With a delay of 0.2 s it is
            // full at 0.4 s, and notes that end earlier stay steady or nearly so.
            const double depth = v.vibratoSemis * std::clamp((t - v.vibratoDelay) / 0.2, 0.0, 1.0);
            semis += depth * std::sin(kTwoPi * v.vibratoHz * t);
        }
        // The phase advance in cycles per sample. Adding it up, rather than computing phase from
        // t, keeps the wave continuous while glide and vibrato change the pitch.
        const double dt = hz * std::pow(2.0, semis / 12.0) / kRate;
        double s = 0.0;
        switch (v.wave) {
            case Wave::PULSE:
                s = bandLimitedPulse(phase, v.duty, dt * kRate);
                break;
            case Wave::TRIANGLE:
                s = bandLimitedTriangle(phase, dt * kRate);
                break;
            case Wave::SINE: {
                double mod = 0.0;
                if (v.fmRatio > 0.0) {
                    mod = v.fmIndex * std::exp(-t / v.fmDecay) * std::sin(kTwoPi * modPhase);
                    modPhase = std::fmod(modPhase + dt * v.fmRatio, 1.0);
                }
                s = std::sin(kTwoPi * phase + mod);
                break;
            }
            case Wave::NOISE:
                s = noise.next();
                break;
        }
        phase = std::fmod(phase + dt, 1.0);
        // The filter runs before the envelope, so its lingering state is also faded to zero at the
        // end of the note.
        y += lp * (s - y);
        const double out = y * v.env.at(t, gate) * v.gain * velocity;
        track.add(frame + i, float(out), v.pan);
    }
}

double midiHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

int noteMidi(const std::string& name) {
    static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return -1;
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = kPitch[letter - 'A'];
    // One accidental may follow the letter, then exactly one octave digit. "G#4" gives 12 × 5 + 8
    // = 68, and an accidental may cross the octave: "Cb4" is 59.
    size_t i = 1;
    if (name[i] == '#') {
        ++pc;
        ++i;
    } else if (name[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size())
        return -1;
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + pc;
}

void kick(Track& track, long long frame, double gain) {
    const int n = int(0.32 * kRate);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // The pitch falls from 136 Hz towards 46 Hz, so phase is summed step by step here too.
        const double hz = 46.0 + 90.0 * std::exp(-t / 0.028);
        phase += hz / kRate;
        double amp = std::min(1.0, t / 0.002) * std::exp(-t / 0.095);
        amp *= std::min(1.0, (n - i) / (0.02 * kRate));  // ends at zero
        track.add(frame + i, float(std::sin(kTwoPi * phase) * amp * gain), 0.5f);
    }
}

void snare(Track& track, long long frame, double gain, float pan) {
    const int n = int(0.22 * kRate);
    Noise noise(frame * 7 + 3);
    const double hp = onePoleCoef(1400.0), lp = onePoleCoef(6500.0);
    double low = 0.0, y = 0.0, phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double x = noise.next();
        // low follows the noise below about 1400 Hz, and x − low keeps the rest. The next line
        // smooths that above 6500 Hz, leaving a band of noise.
        low += hp * (x - low);
        y += lp * ((x - low) - y);
        phase += 185.0 / kRate;
        // A plain triangle at 185 Hz that dies away faster than the noise, 0.03 s against 0.055 s,
        // so the hit starts with a tone and ends as a rattle.
        const double body = (1.0 - 4.0 * std::fabs(std::fmod(phase, 1.0) - 0.5)) * std::exp(-t / 0.03);
        double amp = std::min(1.0, t / 0.001) * std::min(1.0, (n - i) / (0.015 * kRate));
        const double s = (y * std::exp(-t / 0.055) + 0.5 * body) * amp;
        track.add(frame + i, float(s * gain), pan);
    }
}

void hat(Track& track, long long frame, double gain, double decaySeconds, float pan) {
    // After six time constants about 0.25 % of the level is left, and the 64-frame ramp below
    // takes that down without a click.
    const int n = int(decaySeconds * 6.0 * kRate);
    Noise noise(frame * 13 + 5);
    const double hp = onePoleCoef(7000.0);
    double low = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double x = noise.next();
        low += hp * (x - low);
        double amp =
            std::min(1.0, t / 0.0005) * std::exp(-t / decaySeconds) * std::min(1.0, double(n - i) / 64.0);
        track.add(frame + i, float((x - low) * amp * gain), pan);
    }
}

}  // namespace soundgen
