/*
 * Turns the JSON text of a level into a LevelReport, collecting problems instead of stopping at
 * the first. checkLevelFile reads the bytes and hands them to checkLevelText, which parses them
 * and lets one Checker fill the report. The Checker works in a fixed order: the grid size first,
 * then the bricks, whose inGrid flag needs that size, then the prop rules, and last the cell map
 * and its flood fill, which need the bricks. The search for traps follows only when no problem was
 * found. The helpers for fields and colours keep no state.
 */
#include "tools/levelcheck/LevelCheck.h"

#include "tools/levelcheck/TrapCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

namespace levelcheck {
namespace {

// The game's brick palette; index i takes entry (i - 1) mod 17.
constexpr Rgb kPalette[kPaletteSize] = {
    {252, 178, 0},  {81, 229, 12},  {27, 226, 255}, {255, 252, 29}, {255, 56, 56}, {248, 70, 255},
    {255, 129, 17}, {57, 103, 249}, {90, 181, 110}, {255, 90, 141}, {242, 86, 9},  {66, 46, 176},
    {144, 85, 222}, {23, 167, 104}, {176, 72, 206}, {147, 192, 26}, {55, 70, 219},
};

// The result is a view into the caller's text, so it lives no longer than that. The casts matter
// because isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A field the game would read to the same number without dropping anything, within [lo, hi].
bool isWholeNumber(std::string_view field, long long lo = INT32_MIN, long long hi = INT32_MAX) {
    // Stricter than readField, which takes "7x" as 7: here the x makes the field fail. White space
    // around the number is allowed, but not between sign and digits.
    std::string_view s = trim(field);
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    // Ten digits are enough for 2147483647 and 4294967295, and a ten-digit value never reaches
    // readField's clamp, so the range test below sees the exact number. Longer fields fail even
    // when the extra digits are leading zeros.
    if (s.empty() || s.size() > 10) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    const long long v = readField(field);
    return v >= lo && v <= hi;
}

// Numbers shown in messages stay inside int, however long the field.
int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Fills the report it is given and keeps no other state. The report must outlive the checker, and
// run is meant for a fresh report, since bricks, rules and problems are appended.
class Checker {
public:
    explicit Checker(LevelReport& r) : r_(r) {}

    void fileProblem(std::string what) { r_.problems.push_back({-1, -1, 0, 0, std::move(what)}); }
    // Brick k must already be in the report, because its column and row are copied into the
    // problem. A problem raised before the fields are read therefore shows (0, 0).
    void brickProblem(int k, std::string what) {
        const Brick& b = r_.bricks[k];
        r_.problems.push_back({k, -1, b.col, b.row, std::move(what)});
    }
    void ruleProblem(int k, std::string what) { r_.problems.push_back({-1, k, 0, 0, std::move(what)}); }

    void run(const rapidjson::Value& root) {
        // Both sides are read, so that a file missing both hears of both.
        const bool hasWidth = readInt(root, "nWidth", r_.width);
        const bool hasHeight = readInt(root, "nHeight", r_.height);
        // Guards everything that depends on the grid. When it is false the bricks and rules are
        // still read, so their faulty fields are reported, but no brick is called outside a grid
        // that has no valid size.
        bool sized = hasWidth && hasHeight;
        // The result is not needed: a missing ball count has already become a problem, and the
        // cell checks do not use it.
        readInt(root, "nBallCt", r_.ballCt);
        if (sized && (r_.width < 1 || r_.height < 1)) {
            fileProblem("the grid is " + std::to_string(r_.width) + " x " + std::to_string(r_.height) +
                        ": both sides must be at least 1");
            sized = false;
        } else if (sized && (r_.width > kMaxGridSide || r_.height > kMaxGridSide)) {
            fileProblem("the grid is " + std::to_string(r_.width) + " x " + std::to_string(r_.height) +
                        ": no side may exceed " + std::to_string(kMaxGridSide));
            // Clearing sized here also bounds the memory checkCells takes from numbers in the
            // file: at most 120 x 120, or 14400 cells.
            sized = false;
        }
        if (const rapidjson::Value* bricks = array(root, "vBrick")) readBricks(*bricks, sized);
        if (const rapidjson::Value* rules = array(root, "vPropTime")) readRules(*rules);
        // Must come after readBricks. If vBrick is missing, the list is empty and this also
        // reports that no destructible brick exists.
        if (sized) checkCells();
    }

private:
    // On failure out keeps its old value, which is 0 in a fresh report. IsInt also turns down
    // numbers written as 3.0 and those beyond 32 bits.
    bool readInt(const rapidjson::Value& root, const char* name, int& out) {
        auto it = root.FindMember(name);
        if (it == root.MemberEnd()) {
            fileProblem("missing member " + inQuotes(name));
            return false;
        }
        if (!it->value.IsInt()) {
            fileProblem("member " + inQuotes(name) + " is not an integer");
            return false;
        }
        out = it->value.GetInt();
        return true;
    }

