/*
 * Turns the raw results of a sweep into one row per level and mode, judges the rows and prints
 * them. tabulate comes first: the other functions take its rows, and neighbourhoods relies on
 * their level order. findSpikes, difficultyCurve and findBreaches compare a level with the levels
 * near it through neighbourhoods, while the list and table functions only turn finished data into
 * text. Nothing is kept between calls, but the neighbourhoods hold pointers into the caller's
 * rows.
 */
#include "tools/levelsweep/SweepReport.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <utility>

namespace levelsweep {
namespace {

// Sort rank: normal before hard, any other name after both.
int modeOrder(const std::string& mode) {
    return mode == "normal" ? 0 : mode == "hard" ? 1 : 2;
}

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // Longer text is cut to 511 characters, so text of unbounded length is better appended outside
    // format().
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

// A float passed to a variadic function becomes a double anyway; this spells the conversion out.
double D(float v) {
    return static_cast<double>(v);
}

// The cleared levels of each mode in level order, and for each the median time to clear of the
// `around` levels nearest to it (half below, half above, shifted inwards at the ends).
struct Neighbourhood {
    // Points into the rows given to neighbourhoods, which must outlive this entry and stay
    // unmoved.
    const LevelRow* row;
    float around;
    float aroundLives;  // the median of the neighbours' lives lost per run
};

float livesPerRun(const LevelRow& r) {
    return r.runs ? static_cast<float>(r.livesLost) / static_cast<float>(r.runs) : 0.f;
}

std::map<std::string, std::vector<Neighbourhood>> neighbourhoods(const std::vector<LevelRow>& rows,
                                                                 int around) {
    std::map<std::string, std::vector<const LevelRow*>> byMode;
    // The lists keep the order of `rows`, and the windows below take list position as nearness, so
    // the rows must come in level order. Levels never cleared have no median and are passed over,
    // so the window reaches across them.
    for (const LevelRow& r : rows)
        if (r.cleared > 0) byMode[r.mode].push_back(&r);
    std::map<std::string, std::vector<Neighbourhood>> out;
    for (auto& [mode, list] : byMode) {
        const int n = static_cast<int>(list.size());
        // A lone cleared level has nothing to be compared with, so its mode is missing from the
        // result and callers must expect that.
        if (n <= 1) continue;
        // At most n - 1 neighbours exist. This cap also keeps `lo` from going negative when the
        // window is shifted back at the upper end.
        const int want = std::min(around, n - 1);
        for (int i = 0; i < n; ++i) {
            // The window of want + 1 levels holding i, as centred as the ends allow.
            int lo = std::max(0, i - want / 2);
            int hi = lo + want;
            // With 10 levels and 4 neighbours, position 5 takes 3 to 7, position 0 takes 0 to 4,
            // and position 9 would reach 11, so it is moved back to 5 to 9.
            if (hi >= n) {
                hi = n - 1;
                lo = hi - want;
            }
            std::vector<float> near, lives;
            for (int k = lo; k <= hi; ++k) {
                // The level itself is left out, so an outlier cannot pull the value it is measured
                // against towards itself.
                if (k == i) continue;
                near.push_back(list[static_cast<size_t>(k)]->medianSeconds);
                lives.push_back(livesPerRun(*list[static_cast<size_t>(k)]));
            }
            out[mode].push_back({list[static_cast<size_t>(i)], median(near), median(lives)});
        }
    }
    return out;
}

}  // namespace

// Takes a copy because it sorts. An even count averages the middle two: 10, 20, 40, 90 gives 30.
// An empty list gives 0, so a caller must tell "no data" from a real zero by other means, such as
// `cleared`.
float median(std::vector<float> values) {
    if (values.empty()) return 0.f;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5f * (values[n / 2 - 1] + values[n / 2]);
}

std::vector<LevelRow> tabulate(std::vector<JobResult> results) {
    // Sorting by level and mode brings the runs of a row together, so one pass can build the
    // table. Variant comes last to make the order within a row, and so the choice among equal
    // stalls, repeatable.
    std::sort(results.begin(), results.end(), [](const JobResult& a, const JobResult& b) {
        if (a.job.level != b.job.level) return a.job.level < b.job.level;
        if (a.job.mode != b.job.mode) return modeOrder(a.job.mode) < modeOrder(b.job.mode);
        return a.job.variant < b.job.variant;
    });
    std::vector<LevelRow> rows;
    std::vector<float> times;
    for (const JobResult& r : results) {
        // A change of level or mode closes the previous row: its median is computed from `times`
        // before that is emptied for the new row. The last row has no successor and is closed
        // after the loop.
        if (rows.empty() || rows.back().level != r.job.level || rows.back().mode != r.job.mode) {
            if (!rows.empty()) rows.back().medianSeconds = median(times);
            times.clear();
            rows.emplace_back();
            rows.back().level = r.job.level;
            rows.back().mode = r.job.mode;
        }
        LevelRow& row = rows.back();
        ++row.runs;
        row.livesLost += r.result.livesLost;
        // A negative variant means none is recorded yet, so the first run is taken even with a
        // stall of zero. After that only a longer stall replaces it, and a tie keeps the lower
        // variant.
        if (r.result.stallSeconds > row.worstStallSeconds || row.worstStallVariant < 0) {
            row.worstStallSeconds = std::max(row.worstStallSeconds, r.result.stallSeconds);
            row.worstStallVariant = r.job.variant;
        }
        row.worstLivesLost = std::max(row.worstLivesLost, r.result.livesLost);
        // A run that was not cleared has already counted towards runs, lives and stalls, but adds
        // nothing to the times or stars.
        if (r.result.ending != Ending::Cleared) {
            row.failures.push_back(r);
            continue;
        }
        // The first cleared run sets both star limits outright, so the starting values of minStars
        // and maxStars never leak into the range.
        const bool first = row.cleared++ == 0;
        times.push_back(r.result.seconds);
        row.worstSeconds = std::max(row.worstSeconds, r.result.seconds);
        row.minStars = first ? r.result.stars : std::min(row.minStars, r.result.stars);
        row.maxStars = first ? r.result.stars : std::max(row.maxStars, r.result.stars);
        row.threeStars += r.result.stars == 3 ? 1 : 0;
    }
    if (!rows.empty()) rows.back().medianSeconds = median(times);
    return rows;
}

std::vector<Spike> findSpikes(const std::vector<LevelRow>& rows, float factor, int around) {
    std::vector<Spike> out;
    for (const auto& [mode, list] : neighbourhoods(rows, around)) {
        for (const Neighbourhood& n : list) {
            // Strictly above: with factor 2 and neighbours at 40 s, 80 s is no spike but 81 s is.
            if (n.row->medianSeconds > factor * n.around)
                out.push_back({n.row->level, mode, n.row->medianSeconds, n.around});
        }
    }
    // The map yields its modes alphabetically, hard before normal, and one mode at a time; this
    // restores level order with normal first.
    std::sort(out.begin(), out.end(), [](const Spike& a, const Spike& b) {
        return a.level != b.level ? a.level < b.level : modeOrder(a.mode) < modeOrder(b.mode);
    });
    return out;
}

std::vector<CurvePoint> difficultyCurve(const std::vector<LevelRow>& rows, const std::string& mode,
                                        int around) {
    std::vector<CurvePoint> out;
    const auto all = neighbourhoods(rows, around);
    const auto it = all.find(mode);
    // No entry means fewer than two cleared levels in this mode, and the curve is empty.
    if (it == all.end()) return out;
    for (const Neighbourhood& n : it->second) {
        out.push_back(
            {n.row->level, n.row->medianSeconds, n.around,
             n.row->runs ? static_cast<float>(n.row->livesLost) / static_cast<float>(n.row->runs) : 0.f});
    }
    return out;
}

// Works in two passes: the first holds each row against fixed limits, the second against its
// neighbours. Rows without a cleared run can only show up in the first, and one row may yield
// several breaches.
std::vector<Breach> findBreaches(const std::vector<LevelRow>& rows, const LevelRules& rules) {
    std::vector<Breach> out;
    auto add = [&](const LevelRow& r, Breach::Kind kind, std::string what) {
        out.push_back({r.level, r.mode, kind, std::move(what)});
    };
    for (const LevelRow& r : rows) {
        if (!r.failures.empty())
            add(r, Breach::Failed, format("%zu of %d runs not cleared", r.failures.size(), r.runs));
        if (r.worstStallSeconds > rules.stallSeconds)
            add(r, Breach::Stall,
                format("variant %d flew %.1f s with no brick broken and no ball back (limit %.0f s)",
                       r.worstStallVariant, D(r.worstStallSeconds), D(rules.stallSeconds)));
        // Without a cleared run the median is not a measured time, so the test is skipped. With a
        // limit of 3 and a median of 40 s, a slowest run of 140 s is a breach at 3.5 times.
        if (r.cleared > 0 && r.worstSeconds > rules.worstToMedian * r.medianSeconds)
            add(r, Breach::Uneven,
                format("slowest run %.0f s, %.1f times the median %.0f s (limit %.1f)", D(r.worstSeconds),
                       D(r.worstSeconds / std::max(r.medianSeconds, 1e-3f)), D(r.medianSeconds),
                       D(rules.worstToMedian)));
    }
    for (const auto& [mode, list] : neighbourhoods(rows, rules.around)) {
        for (const Neighbourhood& n : list) {
            // The floor of a millisecond keeps a zero median among the neighbours from dividing by
            // zero. A median of 30 s among levels at 60 s gives 0.50.
            const float ratio = n.row->medianSeconds / std::max(n.around, 1e-3f);
            if (ratio < rules.below)
                add(*n.row, Breach::Dip,
                    format("median %.0f s, %.2f times the %.0f s of the levels around it (at least %.2f)",
                           D(n.row->medianSeconds), D(ratio), D(n.around), D(rules.below)));
            if (ratio > rules.above)
                add(*n.row, Breach::Bump,
                    format("median %.0f s, %.2f times the %.0f s of the levels around it (at most %.2f)",
                           D(n.row->medianSeconds), D(ratio), D(n.around), D(rules.above)));
            if (livesPerRun(*n.row) > n.aroundLives + rules.livesAbove)
                add(*n.row, Breach::Deadly,
                    format("%.2f lives lost per run, %.2f more than the levels around it (at most %.2f more)",
                           D(livesPerRun(*n.row)), D(livesPerRun(*n.row) - n.aroundLives),
                           D(rules.livesAbove)));
        }
    }
    // The stable sort keeps the breaches of one row in the order found: failed, stall, uneven,
    // then dip or bump, then deadly.
    std::stable_sort(out.begin(), out.end(), [](const Breach& a, const Breach& b) {
        return a.level != b.level ? a.level < b.level : modeOrder(a.mode) < modeOrder(b.mode);
    });
    return out;
}

std::string breachList(const std::vector<Breach>& breaches) {
    // Indexed by Breach::Kind, so the names must stay in the order of its enumerators.
    static const char* const kinds[] = {"failed", "stall", "uneven", "dip", "bump", "deadly"};
    std::string out;
    for (const Breach& b : breaches)
        out += format("level %d, %s: %s: %s\n", b.level, b.mode.c_str(), kinds[b.kind], b.what.c_str());
    return out;
}

std::string levelTable(const std::vector<LevelRow>& rows) {
    std::string out =
        "level  mode    cleared  median s  worst s  stall s  stars  lives lost (worst)  failures\n";
    for (const LevelRow& r : rows) {
        std::string fails;
        std::map<Ending, int> kinds;
        // Failures are grouped by ending, giving a count and a name for each kind, separated by
        // commas.
        for (const JobResult& f : r.failures) ++kinds[f.result.ending];
        for (const auto& [kind, count] : kinds)
            fails += (fails.empty() ? "" : ", ") + std::to_string(count) + " " + endingName(kind);
        // A dash without a cleared run, one figure when all cleared runs earned the same,
        // otherwise a range such as 1-3.
        const std::string stars = r.cleared == 0 ? "-"
                                  : r.minStars == r.maxStars
                                      ? std::to_string(r.minStars)
                                      : std::to_string(r.minStars) + "-" + std::to_string(r.maxStars);
        out +=
            format("%5d  %-6s  %3d/%-3d  %8.0f  %7.0f  %7.1f  %5s  %10d (%d)  %s\n", r.level, r.mode.c_str(),
                   r.cleared, r.runs, D(r.medianSeconds), D(r.worstSeconds), D(r.worstStallSeconds),
                   stars.c_str(), r.livesLost, r.worstLivesLost, fails.empty() ? "-" : fails.c_str());
    }
    return out;
}

// `repeat` supplies the text for running a job again and must be callable as soon as any row has a
// failure.
std::string failureList(const std::vector<LevelRow>& rows,
                        const std::function<std::string(const Job&)>& repeat) {
    std::string out;
    for (const LevelRow& r : rows) {
        for (const JobResult& f : r.failures) {
            // The seed and angle are derived again from the variant number, so variantOf must
            // still give what the run used.
            const Variant v = variantOf(f.job.variant);
            const RunResult& x = f.result;
            out += format("level %d, %s, variant %d (seed %u, angle %.2f): %s after %.0f s, %d bricks left",
                          f.job.level, f.job.mode.c_str(), f.job.variant, v.seed, D(v.angle),
                          endingName(x.ending), D(x.seconds), x.bricksLeft);
            if (x.ending != Ending::Crashed && x.ending != Ending::NoRound)
                out += format(", ball at (%.0f, %.0f) moving (%.0f, %.0f)", D(x.ball.x), D(x.ball.y),
                              D(x.velocity.x), D(x.velocity.y));
            // Appended directly, so a long command is not cut by the buffer in format().
            out += "\n    again: " + repeat(f.job) + "\n";
        }
    }
    return out;
}

std::string spikeList(const std::vector<Spike>& spikes, float factor) {
    std::string out;
    for (const Spike& s : spikes)
        out += format(
            "level %d, %s: median %.0f s, %.1f times the %.0f s of the levels around it (limit %.0f)\n",
            s.level, s.mode.c_str(), D(s.median), D(s.median / std::max(s.around, 1e-3f)), D(s.around),
            D(factor));
    return out;
}

// `band` is the number of levels per line and must be above zero, since it is a divisor. Levels
// count from 1.
std::string summaryMarkdown(const std::vector<LevelRow>& rows, int band) {
    struct Sum {
        int levels = 0, runs = 0, cleared = 0, stars3 = 0, livesLost = 0;
        std::map<Ending, int> fails;
        std::vector<float> medians;
        float worst = 0.f;
    };
    // Key: band start (0 for the line over every level), then mode order.
    std::map<std::pair<int, int>, Sum> sums;
    std::map<int, std::string> modes;
    std::map<int, int> bandEnd;
    for (const LevelRow& r : rows) {
        // Integer division finds the first level of the band: with 50 per band, level 50 gives 1
        // and level 51 gives 51.
        const int from = (r.level - 1) / band * band + 1;
        // Holds the highest level present, so an unfinished band is labelled truthfully: with
        // levels up to 120, the third band of 50 reads 101–120.
        bandEnd[from] = std::max(bandEnd[from], r.level);
        modes[modeOrder(r.mode)] = r.mode;
        // Each row is added twice, to its band and to the total. Key 0 is free for the total
        // because bands start at 1 or later.
        for (int key : {from, 0}) {
            Sum& s = sums[{key, modeOrder(r.mode)}];
            ++s.levels;
            s.runs += r.runs;
            s.cleared += r.cleared;
            s.livesLost += r.livesLost;
            s.stars3 += r.threeStars;
            if (r.cleared > 0) s.medians.push_back(r.medianSeconds);
            s.worst = std::max(s.worst, r.worstSeconds);
            for (const JobResult& f : r.failures) ++s.fails[f.result.ending];
        }
    }
    std::string out =
        "| levels | mode | runs | cleared | loop | wedged | timeout | lost | other | median s | slowest "
        "level s "
        "| worst run s | three stars | lives lost |\n"
        "|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    auto line = [&](const std::string& label, const std::string& mode, const Sum& s) {
        auto fails = [&](Ending e) {
            auto it = s.fails.find(e);
            return it == s.fails.end() ? 0 : it->second;
        };
        // The slowest level is the largest of the level medians, whereas s.worst is the longest
        // single cleared run.
        const float slowest = s.medians.empty() ? 0.f : *std::max_element(s.medians.begin(), s.medians.end());
        // The cleared share is taken of all runs, the three-star share of cleared runs only; both
        // print 0 when there is nothing to divide by. Crashed and NoRound share the column
        // "other".
        out += format(
            "| %s | %s | %d | %.1f %% | %d | %d | %d | %d | %d | %.0f | %.0f | %.0f | %.0f %% | %d |\n",
            label.c_str(), mode.c_str(), s.runs, s.runs ? 100.0 * s.cleared / s.runs : 0.0,
            fails(Ending::Loop), fails(Ending::Wedged), fails(Ending::Timeout), fails(Ending::Lost),
            fails(Ending::Crashed) + fails(Ending::NoRound), D(median(s.medians)), D(slowest), D(s.worst),
            s.cleared ? 100.0 * s.stars3 / s.cleared : 0.0, s.livesLost);
    };
    // The map is ordered by band start, which would put the totals under key 0 first. Two passes
    // move them to the end of the table.
    for (const auto& [key, s] : sums) {
        if (key.first == 0) continue;
        line(std::to_string(key.first) + "–" + std::to_string(bandEnd[key.first]), modes[key.second], s);
    }
    for (const auto& [key, s] : sums) {
        if (key.first != 0) continue;
        line("all", modes[key.second], s);
    }
    return out;
}

}  // namespace levelsweep
