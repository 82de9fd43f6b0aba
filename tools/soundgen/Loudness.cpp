#include "tools/soundgen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace soundgen {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kAbsoluteGate = -70.0;

struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double step(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages of BS.1770 (a high shelf for the head, a high
// pass below 38 Hz), derived for any rate rather than the 48 kHz table.
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
    {
        const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
        const double k = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gain / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + k / q + k * k;
        shelf.b0 = (vh + vb * k / q + k * k) / a0;
        shelf.b1 = 2.0 * (k * k - vh) / a0;
        shelf.b2 = (vh - vb * k / q + k * k) / a0;
        shelf.a1 = 2.0 * (k * k - 1.0) / a0;
        shelf.a2 = (1.0 - k / q + k * k) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double k = std::tan(kPi * f0 / rate);
        const double a0 = 1.0 + k / q + k * k;
        highPass.b0 = 1.0;
        highPass.b1 = -2.0;
        highPass.b2 = 1.0;
        highPass.a1 = 2.0 * (k * k - 1.0) / a0;
        highPass.a2 = (1.0 - k / q + k * k) / a0;
    }
}

double toLufs(double meanSquare) {
    return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0;
}

}  // namespace

double peakDb(double peak) {
    return peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
}

Loudness measureLoudness(const std::vector<float>& left, const std::vector<float>& right, int rate) {
    Loudness out;
    const size_t n = std::min(left.size(), right.size());
    if (n == 0 || rate <= 0) return out;
    // A one-shot is heard from silence into silence: a window's worth of quiet on either side.
    const size_t pad = static_cast<size_t>(rate) * 4 / 10;
    const size_t total = n + 2 * pad;
    std::vector<double> energy(total + 1, 0.0);  // running sum of K-weighted squares, both channels
    Biquad shelfL, highL, shelfR, highR;
    kWeighting(rate, shelfL, highL);
    kWeighting(rate, shelfR, highR);
    for (size_t i = 0; i < total; ++i) {
        double l = 0.0, r = 0.0;
        if (i >= pad && i < pad + n) {
            l = left[i - pad];
            r = right[i - pad];
            out.peak = std::max(out.peak, static_cast<double>(std::max(std::fabs(l), std::fabs(r))));
        }
        const double kl = highL.step(shelfL.step(l)), kr = highR.step(shelfR.step(r));
        energy[i + 1] = energy[i] + kl * kl + kr * kr;
    }
    auto windowLufs = [&](size_t start, size_t length) {
        return toLufs((energy[start + length] - energy[start]) / static_cast<double>(length));
    };

    // Momentary: 400 ms windows every 10 ms, so a short hit is not missed between hops.
    const size_t m = static_cast<size_t>(rate) * 4 / 10, fine = std::max<size_t>(1, rate / 100);
    for (size_t s = 0; s + m <= total; s += fine)
        out.maxMomentary = std::max(out.maxMomentary, windowLufs(s, m));

    // Integrated: 400 ms blocks overlapping by 75 %, gated absolutely then relatively.
    std::vector<double> blocks;
    for (size_t s = pad; s + m <= pad + n; s += m / 4) blocks.push_back(windowLufs(s, m));
    if (blocks.empty()) blocks.push_back(windowLufs(pad, std::min(m, n)));
    auto gatedMean = [](const std::vector<double>& values, double gate) {
        double sum = 0.0;
        int count = 0;
        for (double v : values)
            if (v > gate) {
                sum += std::pow(10.0, (v + 0.691) / 10.0);
                ++count;
            }
        return count > 0 ? toLufs(sum / count) : -200.0;
    };
    const double ungated = gatedMean(blocks, kAbsoluteGate);
    out.integrated = std::max(-70.0, gatedMean(blocks, std::max(kAbsoluteGate, ungated - 10.0)));

    // Range: 3 s windows every 100 ms; gated at −70 LUFS and 20 LU under their mean.
    const size_t st = static_cast<size_t>(rate) * 3, hop = std::max<size_t>(1, rate / 10);
    std::vector<double> shortTerm;
    for (size_t s = pad; s + st <= pad + n; s += hop) shortTerm.push_back(windowLufs(s, st));
    const double relative = gatedMean(shortTerm, kAbsoluteGate) - 20.0;
    std::vector<double> kept;
    for (double v : shortTerm)
        if (v > kAbsoluteGate && v > relative) kept.push_back(v);
    if (kept.size() >= 2) {
        std::sort(kept.begin(), kept.end());
        auto at = [&](double q) {
            return kept[static_cast<size_t>(std::lround(q * static_cast<double>(kept.size() - 1)))];
        };
        out.range = at(0.95) - at(0.10);
    }
    return out;
}

}  // namespace soundgen