    // The pointer leads into the parsed document and holds only as long as that does.
    const rapidjson::Value* array(const rapidjson::Value& root, const char* name) {
        auto it = root.FindMember(name);
        if (it == root.MemberEnd()) {
            fileProblem("missing member " + inQuotes(name));
            return nullptr;
        }
        if (!it->value.IsArray()) {
            fileProblem("member " + inQuotes(name) + " is not an array");
            return nullptr;
        }
        return &it->value;
    }

    void readBricks(const rapidjson::Value& list, bool sized) {
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            // Every item gets an entry, even one that is no string, so that index k in a message
            // is also the position in the file's array.
            const int k = static_cast<int>(r_.bricks.size());
            r_.bricks.emplace_back();
            Brick& b = r_.bricks.back();
            if (!list[i].IsString()) {
                brickProblem(k, "is not a string");
                continue;
            }
            const std::string_view text(list[i].GetString(), list[i].GetStringLength());
            const std::vector<std::string> f = splitFields(text);
            // An absent field reads as 0, and one too large for int is clamped: 2147483648 becomes
            // 2147483647. The whole-number check below still reports the original text.
            auto field = [&](size_t n) { return n < f.size() ? clampToInt(readField(f[n])) : 0; };
            b.fields = static_cast<int>(f.size());
            b.col = field(0);
            b.row = field(1);
            b.kind = field(2);
            b.extra = field(3);
            b.palette = field(4);
            // The colour is optional. The cast keeps the low 32 bits, and a value outside that
            // range is reported below.
            if (f.size() >= 6) {
                b.hasColor = true;
                b.color = static_cast<uint32_t>(readField(f[5]));
            }
            // checkCells uses this flag as its only bounds check before indexing the cell map.
            b.inGrid = sized && b.col >= 0 && b.row >= 0 && b.col < r_.width && b.row < r_.height;

            // There is no continue here, so the fields that exist are still checked. "3,4" has its
            // position tested against the grid, while its absent kind reads as 0 and passes.
            if (f.size() < 5) {
                brickProblem(k, inQuotes(text) + " has " + std::to_string(f.size()) +
                                    " fields, at least 5 are needed (column, row, kind, extra, palette)");
            }
            for (size_t n = 0; n < f.size() && n < 6; ++n) {
                // Field 5 is an unsigned 32-bit colour, the others signed 32-bit numbers.
                if (n == 5 ? !isWholeNumber(f[n], 0, UINT32_MAX) : !isWholeNumber(f[n])) {
                    brickProblem(
                        k, "field " + std::to_string(n) + " " + inQuotes(f[n]) + " is not a whole number");
                }
            }
            if (sized && !b.inGrid) {
                brickProblem(k, "lies outside the " + std::to_string(r_.width) + " x " +
                                    std::to_string(r_.height) + " grid");
            }
            if (b.kind != 0 && b.kind != 1) {
                brickProblem(k, "unknown kind " + std::to_string(b.kind) + " (0 is a brick, 1 a grey brick)");
            }
            // The size test avoids a second message about a palette field that is merely absent
            // and so reads as 0.
            if (f.size() >= 5 && b.palette < 1) {
                brickProblem(k, "palette index " + std::to_string(b.palette) + " is below 1");
            }
        }
    }

