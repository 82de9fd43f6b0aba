#include "tools/levelgen/LevelGen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "tools/levelgen/Designs.h"
#include "tools/levelgen/Figures.h"
#include "tools/levelgen/Patterns.h"
#include "tools/levelgen/TrapRepair.h"

namespace levelgen {
namespace {

// Designs tried per level before the last one is taken as it is (and fails the checks of writeAll);
// past the first kSaltsPerDesign, a figure or a pattern stands in for the planned family.
constexpr int kSaltsPerLevel = 30;
constexpr int kSaltsPerDesign = 12;

// Walls keep every grey brick, so their balls may take longer to come back down than other levels'.
constexpr double kWallsEscapeFactor = 2.0;

// ---- The difficulty curve ---------------------------------------------------------------

double progress(int n) {
    return (n - 1) / double(kLevelCount - 1);
}

// Larger grids later: 8 cells at level 8, about 10 at 50, 13 at 150, 17 at 300.
int targetSide(int n) {
    if (n <= 2) return 6;
    if (n < kFirstGreyLevel) return 7 + (n - 3) / 3;
    const double u = (n - kFirstGreyLevel) / double(kLevelCount - kFirstGreyLevel);
    // The kept levels were planned on a curve that went on to 20 cells.
    if (n <= kKeptLevels) return 8 + static_cast<int>(std::lround(12 * std::pow(u, 0.8)));
    return 8 + static_cast<int>(std::lround(9 * std::pow(u, 0.8)));
}

// How much grey structure a level may carry: 0 none, 1 accents, 2 bars, 3 cages and mazes, 4 more of it.
int greyTier(int n) {
    if (n < kFirstGreyLevel) return 0;
    if (n < 25) return 1;
    if (n < 70) return 2;
    if (n < 150) return 3;
    return 4;
}

// ---- The plan: which design each level gets --------------------------------------------

struct Plan {
    Family family = Family::Tutorial;
    std::string figure;  // Figure levels
    PatternKind pattern = PatternKind::Checker;
    int side = 6;
    int theme = 0;
    int theme2 = 1;
    int ordinal = 0;                 // how many earlier levels have the same family
    std::vector<std::string> words;  // Text levels: the lines to spell
};

// Words for the word levels, each used once: three letters in the small font on the small grids, in
// the large font on the larger ones, two lines on the largest. No word appears in two entries, none is
// shorter than three letters, none reads as the end of the game or a win (the crown of level 300 is the one
// end), and no two of one list drawn in their font share 86 % of their cells (a level is a twin from 90 %).
// The small grids' words leave out M, N and W, which three columns draw poorly.
const std::vector<std::vector<std::string>> kShortWords = {
    {"JOY"}, {"ZAP"}, {"CAT"}, {"ZIP"}, {"SKY"}, {"ICE"}, {"BEE"}, {"ORB"}, {"FLY"}, {"POP"}, {"RAY"},
    {"TOY"}, {"SEA"}, {"ZOO"}, {"ELF"}, {"CUP"}, {"JAR"}, {"EGG"}, {"HUG"}, {"ART"}, {"ARK"}, {"COD"},
    {"DIG"}, {"GEL"}, {"KIT"}, {"LAB"}, {"LID"}, {"PAL"}, {"PET"}, {"RYE"}, {"TUB"}};
const std::vector<std::vector<std::string>> kWords = {{"POW"}, {"BAM"}, {"HIT"}, {"JAM"}, {"MIX"},
                                                      {"ZEN"}, {"WAX"}, {"ARC"}, {"JET"}, {"HUM"},
                                                      {"OWL"}, {"NUT"}, {"WEB"}, {"WIG"}, {"WOK"}};
const std::vector<std::vector<std::string>> kTwoLines = {{"ZIG", "ZAG"}, {"GET", "SET"}, {"HOT", "DOG"},
                                                         {"BIG", "TOP"}, {"RED", "HEN"}, {"SUN", "HAT"}};

// The next entry of a list no earlier level spelled; empty when every one was.
std::vector<std::string> nextWords(const std::vector<std::vector<std::string>>& list, size_t& used) {
    return used < list.size() ? list[used++] : std::vector<std::string>{};
}

struct Gate {
    Family family;
    int from;
    double weight, lateWeight;  // weight at the first and at the last level
};

const Gate kGates[] = {
    {Family::Figure, 3, 3.0, 2.2}, {Family::Geometric, 3, 3.0, 2.0}, {Family::Mirror, 14, 1.5, 1.5},
    {Family::Text, 10, 1.0, 0.7},  {Family::Tiles, 16, 1.3, 1.0},    {Family::Walls, 12, 1.5, 2.0},
    {Family::Maze, 40, 1.0, 2.0},  {Family::Vault, 60, 0.8, 1.8},
};

// Patterns that still read well on the small grids of the first levels.
bool simplePattern(PatternKind k) {
    switch (k) {
        case PatternKind::DiamondRings:
        case PatternKind::SquareRings:
        case PatternKind::Checker:
        case PatternKind::Pyramid:
        case PatternKind::Cross:
        case PatternKind::Frames:
        case PatternKind::Chevrons:
        case PatternKind::HStripes:
        case PatternKind::Hourglass:
        case PatternKind::Saltire:
            return true;
        default:
            return false;
    }
}

std::vector<Plan> makePlans() {
    Rng rng(0xB81C4F1E1D5ull);
    std::vector<Plan> plans(kLevelCount + 1);
    std::vector<std::string> deck;
    std::string lastFigure;
    std::vector<PatternKind> patterns;
    Family prev = Family::Tutorial;
    std::map<Family, int> ordinals;
    int lastTheme = -1;
    size_t usedShort = 0, usedWords = 0, usedTwoLines = 0;
    const int themeCount = static_cast<int>(themes().size());
    for (int n = 1; n <= kLevelCount; ++n) {
        Plan& p = plans[n];
        const double t = progress(n);
        p.side = std::min(kMaxSide, targetSide(n) + (n >= kFirstGreyLevel ? rng.range(-1, 1) : 0));
        do {
            p.theme = rng.below(themeCount);
        } while (p.theme == lastTheme);
        lastTheme = p.theme;
        p.theme2 = (p.theme + 1 + rng.below(themeCount - 1)) % themeCount;

        if (n <= 2) {
            p.family = Family::Tutorial;
        } else if (n == kFirstGreyLevel) {
            p.family = Family::Figure;  // grey bricks arrive as the eyes of an invader
            p.figure = "invader";
        } else if (n == kLevelCount) {
            p.family = Family::Finale;
        } else if (n % 50 == 0) {
            p.family = Family::Text;  // milestones show their number
        } else {
            double total = 0;
            for (const Gate& g : kGates) {
                if (n >= g.from && g.family != prev) total += g.weight + (g.lateWeight - g.weight) * t;
            }
            double r = rng.uniform() * total;
            for (const Gate& g : kGates) {
                if (n < g.from || g.family == prev) continue;
                r -= g.weight + (g.lateWeight - g.weight) * t;
                p.family = g.family;
                if (r < 0) break;
            }
        }
        if (p.family == Family::Figure && p.figure.empty()) {
            // Deal figures from a shuffled deck so each comes round before any repeats.
            for (int tries = 0; p.figure.empty(); ++tries) {
                if (deck.empty()) {
                    for (const Figure& f : figures()) {
                        // The small ones are for tiles and vault cores.
                        if (f.name.rfind("small", 0) != 0 && f.name.rfind("tiny", 0) != 0)
                            deck.push_back(f.name);
                    }
                    rng.shuffle(deck);
                }
                const std::string name = deck.back();
                deck.pop_back();
                const Art& art = figure(name).art;
                const bool fits = std::max(artWidth(art), artHeight(art)) <= p.side + 4 || tries > 40;
                const bool reserved = name == "invader" && n < kFirstGreyLevel;  // level 8 shows it
                if (name != lastFigure && fits && !reserved) {
                    p.figure = name;
                } else {
                    deck.insert(deck.begin(), name);
                }
            }
            lastFigure = p.figure;
        }
        if (p.family == Family::Geometric) {
            for (int tries = 0;; ++tries) {
                if (patterns.empty()) {
                    for (int k = 0; k < static_cast<int>(PatternKind::Count); ++k)
                        patterns.push_back(PatternKind(k));
                    rng.shuffle(patterns);
                }
                p.pattern = patterns.back();
                patterns.pop_back();
                if (n >= 20 || simplePattern(p.pattern) || tries > 40) break;
                patterns.insert(patterns.begin(), p.pattern);
            }
        }
        if (p.family == Family::Text && n % 50 != 0) {
            // The largest words the grid takes, in turn; a word level that finds every word spelled
            // already shows a figure instead.
            if (p.side >= 16 && greyTier(n) >= 3 && rng.chance(0.6))
                p.words = nextWords(kTwoLines, usedTwoLines);
            if (p.words.empty() && p.side >= kLargeTextSide) p.words = nextWords(kWords, usedWords);
            if (p.words.empty()) p.words = nextWords(kShortWords, usedShort);
            if (p.words.empty() && p.side >= kLargeTextSide) p.words = nextWords(kWords, usedWords);
            if (p.words.empty()) {
                p.family = Family::Figure;
                p.figure = "heart";
            }
        }
        p.ordinal = ordinals[p.family]++;
        prev = p.family;
    }
    return plans;
}

const std::vector<Plan>& plans() {
    static const std::vector<Plan> all = makePlans();
    return all;
}

}  // namespace

const char* familyName(Family f) {
    switch (f) {
        case Family::Tutorial:
            return "tutorial";
        case Family::Figure:
            return "figure";
        case Family::Geometric:
            return "pattern";
        case Family::Mirror:
            return "mirror";
        case Family::Text:
            return "text";
        case Family::Tiles:
            return "tiles";
        case Family::Walls:
            return "walls";
        case Family::Maze:
            return "maze";
        case Family::Vault:
            return "vault";
        case Family::Finale:
            return "finale";
    }
    return "?";
}

std::vector<levelcheck::PropRule> propRules(int n) {
    // Longer waits as levels get harder; each loss takes a second off the lower and two off the upper end.
    const double t = progress(n);
    const int lo = 3 + static_cast<int>(std::lround(3 * t));
    const int hi = lo + 4;
    std::vector<levelcheck::PropRule> rules;
    auto add = [&](int loses, int a, int b) {
        // Only a rule that drops props more often than the one before it.
        if (rules.empty() || a + b < rules.back().lo + rules.back().hi) rules.push_back({loses, a, b});
    };
    for (int k = 0; k <= 3; ++k) {
        const int a = std::max(1, lo - k);
        add(k, a, std::max(a + 1, hi - 2 * k));
    }
    // The hard late levels give a player stuck on them a last, faster rule.
    if (n >= 100) add(5, 1, 2);
    return rules;
}

Level buildLevel(int n, int salt) {
    const Plan& p = plans().at(n);
    DesignContext c{
        n,
        p.ordinal,
        progress(n),
        p.side,
        greyTier(n),
        n >= kFirstGreyLevel,
        themes()[p.theme],
        themes()[p.theme2],
        Rng(0x5EED0000ull + static_cast<uint64_t>(n) * 7919 + static_cast<uint64_t>(salt) * 104729),
        p.words};
    Level level;
    level.number = n;
    level.salt = salt;
    level.family = p.family;
    std::string figureName = p.figure;
    PatternKind pattern = p.pattern;
    // A planned design none of whose first salts lets its balls out (or differs from every earlier
    // level) gives way to a figure or a pattern, which always can.
    const bool flexible =
        p.family != Family::Tutorial && p.family != Family::Text && p.family != Family::Finale;
    if (n > kKeptLevels && flexible && salt >= kSaltsPerDesign) {
        // Still not the family of a neighbour.
        const Family before = plans().at(n - 1).family;
        const Family after = n < kLevelCount ? plans().at(n + 1).family : Family::Finale;
        const Family choices[] = {Family::Geometric, Family::Figure, Family::Mirror};
        for (int k = 0; k < 3; ++k) {
            level.family = choices[(salt + k) % 3];
            if (level.family != before && level.family != after) break;
        }
        std::vector<std::string> names;
        for (const Figure& f : figures())
            if (f.name.rfind("small", 0) != 0 && f.name.rfind("tiny", 0) != 0) names.push_back(f.name);
        figureName = c.rng.pick(names);
        pattern = PatternKind(c.rng.below(static_cast<int>(PatternKind::Count)));
    }
    switch (level.family) {
        case Family::Tutorial:
            level.grid = buildTutorial(n);
            level.detail = n == 1 ? "three rows" : "small heart";
            break;
        case Family::Figure:
            level.grid = buildFigure(c, figureName, level.detail);
            break;
        case Family::Geometric:
            level.grid = buildGeometric(c, pattern, level.detail);
            break;
        case Family::Mirror:
            level.grid = buildMirror(c, level.detail);
            break;
        case Family::Text:
            level.grid = buildText(c, level.detail);
            break;
        case Family::Tiles:
            level.grid = buildTiles(c, level.detail);
            break;
        case Family::Walls:
            level.grid = buildWalls(c, level.detail);
            break;
        case Family::Maze:
            level.grid = buildMaze(c, level.detail);
            break;
        case Family::Vault:
            level.grid = buildVault(c, level.detail);
            break;
        case Family::Finale:
            level.grid = buildFinale(c, level.detail);
            break;
    }
    level.design = level.grid;
    const int doors = level.grid.openWalledIn();
    if (doors > 0) level.detail += ", " + std::to_string(doors) + (doors == 1 ? " door" : " doors") + " cut";
    level.rules = propRules(n);
    return level;
}

// Where the bricks and grey bricks lie, colours aside: two levels with the same layout play the same.
std::string layoutKey(const Grid& g) {
    std::string key = std::to_string(g.width()) + "x" + std::to_string(g.height()) + ":";
    for (int y = 0; y < g.height(); ++y) {
        for (int x = 0; x < g.width(); ++x) key += "._#"[static_cast<int>(g.at(x, y).kind)];
    }
    return key;
}

double maxEscapeSeconds(int n) {
    return 6.0 + 2.5 * progress(n);
}

double maxEscapeSeconds(const Level& level) {
    return maxEscapeSeconds(level.number) * (level.family == Family::Walls ? kWallsEscapeFactor : 1.0);
}

double likeness(const Level& a, const Level& b) {
    return std::max(
        {sharedCells(a.grid, b.grid), designLikeness(a.grid, b.grid), designLikeness(a.design, b.design)});
}

bool twins(const Level& a, const Level& b) {
    return likeness(a, b) >= kMaxSharedCells;
}

namespace {

// Grey bricks a level may have opened to let its balls out, before its design is dropped.
constexpr int kOpeningBudget = 12;

// Level n built with salt and, past the kept levels, with its traps opened; false when traps remain,
// when it breaks a rule of every level, or when a sweep turned its design down.
bool buildTrapFree(int n, int salt, const std::vector<Verdict>& verdicts, Level& level) {
    level = buildLevel(n, salt);
    // A kept level stays as it first shipped unless a sweep turned it down.
    if (n <= kKeptLevels && salt == 0) return !turnedDown(verdicts, n, levelJson(level));
    if (level.family != Family::Walls) {
        levelcheck::TrapReport traps;
        const int budget = std::max(kOpeningBudget, level.grid.count(CellKind::Grey) / 4);
        const int opened = openTraps(level.grid, maxEscapeSeconds(n), budget, traps);
        if (opened > 0) level.detail += ", " + std::to_string(opened) + " grey opened";
    }
    return brokenRule(level).empty() && !turnedDown(verdicts, n, levelJson(level));
}

}  // namespace

std::string brokenRule(const Level& level) {
    const int n = level.number;
    const std::string name = "level " + std::to_string(n);
    const levelcheck::LevelReport report = levelcheck::checkLevelText(levelJson(level));
    if (!report.ok()) return levelcheck::formatProblem(name, report.problems.front());
    if (std::max(level.grid.width(), level.grid.height()) > kMaxSide)
        return name + ": the grid is " + std::to_string(level.grid.width()) + " x " +
               std::to_string(level.grid.height()) + " cells; no side may exceed " + std::to_string(kMaxSide);
    if (n < kFirstGreyLevel && level.grid.count(CellKind::Grey) > 0)
        return name + " has grey bricks before level " + std::to_string(kFirstGreyLevel);
    if (level.family == Family::Walls &&
        level.grid.count(CellKind::Grey) < level.design.count(CellKind::Grey))
        return name + ": a walls level lost grey bricks of its walls";
    if (level.family == Family::Text) {
        const Grid& g = level.grid;
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x < g.width(); ++x) {
                if (!g.isInk(x, y)) continue;
                for (int j = 0; j < g.height(); ++j) {
                    for (int i = 0; i < g.width(); ++i) {
                        if (!g.isBrick(i, j) || g.isInk(i, j)) continue;
                        const double d = colorDistance(g.at(x, y).color, g.at(i, j).color);
                        if (d < kMinContrast) {
                            char what[200];
                            std::snprintf(
                                what, sizeof what,
                                "%s: a letter in colour %d and a brick round it in colour %d lie only "
                                "%.0f apart (at least %.0f)",
                                name.c_str(), g.at(x, y).color, g.at(i, j).color, d, kMinContrast);
                            return what;
                        }
                    }
                }
            }
        }
    }
    // The kept levels are as they first shipped, traps and all (level 12 warns of two gaps).
    if (n <= kKeptLevels && level.salt == 0) return {};
    if (!report.warnings.empty()) return levelcheck::formatWarning(name, report.warnings.front());
    if (report.escapeSeconds > maxEscapeSeconds(level)) {
        char what[160];
        std::snprintf(what, sizeof what, "%s: balls take %.1f s to come back down, more than %.1f s",
                      name.c_str(), report.escapeSeconds, maxEscapeSeconds(level));
        return what;
    }
    return {};
}

