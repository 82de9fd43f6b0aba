/*
 * Synthesises each sound effect by mixing a few short notes into a track of fixed length. Each
 * function makes room for the sound, describes its voices by wave, envelope, gain and optional
 * glide, vibrato or FM, and renders notes at start times given in seconds. The bell and pulse
 * helpers supply voices that callers adjust before use. The functions share no state, so they can
 * be called in any order.
 */
#include "tools/soundgen/Effects.h"

namespace soundgen {
namespace {

long long at(double seconds) {
    // Turns seconds into a sample position. Adding 0.5 rounds to the nearest sample, where a plain
    // cast would drop one whenever the product fell just short of a whole number.
    return static_cast<long long>(seconds * kRate + 0.5);
}
Track room(double seconds) {
    // The length is fixed here, so it has to outlast the last note and its release. In enterGame
    // the final note starts at 0.22 s, is held for 0.2 s and fades within 0.12 s, well inside 1.0
    // s.
    return Track(size_t(seconds * kRate), false);
}
double hz(const char* name) {
    return midiHz(noteMidi(name));
}

Voice bell(double decaySeconds) {
    Voice v;
    v.wave = Wave::SINE;
    v.env = {0.002, decaySeconds, 0.0, 0.05};
    v.fmRatio = 1.4;  // an inharmonic partial is what makes a sine sound like metal
    v.fmIndex = 1.0;
    // The metallic part fades in 0.4 of the tone's decay: a bell of 0.5 s loses it over 0.2 s and
    // then rings on as a purer sine.
    v.fmDecay = decaySeconds * 0.4;
    v.gain = 0.5;
    return v;
}

Voice pulse(double duty, Envelope env, double gain, double lowpass) {
    // Glide, vibrato and FM keep the Voice defaults; a caller that wants them sets them on the
    // returned copy.
    Voice v;
    v.wave = Wave::PULSE;
    v.duty = duty;
    v.env = env;
    v.gain = gain;
    v.lowpassHz = lowpass;
    return v;
}

}  // namespace

Track buttonClick() {
    Track t = room(0.3);
    Voice pop;
    pop.wave = Wave::TRIANGLE;
    pop.env = {0.002, 0.06, 0.0, 0.05};  // body enough to be heard as often as it is pressed
    // The pitch drops seven semitones in 0.04 s, so the fall is complete within the 0.05 s note
    // and is heard as a pop.
    pop.glideSemis = -7.0;
    pop.glideSeconds = 0.04;
    pop.gain = 0.6;
    renderNote(t, pop, 0, hz("C6"), 0.05);
    Voice glint;
    glint.wave = Wave::SINE;
    glint.env = {0.001, 0.012, 0.0, 0.02};
    glint.gain = 0.18;
    renderNote(t, glint, 0, hz("C7"), 0.02);
    return t;
}

Track collisionTick() {
    Track t = room(0.2);
    Voice tick;
    tick.wave = Wave::SINE;
    // Twenty a second are 50 ms apart; attack and decay together take 36 ms, so each knock has
    // died down before the next.
    tick.env = {0.001, 0.035, 0.0, 0.04};  // a knock with some body, still short enough for 20 a second
    tick.fmRatio = 1.5;
    tick.fmIndex = 1.2;
    tick.fmDecay = 0.01;
    tick.glideSemis = -3.0;
    tick.glideSeconds = 0.03;
    tick.gain = 0.5;
    renderNote(t, tick, 0, hz("G6"), 0.03);
    // The same note an octave lower, which gives the tick its body.
    Voice body;
    body.wave = Wave::TRIANGLE;
    body.env = {0.001, 0.04, 0.0, 0.03};
    body.gain = 0.35;
    renderNote(t, body, 0, hz("G5"), 0.025);
    return t;
}

Track enterGame() {
    Track t = room(1.0);
    const Voice v = pulse(0.25, {0.003, 0.12, 0.3, 0.12}, 0.35, 4000.0);
    const char* notes[] = {"C5", "E5", "G5", "C6", "E6"};
    // Notes start every 0.055 s but last 0.07 s, so each runs slightly into the next. The fifth is
    // held for 0.2 s to close the run.
    for (int i = 0; i < 5; ++i) renderNote(t, v, at(0.055 * i), hz(notes[i]), i == 4 ? 0.2 : 0.07);
    Voice shine = bell(0.35);
    shine.gain = 0.2;
    // 0.22 s is 4 x 0.055 s, the start of the last note, so the bell lands together with it.
    renderNote(t, shine, at(0.22), hz("G6"), 0.3);
    return t;
}

Track goldAdd() {
    Track t = room(0.8);
    const Voice v = pulse(0.5, {0.002, 0.3, 0.0, 0.06}, 0.3, 5000.0);
    renderNote(t, v, 0, hz("B5"), 0.07);
    // Starts exactly where the first note's 0.07 s end, and rings on much longer.
    renderNote(t, v, at(0.07), hz("E6"), 0.4);
    return t;
}

Track lifeAdd() {
    Track t = room(1.4);
    const Voice v = pulse(0.25, {0.003, 0.1, 0.5, 0.08}, 0.3, 4500.0);
    const char* notes[] = {"G5", "C6", "E6", "G6", "C7"};
    for (int i = 0; i < 5; ++i) renderNote(t, v, at(0.065 * i), hz(notes[i]), i == 4 ? 0.3 : 0.06);
    Voice under = pulse(0.5, {0.005, 0.3, 0.4, 0.15}, 0.15, 2500.0);
    // 4 x 0.065 s = 0.26 s, so these two low notes come in under the last note of the run.
    renderNote(t, under, at(0.26), hz("C5"), 0.3);
    renderNote(t, under, at(0.26), hz("E5"), 0.3);
    Voice shine = bell(0.5);
    shine.gain = 0.14;
    shine.fmIndex = 0.5;
    renderNote(t, shine, at(0.3), hz("E7"), 0.4);
    return t;
}

Track propAdd() {
    Track t = room(0.8);
    Voice sweep = pulse(0.25, {0.004, 0.15, 0.4, 0.08}, 0.3, 3500.0);
    // A positive value glides upward: one octave in 0.12 s, within the 0.14 s note. The first
    // sparkle enters at 0.11 s, just as the glide arrives.
    sweep.glideSemis = 12.0;
    sweep.glideSeconds = 0.12;
    renderNote(t, sweep, 0, hz("C5"), 0.14);
    Voice sparkle = bell(0.25);
    sparkle.gain = 0.2;
    sparkle.fmRatio = 2.0;
    sparkle.fmIndex = 0.5;
    renderNote(t, sparkle, at(0.11), hz("G6"), 0.15);
    renderNote(t, sparkle, at(0.17), hz("C7"), 0.2);
    return t;
}

Track starChime(int star) {
    Track t = room(2.0);
    const char* notes[] = {"C6", "E6", "G6"};
    // Values outside 1 to 3 are clamped before indexing: 0 plays C6 like the first star, 5 plays
    // G6 like the third.
    const char* name = notes[star < 1 ? 0 : star > 3 ? 2 : star - 1];
    Voice b = bell(0.5);
    renderNote(t, b, 0, hz(name), 0.6);
    Voice octave = bell(0.3);
    octave.gain = 0.15;
    octave.fmIndex = 0.6;
    // Doubling the frequency puts this quieter bell an octave above the main one.
    renderNote(t, octave, at(0.01), hz(name) * 2.0, 0.35);
    // Tests for 3 or more, so a clamped larger value gets the flourish too.
    if (star >= 3) {
        Voice sparkle = bell(0.2);
        sparkle.gain = 0.14;
        sparkle.fmRatio = 2.0;
        sparkle.fmIndex = 0.5;
        const char* run[] = {"G6", "C7", "E7", "G7"};
        for (int i = 0; i < 4; ++i) renderNote(t, sparkle, at(0.12 + 0.05 * i), hz(run[i]), 0.15);
    }
    return t;
}

Track winJingle() {
    // 150 bpm: a sixteenth is 0.1 s.
    Track t = room(3.5);
    const double s = 0.1;
    Voice lead = pulse(0.25, {0.004, 0.2, 0.6, 0.1}, 0.3, 4000.0);
    lead.vibratoHz = 5.5;
    lead.vibratoSemis = 0.15;
    lead.vibratoDelay = 0.25;
    // Start and length count sixteenths, and s turns them into seconds.
    struct N {
        const char* note;
        int start, len;
    };
    const N melody[] = {{"G4", 0, 1}, {"C5", 1, 1}, {"E5", 2, 1}, {"G5", 3, 2},
                        {"E5", 5, 1}, {"G5", 6, 1}, {"C6", 7, 8}};
    // Each note sounds for 0.9 of its length, which separates repeated attacks: a length of 2
    // gives 0.18 s and a gap of 0.02 s.
    for (const N& n : melody) renderNote(t, lead, at(n.start * s), hz(n.note), n.len * s * 0.9);
    Voice bass;
    bass.wave = Wave::TRIANGLE;
    bass.env = {0.005, 0.3, 0.6, 0.1};
    bass.gain = 0.45;
    // The second bass note ends at step 6 and the next starts at 7, leaving one sixteenth of rest
    // before the final chord.
    const N low[] = {{"C3", 0, 3}, {"G2", 3, 3}, {"C3", 7, 8}};
    for (const N& n : low) renderNote(t, bass, at(n.start * s), hz(n.note), n.len * s * 0.9);
    // The gain is low because three of these notes add up on top of the lead and the bass.
    Voice chord = pulse(0.5, {0.01, 0.5, 0.5, 0.3}, 0.09, 2200.0);
    for (const char* note : {"E4", "G4", "C5"}) renderNote(t, chord, at(7 * s), hz(note), 0.8);
    Voice shine = bell(0.6);
    shine.gain = 0.15;
    for (int i = 0; i < 3; ++i)
        renderNote(t, shine, at((8 + i) * s), hz(i == 0 ? "G6" : i == 1 ? "C7" : "E7"), 0.3);
    kick(t, 0, 0.4);
    // Kick, hat, chord, bass and the long lead note all start at step 7, or 0.7 s; keep these
    // together if the melody changes.
    kick(t, at(7 * s), 0.45);
    hat(t, at(7 * s), 0.12, 0.25);
    return t;
}

Track loseJingle() {
    // 120 bpm: an eighth is 0.25 s; each step sags a semitone, the last one slides off.
    Track t = room(3.5);
    Voice lead = pulse(0.5, {0.006, 0.25, 0.55, 0.15}, 0.26, 1800.0);
    const char* notes[] = {"G4", "F#4", "F4"};
    for (int i = 0; i < 3; ++i) renderNote(t, lead, at(0.28 * i), hz(notes[i]), 0.24);
    // A copy of the lead, so the final note keeps its tone and gain and gains only vibrato and a
    // slide.
    Voice last = lead;
    last.vibratoHz = 4.5;
    last.vibratoSemis = 0.3;
    last.vibratoDelay = 0.1;
    last.glideSemis = -1.0;
    // The slide takes longer than the 0.8 s note, so the pitch is still sinking as the release
    // begins.
    last.glideSeconds = 0.9;
    renderNote(t, last, at(0.84), hz("E4"), 0.8);
    Voice bass;
    bass.wave = Wave::TRIANGLE;
    bass.env = {0.006, 0.3, 0.6, 0.15};
    bass.gain = 0.42;
    // Falls by semitones in step with the lead and stays 19 semitones below it, from G4 over C3 to
    // E4 over A2.
    const char* low[] = {"C3", "B2", "Bb2"};
    for (int i = 0; i < 3; ++i) renderNote(t, bass, at(0.28 * i), hz(low[i]), 0.24);
    Voice lowLast = bass;
    // The same slide as the lead's last note, so both voices sink together and keep their
    // distance.
    lowLast.glideSemis = -1.0;
    lowLast.glideSeconds = 0.9;
    renderNote(t, lowLast, at(0.84), hz("A2"), 0.8);
    return t;
}

}  // namespace soundgen