    void readRules(const rapidjson::Value& list) {
        std::map<int, int> firstWithLoses;
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
            const int k = static_cast<int>(i);
            // A rule that cannot be read stays in the list with zeros, which keeps later indices
            // equal to those in the file.
            r_.rules.emplace_back();
            PropRule& rule = r_.rules.back();
            if (!list[i].IsString()) {
                ruleProblem(k, "is not a string");
                continue;
            }
            const std::string_view text(list[i].GetString(), list[i].GetStringLength());
            const std::vector<std::string> f = splitFields(text);
            if (f.size() < 3) {
                ruleProblem(k, inQuotes(text) + " has " + std::to_string(f.size()) +
                                   " fields, 3 are needed (lose count, lower seconds, upper seconds)");
                continue;
            }
            // All three fields are checked before any is stored, so a rule is either filled whole
            // or left at zeros. A skipped rule does not claim its lose count either.
            bool numbers = true;
            for (size_t n = 0; n < 3; ++n) {
                if (!isWholeNumber(f[n])) {
                    ruleProblem(
                        k, "field " + std::to_string(n) + " " + inQuotes(f[n]) + " is not a whole number");
                    numbers = false;
                }
            }
            if (!numbers) continue;
            rule = {clampToInt(readField(f[0])), clampToInt(readField(f[1])), clampToInt(readField(f[2]))};
            if (rule.loses < 0) ruleProblem(k, "lose count " + std::to_string(rule.loses) + " is below 0");
            if (rule.lo < 0) ruleProblem(k, "lower wait " + std::to_string(rule.lo) + " s is below 0");
            if (rule.hi < rule.lo) {
                ruleProblem(k, "upper wait " + std::to_string(rule.hi) + " s is below the lower wait " +
                                   std::to_string(rule.lo) + " s");
            }
            // emplace leaves an existing entry alone, so every repeat names the first holder: if
            // rules 0, 1 and 2 all have lose count 3, both 1 and 2 refer to rule 0.
            auto [it, fresh] = firstWithLoses.emplace(rule.loses, k);
            if (!fresh) {
                ruleProblem(k, "never applies: prop rule " + std::to_string(it->second) +
                                   " already has lose count " + std::to_string(rule.loses));
            }
        }
    }