std::vector<Level> buildAll(const std::vector<Verdict>& verdicts) {
    // The search for a trap-free design of each level is its own; the levels share the machine.
    struct Found {
        int salt = 0;
        Level level;
    };
    std::vector<Found> first(kLevelCount + 1);
    std::atomic<int> next{1};
    auto search = [&]() {
        for (int n = next++; n <= kLevelCount; n = next++) {
            Found& f = first[static_cast<size_t>(n)];
            for (f.salt = 0; f.salt < kSaltsPerLevel && !buildTrapFree(n, f.salt, verdicts, f.level);
                 ++f.salt) {
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(search);
    search();
    for (std::thread& t : pool) t.join();

    // Then in order: a level like an earlier one tries the following salts.
    std::vector<Level> levels;
    std::set<std::string> layouts;
    for (int n = 1; n <= kLevelCount; ++n) {
        Found& f = first[static_cast<size_t>(n)];
        for (int salt = f.salt;; ++salt) {
            Level level;
            const bool fit = salt == f.salt ? (level = std::move(f.level), salt < kSaltsPerLevel)
                                            : buildTrapFree(n, salt, verdicts, level);
            const bool last = salt >= kSaltsPerLevel;
            if (!last && !fit) continue;
            const bool kept = n <= kKeptLevels && salt == 0;
            const bool alike = !kept && std::any_of(levels.begin(), levels.end(),
                                                    [&](const Level& other) { return twins(level, other); });
            // Stand-ins of two neighbours may both have taken the same family.
            const bool sameFamily = !levels.empty() && level.family == levels.back().family &&
                                    level.family != Family::Text && level.family != Family::Finale &&
                                    level.family != Family::Tutorial;
            if (!last && (alike || sameFamily)) continue;
            if (layouts.insert(layoutKey(level.grid)).second || last) {
                levels.push_back(std::move(level));
                break;
            }
        }
    }
    return levels;
}

std::string levelJson(const Level& level) {
    const Grid& g = level.grid;
    std::string out = "{\n";
    out += "    \"nWidth\": " + std::to_string(g.width()) + ",\n";
    out += "    \"nHeight\": " + std::to_string(g.height()) + ",\n";
    out += "    \"nBallCt\": 1,\n";
    out += "    \"vBrick\": [";
    // One line per grid row, the top row first, so the file reads like the picture.
    bool first = true;
    for (int y = 0; y < g.height(); ++y) {
        std::string line;
        for (int x = 0; x < g.width(); ++x) {
            const Cell cell = g.at(x, y);
            if (cell.kind == CellKind::Empty) continue;
            const int kind = cell.kind == CellKind::Grey ? 1 : 0;
            const int color = cell.kind == CellKind::Grey ? 1 : cell.color;
            line += std::string(line.empty() ? "" : ", ") + "\"" + std::to_string(x) + "," +
                    std::to_string(g.height() - 1 - y) + "," + std::to_string(kind) + ",0," +
                    std::to_string(color) + "\"";
        }
        if (line.empty()) continue;
        out += (first ? "\n        " : ",\n        ") + line;
        first = false;
    }
    out += "\n    ],\n";
    out += "    \"vPropTime\": [";
    for (size_t k = 0; k < level.rules.size(); ++k) {
        const levelcheck::PropRule& r = level.rules[k];
        out += std::string(k ? ", " : "") + "\"" + std::to_string(r.loses) + "," + std::to_string(r.lo) +
               "," + std::to_string(r.hi) + "\"";
    }
    out += "]\n}\n";
    return out;
}

std::string configJson() {
    return "{\n    \"levels_ct\": [" + std::to_string(kLevelCount) + "]\n}\n";
}

bool writeAll(const std::string& outDir, std::string& error, std::FILE* log,
              const std::vector<Verdict>& verdicts) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(outDir) / "data";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    auto write = [&](const fs::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            error = "cannot write " + path.string();
            return false;
        }
        return true;
    };
    const std::vector<Level> levels = buildAll(verdicts);
    for (const Level& level : levels) {
        const int n = level.number;
        const std::string text = levelJson(level);
        const std::string broken = brokenRule(level);
        if (!broken.empty()) {
            error = broken + " (no design of " + std::to_string(kSaltsPerLevel) + " keeps every rule)";
            return false;
        }
        for (const Level& other : levels) {
            if (other.number >= n) break;
            if (!(n <= kKeptLevels && level.salt == 0) && twins(level, other)) {
                error = "level " + std::to_string(n) + " shares " +
                        std::to_string(static_cast<int>(100 * likeness(level, other))) +
                        " % of its design with level " + std::to_string(other.number);
                return false;
            }
        }
        if (turnedDown(verdicts, n, text)) {
            error = "level " + std::to_string(n) + ": every design a sweep did not turn down breaks a rule";
            return false;
        }
        const levelcheck::LevelReport report = levelcheck::checkLevelText(text);
        if (!write(dir / (std::to_string(n) + ".json"), text)) return false;
        if (log) {
            std::fprintf(log, "%3d  %2d x %-2d  %-8s %3d bricks %3d grey  salt %-2d %4.1f s  %s\n", n,
                         level.grid.width(), level.grid.height(), familyName(level.family),
                         level.grid.count(CellKind::Brick), level.grid.count(CellKind::Grey), level.salt,
                         report.escapeSeconds, level.detail.c_str());
        }
    }
    return write(dir / "Config.json", configJson());
}

}  // namespace levelgen
