/*
 * Checks the notation that tunes are written in, from single note names up to lines, chords and
 * tempos. Bad input is reported in two ways: noteMidi returns -1, while the two parsers and
 * stepFrames throw std::invalid_argument.
 */
#include "tools/soundgen/Score.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/soundgen/Synth.h"

namespace {

using namespace soundgen;

// The octave is a single digit and required, and the letter may be small. Bb3 is one below B3, 59
// - 1 = 58.
TEST(Score, NoteNames) {
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"A4", 69}, {"C4", 60}, {"C#4", 61}, {"Bb3", 58}, {"G#5", 80}, {"c5", 72},
                 {"H4", -1}, {"C", -1},  {"C#", -1},  {"C45", -1}, {"", -1},    {"r", -1}};
    for (const auto& c : cases) EXPECT_EQ(noteMidi(c.name), c.midi) << c.name;
    EXPECT_NEAR(midiHz(69), 440.0, 1e-9);
    EXPECT_NEAR(midiHz(81), 880.0, 1e-9);
}

TEST(Score, LinesParseIntoNotesAndRests) {
    const auto line = parseLine("E5/4 r/2 | G#4/10");
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0].midi, 76);
    EXPECT_EQ(line[1].midi, -1);
    EXPECT_EQ(line[2].midi, 68);
    // The rest counts too: 4 + 2 + 10 = 16 steps, one whole bar.
    EXPECT_EQ(lineSteps(line), 16);
    // A bar mark glued to a note, as string literals joined across lines leave it.
    EXPECT_EQ(lineSteps(parseLine("C5/8 |D5/8")), 16);

    for (const char* bad : {"E5", "E5/0", "E5/x", "X5/4", "E5/-2"}) {
        EXPECT_THROW(parseLine(bad), std::invalid_argument) << bad;
    }
}

TEST(Score, Chords) {
    const struct {
        const char* name;
        int pitchClass;
        std::vector<int> intervals;
    } cases[] = {
        {"C", 0, {0, 4, 7}},   {"Am", 9, {0, 3, 7}},     {"F#m", 6, {0, 3, 7}},
        {"Bb", 10, {0, 4, 7}}, {"G7", 7, {0, 4, 7, 10}}, {"Em", 4, {0, 3, 7}},
    };
    for (const auto& c : cases) {
        Chord chord = parseChord(c.name);
        EXPECT_EQ(chord.pitchClass, c.pitchClass) << c.name;
        EXPECT_EQ(chord.intervals, c.intervals) << c.name;
    }
    for (const char* bad : {"", "H", "Cmaj9", "Asus"})
        EXPECT_THROW(parseChord(bad), std::invalid_argument) << bad;
}

// A beat has four steps, so at 44100 samples a second 105 beats a minute give 44100 x 60 / (105 x
// 4) = 6300.
TEST(Score, TemposMustGiveWholeSamplesPerStep) {
    EXPECT_EQ(stepFrames(105), 6300);
    EXPECT_EQ(stepFrames(140), 4725);
    EXPECT_THROW(stepFrames(120), std::invalid_argument);  // 5512.5 samples
    EXPECT_THROW(stepFrames(0), std::invalid_argument);
}

}  // namespace
