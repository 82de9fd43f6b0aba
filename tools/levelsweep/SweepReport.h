#pragma once
// What a sweep found: one row per level and mode, the failures with the
// command that plays each again, the levels far harder than their
// neighbours, and a summary by bands of levels.
#include <functional>
#include <string>
#include <vector>

#include "tools/levelsweep/Workers.h"

namespace levelsweep {

/// The runs of one level in one mode.
struct LevelRow {
    int level = 0;
    std::string mode;
    int runs = 0;
    int cleared = 0;
    float medianSeconds = 0.f;  ///< over the cleared runs
    float worstSeconds = 0.f;
    int minStars = 0;  ///< over the cleared runs
    int maxStars = 0;
    int threeStars = 0;  ///< cleared runs with three stars
    int livesLost = 0;   ///< summed over all runs
    int worstLivesLost = 0;
    float worstStallSeconds = 0.f;  ///< the longest stretch of any run with no brick broken and no ball back
    int worstStallVariant = -1;     ///< the run it was in
    std::vector<JobResult> failures;  ///< by variant
};

/// Groups results by level, then mode (normal first).
std::vector<LevelRow> tabulate(std::vector<JobResult> results);

/// A level whose median time to clear is above factor times the median of its neighbours' medians.
struct Spike {
    int level = 0;
    std::string mode;
    float median = 0.f;
    float around = 0.f;  ///< median over the neighbours
};

/// The neighbours are the `around` levels nearest to each level (half below, half above, shifted
/// inwards at the ends of the range), in the same mode.
std::vector<Spike> findSpikes(const std::vector<LevelRow>& rows, float factor = 3.f, int around = 10);

/// What every level of a sweep must keep to.
struct LevelRules {
    float stallSeconds = 60.f;  ///< no run may fly longer with no brick broken and no ball back at the paddle
    float worstToMedian = 3.f;  ///< the slowest cleared run against the level's median
    /// The level's median time to clear against the median of the `around` levels nearest to it: at least
    /// `below` times and at most `above` times (a factor of 1.6 either way).
    float below = 1.f / 1.6f;
    float above = 1.6f;
    /// The lives lost per run at most this many above the median over the same neighbours.
    float livesAbove = 0.25f;
    int around = 10;
};

/// One rule a level broke, with the figures, in words.
struct Breach {
    enum Kind { Failed, Stall, Uneven, Dip, Bump, Deadly };
    int level = 0;
    std::string mode;
    Kind kind = Failed;
    std::string what;
};

/// Every rule each level broke, by level, then mode.
std::vector<Breach> findBreaches(const std::vector<LevelRow>& rows, const LevelRules& rules);

/// The breaches, one line each.
std::string breachList(const std::vector<Breach>& breaches);

/// One level on the difficulty curve of one mode.
struct CurvePoint {
    int level = 0;
    float median = 0.f;       ///< median time to clear (s)
    float around = 0.f;       ///< median of the medians of the `around` levels nearest to it (s)
    float livesPerRun = 0.f;  ///< lives lost per run
    float aroundLives = 0.f;  ///< median of the lives lost per run of the same neighbours
};

/// The cleared levels of `mode` in order, with what findBreaches compares.
std::vector<CurvePoint> difficultyCurve(const std::vector<LevelRow>& rows, const std::string& mode,
                                        int around);

/// Median of values (the mean of the middle two for an even count); 0 when empty.
float median(std::vector<float> values);

/// The per-level table, one line per level and mode.
std::string levelTable(const std::vector<LevelRow>& rows);

/// One paragraph per failure: what happened, where the ball was, and `repeat(job)`.
std::string failureList(const std::vector<LevelRow>& rows,
                        const std::function<std::string(const Job&)>& repeat);

/// The spikes, one line each.
std::string spikeList(const std::vector<Spike>& spikes, float factor);

/// A Markdown table by bands of `band` levels and mode, with a line for all of them.
std::string summaryMarkdown(const std::vector<LevelRow>& rows, int band = 50);

}  // namespace levelsweep