    // Works in two passes, because the flood fill needs the complete map of grey bricks before a
    // single brick can be judged.
    void checkCells() {
        const int w = r_.width, h = r_.height;
        std::vector<CellKind> cells(static_cast<size_t>(w) * h, CellKind::Empty);
        std::vector<int> owner(cells.size(), -1);
        int destructible = 0;
        for (int k = 0; k < static_cast<int>(r_.bricks.size()); ++k) {
            const Brick& b = r_.bricks[k];
            if (!b.inGrid || (b.kind != 0 && b.kind != 1)) continue;
            // Rows follow one another from the lowest: with 10 columns, column 3 of row 2 is cell
            // 23. reachableCells uses the same order.
            const size_t at = static_cast<size_t>(b.row) * w + b.col;
            if (owner[at] >= 0) {
                brickProblem(k, "lies on the same cell as brick " + std::to_string(owner[at]));
            } else {
                // Only the first brick on a cell is recorded, so a third one there is also
                // reported against the first.
                owner[at] = k;
            }
            // A grey brick sharing a cell still blocks it.
            if (b.kind == 1) {
                cells[at] = CellKind::Grey;
            } else if (cells[at] == CellKind::Empty) {
                // The test for an empty cell keeps a grey brick in place when a destructible one
                // follows it, so the order in the file does not change the map.
                cells[at] = CellKind::Brick;
            }
            if (b.kind == 0) ++destructible;
        }
        if (destructible == 0)
            fileProblem("no destructible brick inside the grid: the level can never be won");

        const std::vector<bool> reached = reachableCells(w, h, cells);
        // A brick sharing its cell with a grey brick is hit from a reached side neighbour.
        auto sideReached = [&](int col, int row) {
            const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
            for (int d = 0; d < 4; ++d) {
                const int c = col + dc[d], r = row + dr[d];
                // The row below the grid is open, so a brick in row 0 always counts as reached
                // from the side.
                if (r < 0) return true;
                if (c < 0 || c >= w) {
                    // This is the sidesOpen condition of reachableCells and has to change together
                    // with it.
                    if (h >= w + 2) return true;
                    continue;
                }
                // The row above the grid counts as closed, as in the flood fill.
                if (r >= h) continue;
                if (reached[static_cast<size_t>(r) * w + c]) return true;
            }
            return false;
        };
        for (int k = 0; k < static_cast<int>(r_.bricks.size()); ++k) {
            Brick& b = r_.bricks[k];
            if (!b.inGrid || b.kind != 0) continue;
            const size_t at = static_cast<size_t>(b.row) * w + b.col;
            // A grey cell is a wall and is never marked as reached, so a destructible brick
            // sharing it would always fail the plain lookup.
            const bool hit = cells[at] == CellKind::Grey ? sideReached(b.col, b.row) : reached[at];
            if (!hit) {
                b.reachable = false;
                brickProblem(k, "no ball can reach it: grey bricks wall it in");
            }
        }
    }

    LevelReport& r_;
};

}  // namespace

// The loop ends once start reaches the end of the text: "1,,3," yields "1", an empty piece and
// "3", and an empty text yields no fields at all.
std::vector<std::string> splitFields(std::string_view text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            break;
        }
        out.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

long long readField(std::string_view field) {
    size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    // Either sign is stepped over, but only a minus makes the value negative.
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
    long long v = 0;
    // Clamp instead of overflowing; such a field is reported as not a whole number anyway.
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])) && v < (1LL << 40); ++i) {
        // v is below 2^40 here, so the result stays under about 1.1e13, far inside long long.
        v = v * 10 + (field[i] - '0');
    }
    return negative ? -v : v;
}

Rgb paletteColor(int index) {
    // The remainder of a negative number is negative in C++, hence the correction below. Index 18
    // gives 0, the first entry; index 0 gives -1, which becomes 16, the last.
    int i = (index - 1) % kPaletteSize;
    if (i < 0) i += kPaletteSize;
    return kPalette[i];
}

Rgb brickColor(const Brick& b) {
    // Grey goes before any colour of the brick's own, and that goes before the palette. A colour
    // of 0xFFB20000 gives (255, 178, 0); its lowest byte is not used.
    if (b.kind == 1) return kGrey;
    if (b.hasColor) {
        return {static_cast<uint8_t>(b.color >> 24), static_cast<uint8_t>(b.color >> 16),
                static_cast<uint8_t>(b.color >> 8)};
    }
    return paletteColor(b.palette);
}

// This text describes reachableCells and sideReached in words and must be kept in step with both.
const char* reachabilityRule() {
    return "A ball enters the grid from the open area below it. Cells join their four side\n"
           "neighbours; grey bricks are walls, while empty cells and destructible bricks let\n"
           "the way through (destroying a brick opens its cell). The open area is the row\n"
           "below the grid, and also the columns beside it when the grid is at least two\n"
           "rows taller than wide: only then does the block leave room for a ball between\n"
           "its sides and the walls. A destructible brick that this flood fill from the open\n"
           "area does not reach is walled in; one that shares its cell with a grey brick is\n"
           "reached when a side neighbour is.\n";
}

