#pragma once
// Loudness as EBU R128 / ITU-R BS.1770 measure it: K-weighted mean square,
// momentary loudness over 400 ms windows, integrated loudness with the
// absolute (−70 LUFS) and relative (−10 LU) gates, and the loudness range
// over 3 s windows. Used by the generator to level its sounds and by the
// tests that check the shipped files.
#include <vector>

namespace soundgen {

struct Loudness {
    double maxMomentary = -70.0;  // LUFS: the loudest 400 ms window, as played once from silence
    double integrated = -70.0;    // LUFS, gated
    double range = 0.0;           // LU: 95th minus 10th percentile of the gated 3 s windows
    double peak = 0.0;            // largest sample magnitude, 1 = full scale
};

/// Measures a stereo signal (left and right of equal length) at rate frames per second.
Loudness measureLoudness(const std::vector<float>& left, const std::vector<float>& right, int rate);

/// dBFS of a linear peak (−inf for silence as −200).
double peakDb(double peak);

}  // namespace soundgen
