#include "tools/soundgen/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace soundgen;

TEST(Synth, CircularTracksWrapOneShotsDrop) {
    Track loop(100, true), once(100, false);
    for (Track* t : {&loop, &once}) {
        t->add(105, 1.f, 0.f);  // past the end
        t->add(-1, 1.f, 0.f);   // before the start
    }
    EXPECT_FLOAT_EQ(loop.left()[5], 1.f);
    EXPECT_FLOAT_EQ(loop.left()[99], 1.f);
    EXPECT_FLOAT_EQ(once.peak(), 0.f);
}

TEST(Synth, PanIsEqualPower) {
    Track t(3, false);
    t.add(0, 1.f, 0.f);
    t.add(1, 1.f, 0.5f);
    t.add(2, 1.f, 1.f);
    EXPECT_FLOAT_EQ(t.left()[0], 1.f);
    EXPECT_NEAR(t.right()[0], 0.f, 1e-6);
    EXPECT_NEAR(t.left()[1] * t.left()[1] + t.right()[1] * t.right()[1], 1.f, 1e-6);
    EXPECT_NEAR(t.left()[2], 0.f, 1e-6);
}

TEST(Synth, EchoOfALoopWrapsToItsStart) {
    // An impulse near the end of a loop must echo at the start of the next pass,
    // or the loop would lose its tail at the seam.
    Track t(1000, true);
    t.add(990, 1.f, 0.f);
    t.echo(20, 0.5f, 1.f);
    EXPECT_NEAR(t.right()[10], 1.f, 1e-6);  // first repeat, on the other side
    EXPECT_NEAR(t.left()[30], 0.5f, 1e-6);  // second repeat, back again
}

TEST(Synth, EnvelopeStartsAndEndsAtZero) {
    const Envelope env{0.01, 0.1, 0.5, 0.05};
    EXPECT_DOUBLE_EQ(env.at(0.0, 0.2), 0.0);
    EXPECT_NEAR(env.at(0.01, 0.2), 1.0, 1e-9);
    EXPECT_NEAR(env.at(5.0, 10.0), 0.5, 1e-6);  // held: sustain
    EXPECT_GT(env.at(0.22, 0.2), 0.0);
    EXPECT_NEAR(env.at(0.25, 0.2), 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(env.at(0.26, 0.2), 0.0);
    EXPECT_DOUBLE_EQ(env.length(0.2), 0.25);
    // A note released before its attack ends falls from where it got to.
    EXPECT_NEAR(env.at(0.005, 0.005), 0.5, 1e-9);
}

TEST(Synth, NotesAreCleanAndRepeatable) {
    for (Wave w : {Wave::PULSE, Wave::TRIANGLE, Wave::SINE, Wave::NOISE}) {
        Voice v;
        v.wave = w;
        v.duty = 0.25;
        v.gain = 0.5;
        Track a(kRate, false), b(kRate, false);
        renderNote(a, v, 100, 440.0, 0.3);
        renderNote(b, v, 100, 440.0, 0.3);
        EXPECT_EQ(a.left(), b.left());
        EXPECT_FLOAT_EQ(a.left()[100], 0.f);  // attack from silence: no click
        EXPECT_GT(a.peak(), 0.1f);
        EXPECT_LE(a.peak(), 0.5f * 1.3f);  // the band-limited edges barely overshoot
        // Nothing after the release.
        const size_t end = 100 + size_t(std::ceil(v.env.length(0.3) * kRate));
        for (size_t i = end; i < a.frames(); ++i) ASSERT_EQ(a.left()[i], 0.f);
    }
}

TEST(Synth, PulseHasNoDcOffset) {
    Voice v;
    v.wave = Wave::PULSE;
    v.duty = 0.125;
    v.env = {0.001, 1.0, 1.0, 0.001};
    Track t(kRate, false);
    renderNote(t, v, 0, 441.0, 0.5);  // a whole number of periods
    double sum = 0.0;
    for (size_t i = 0; i < size_t(0.5 * kRate); ++i) sum += t.left()[i];
    EXPECT_NEAR(sum / (0.5 * kRate), 0.0, 0.005);
}

TEST(Synth, TrimEndsOneShotsAtZero) {
    Track t(kRate, false);
    Voice v;
    renderNote(t, v, 0, 440.0, 0.1);
    t.trimTail(0.004);
    EXPECT_LT(t.frames(), size_t(0.2 * kRate));
    EXPECT_FLOAT_EQ(t.left().back(), 0.f);
    t.normalize(0.5f);
    EXPECT_FLOAT_EQ(t.peak(), 0.5f);
}

}  // namespace