// Uses a stack instead of recursion, so a large grid cannot exhaust the call stack. A size that
// does not match cells gives an empty vector, which the caller must not index.
std::vector<bool> reachableCells(int width, int height, const std::vector<CellKind>& cells) {
    if (width < 1 || height < 1 || cells.size() != static_cast<size_t>(width) * height) return {};
    // Flood a grid padded by one cell on every side; the padding is open where a ball fits.
    const int pw = width + 2, ph = height + 2;
    // In the layout of fieldGeometry, with cells of at least 10 units, a ball is 0.8 cell sides
    // wide. One row more than columns leaves 0.7 sides between block and wall, too little; two
    // rows more leave 1.3.
    const bool sidesOpen = height >= width + 2;
    auto open = [&](int px, int py) {
        if (py == 0) return true;
        // Above the block the ceiling may come down to it, so the row above counts as closed.
        if (py == ph - 1) return false;
        if (px == 0 || px == pw - 1) return sidesOpen;
        return cells[static_cast<size_t>(py - 1) * width + (px - 1)] != CellKind::Grey;
    };
    std::vector<bool> seen(static_cast<size_t>(pw) * ph, false);
    std::vector<std::pair<int, int>> stack;
    // The whole bottom row is the start, corners included, so open side columns are entered from
    // below.
    for (int px = 0; px < pw; ++px) {
        stack.emplace_back(px, 0);
        seen[px] = true;
    }
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= pw || ny >= ph) continue;
            const size_t at = static_cast<size_t>(ny) * pw + nx;
            if (seen[at] || !open(nx, ny)) continue;
            // Marking a cell when it is pushed, not when it is popped, puts it on the stack at
            // most once.
            seen[at] = true;
            stack.emplace_back(nx, ny);
        }
    }
    std::vector<bool> reached(cells.size(), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Adding 1 to both coordinates skips the padding. Grey cells come out false, because
            // the fill never enters them.
            reached[static_cast<size_t>(y) * width + x] = seen[static_cast<size_t>(y + 1) * pw + (x + 1)];
        }
    }
    return reached;
}

LevelReport checkLevelText(std::string_view text) {
    LevelReport r;
    rapidjson::Document doc;
    // The length is passed along, so the text need not end in a null character.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(text.data(), text.size());
    if (doc.HasParseError()) {
        r.problems.push_back({-1, -1, 0, 0,
                              std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) +
                                  " at byte " + std::to_string(doc.GetErrorOffset())});
        return r;
    }
    if (!doc.IsObject()) {
        r.problems.push_back({-1, -1, 0, 0, "the top level is not a JSON object"});
        return r;
    }
    r.parsed = true;
    Checker(r).run(doc);
    // findTraps gets a report whose bricks have all passed the checks. Otherwise warnings stay
    // empty and escapeSeconds stays 0.
    if (r.ok()) {
        TrapReport traps = findTraps(r);
        r.warnings = std::move(traps.warnings);
        r.escapeSeconds = traps.meanEscapeSeconds;
    }
    return r;
}

LevelReport checkLevelFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    // Some platforms let a stream open a directory, so the file type is tested too. The error code
    // keeps that test from throwing.
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        LevelReport r;
        r.problems.push_back({-1, -1, 0, 0, "cannot be read"});
        return r;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return checkLevelText(ss.str());
}

std::string formatWarning(const std::string& file, const Warning& w) {
    if (w.brick >= 0) {
        return file + ": warning: brick " + std::to_string(w.brick) + " (" + std::to_string(w.col) + ", " +
               std::to_string(w.row) + "): " + w.what;
    }
    // Column and row are left out here, so a warning without a brick has to name its place in its
    // own text.
    return file + ": warning: " + w.what;
}

std::string formatProblem(const std::string& file, const Problem& p) {
    if (p.brick >= 0) {
        return file + ": brick " + std::to_string(p.brick) + " (" + std::to_string(p.col) + ", " +
               std::to_string(p.row) + "): " + p.what;
    }
    // The checker sets at most one of the two indices, so the order of these tests does not
    // matter; with both at -1 the problem concerns the whole file.
    if (p.rule >= 0) return file + ": prop rule " + std::to_string(p.rule) + ": " + p.what;
    return file + ": " + p.what;
}

}  // namespace levelcheck
