/*
 * Keeps the pixel drawings and two letter fonts as rows of characters, where '.' is an empty cell
 * and other characters are filled ones, and builds new drawings from them. The figure table is
 * built and checked once, on the first call of figures(), and figure() searches it by name.
 * textArt and smallTextArt join glyphs side by side into the same row format, so the result can go
 * through mirrored, rotated and doubled like a figure. Those three leave their input alone and
 * return a new drawing, so they can be chained. The tables are constant once built, and bad table
 * data, an unknown name or an unsupported character ends the program through fail().
 */
#include "tools/levelgen/Figures.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace levelgen {
namespace {

// Palette indices used by the default colours below.
enum : int {
    // Each value is written out, so adding or reordering names cannot shift the index of another
    // colour.
    AMBER = 1,
    GREEN = 2,
    CYAN = 3,
    YELLOW = 4,
    RED = 5,
    MAGENTA = 6,
    ORANGE = 7,
    BLUE = 8,
    SAGE = 9,
    PINK = 10,
    RUST = 11,
    INDIGO = 12,
    PURPLE = 13,
    TEAL = 14,
    VIOLET = 15,
    LIME = 16,
    ROYAL = 17,
};

// clang-format off
std::vector<Figure> makeFigures() {
    // Each entry gives a name, the rows of the drawing and its colours. In this table the letters
    // of a figure run from 'a' without gaps, and there is one colour per letter: "house" uses a to
    // e and lists five. Keep that when adding a letter, since the check in figures() looks only at
    // row widths and at whether there are any colours. '#' is not counted among the letters. The
    // optional fourth value appears only on figures that contain '#', though "invader", "squid"
    // and "octopus" use '#' without it.
    return {
        {"heart",
         {"..aaa...aaa..",
          ".aaaaa.aaaaa.",
          "aabbaaaaaaaaa",
          "aabaaaaaaaaaa",
          "aaaaaaaaaaaaa",
          ".aaaaaaaaaaa.",
          "..aaaaaaaaa..",
          "...aaaaaaa...",
          "....aaaaa....",
          ".....aaa.....",
          "......a......"},
         {RED, PINK}},
        {"small heart",
         {".aa.aa.",
          "abaaaaa",
          "aaaaaaa",
          ".aaaaa.",
          "..aaa..",
          "...a..."},
         {PINK, YELLOW}},
        {"tiny heart",
         {".a.a.",
          "aaaaa",
          "aaaaa",
          ".aaa.",
          "..a.."},
         {RED}},
        {"tiny star",
         {"..a..",
          ".aaa.",
          "aaaaa",
          ".aaa.",
          ".a.a."},
         {YELLOW}},
        {"tiny gem",
         {".aaa.",
          "abbba",
          ".aba.",
          "..a.."},
         {CYAN, BLUE}},
        {"star",
         {"......a......",
          ".....aaa.....",
          ".....aaa.....",
          "....aabaa....",
          "aaaaabbbaaaaa",
          ".aaaabbbaaaa.",
          "..aaabbbaaa..",
          "...aaaaaaa...",
          "...aaaaaaa...",
          "..aaaa.aaaa..",
          "..aaa...aaa..",
          ".aa.......aa."},
         {YELLOW, AMBER}},
        {"small star",
         {"...a...",
          "..aba..",
          "aaabaaa",
          ".aabaa.",
          "..aaa..",
          ".aa.aa.",
          ".a...a."},
         {AMBER, YELLOW}},
        {"arrow",
         {"....a....",
          "...aaa...",
          "..aabaa..",
          ".aaabaaa.",
          "aaaabaaaa",
          "...cbc...",
          "...cbc...",
          "...cbc...",
          "...cbc...",
          "...ccc..."},
         {GREEN, LIME, TEAL}},
        {"invader",
         {"..a.....a..",
          "...a...a...",
          "..aaaaaaa..",
          ".aa#aaa#aa.",
          "aaaaaaaaaaa",
          "a.aaaaaaa.a",
          "a.a.....a.a",
          "...aa.aa..."},
         {GREEN}},
        {"squid",
         {"...aa...",
          "..aaaa..",
          ".aaaaaa.",
          "aa#aa#aa",
          "aaaaaaaa",
          "..a..a..",
          ".a.aa.a.",
          "a.a..a.a"},
         {MAGENTA}},
        {"octopus",
         {"....aaaa....",
          ".aaaaaaaaaa.",
          "aaaaaaaaaaaa",
          "aaa##aa##aaa",
          "aaaaaaaaaaaa",
          "...aa..aa...",
          "..aa.aa.aa..",
          "aa........aa"},
         {CYAN}},
        {"fish",
         {".....aaaa.....",
          "...aacaacaa..b",
          ".aa#acaacaa.bb",
          "aaaaacaacaaabb",
          "aaaaacaacaaabb",
          ".aaaacaacaa.bb",
          "...aacaacaa..b",
          ".....aaaa....."},
         {ORANGE, RUST, YELLOW},
         ROYAL},
        {"house",
         {"......a......",
          ".....aaa.ee..",
          "....aaaaaee..",
          "...aaaaaaae..",
          "..aaaaaaaaa..",
          ".aaaaaaaaaaa.",
          "aaaaaaaaaaaaa",
          ".bbbbbbbbbbb.",
          ".bccbbbbbccb.",
          ".bccbbdbbccb.",
          ".bbbbbdbbbbb.",
          ".bbbbbdbbbbb."},
         {RED, AMBER, CYAN, INDIGO, RUST}},
        {"smiley",
         {"...aaaaa...",
          "..aaaaaaa..",
          ".aaaaaaaaa.",
          "aaa#aaa#aaa",
          "aaa#aaa#aaa",
          "aaaaaaaaaaa",
          "aa#aaaaa#aa",
          "aaa#aaa#aaa",
          ".aaa###aaa.",
          "..aaaaaaa..",
          "...aaaaa..."},
         {YELLOW},
         RUST},
        {"mushroom",
         {"....aaa....",
          "..aaabaaa..",
          ".aaabbbaaa.",
          ".aaaabaaaa.",
          "abbaaaaabba",
          "abbaaaaabba",
          "aaaaaaaaaaa",
          "...ccccc...",
          "...ccccc...",
          "...ccccc..."},
         {RED, YELLOW, AMBER}},
        {"ghost",
         {"...aaaa...",
          ".aaaaaaaa.",
          "aaaaaaaaaa",
          "abbaaaabba",
          "ab#aaaab#a",
          "aaaaaaaaaa",
          "aaaaaaaaaa",
          "aaaaaaaaaa",
          "aaaaaaaaaa",
          "aa.aaaa.aa",
          "a...aa...a"},
         {PURPLE, CYAN},
         ROYAL},
        {"cat",
         {"a.........a",
          "aa.......aa",
          "aaaaaaaaaaa",
          "aaaaaaaaaaa",
          "aa#aaaaa#aa",
          "aa#aaaaa#aa",
          "aaaaabaaaaa",
          ".aaabbbaaa.",
          "..aaaaaaa..",
          "...aaaaa..."},
         {ORANGE, PINK},
         INDIGO},
        {"tree",
         {"....d....",
          "...aaa...",
          "..aacaa..",
          "...aaa...",
          "..caaaa..",
          ".aaaaaca.",
          "..aaaaa..",
          ".acaaaaa.",
          "aaaaacaaa",
          "....b....",
          "...bbb..."},
         {TEAL, RUST, RED, YELLOW}},
        {"flower",
         {"...aa.aa...",
          "..aaaaaaa..",
          ".aaabbbaaa.",
          "..aabbbaa..",
          ".aaabbbaaa.",
          "..aaaaaaa..",
          "...aa.aa...",
          ".....c.....",
          "..dd.c.dd..",
          "...ddcdd...",
          ".....c....."},
         {PINK, YELLOW, GREEN, TEAL}},
        {"key",
         {".aaaa.........",
          "aa..aa........",
          "aa..aaaaaaaaaa",
          "aa..aabbbbbbbb",
          "aa..aa...bb.bb",
          ".aaaa....bb.bb"},
         {AMBER, YELLOW}},
        {"trophy",
         {"aaaaaaaaaaa",
          "a.aaaaaaa.a",
          "a.abaaaaa.a",
          ".aabaaaaaa.",
          "..abaaaaa..",
          "...aaaaa...",
          "....aaa....",
          ".....a.....",
          "....ccc....",
          "...ccccc...",
          "..ccccccc.."},
         {AMBER, YELLOW, RUST}},
        {"rocket",
         {"...a...",
          "..aaa..",
          "..aaa..",
          ".aaaaa.",
          ".aa#aa.",
          ".aaaaa.",
          ".aa#aa.",
          ".aaaaa.",
          "baaaaab",
          "bbaaabb",
          "bb.a.bb",
          "..cdc..",
          "...c..."},
         {CYAN, RED, ORANGE, YELLOW},
         BLUE},
        {"boat",
         {"......a......",
          "....b.abb....",
          "...bb.abbb...",
          "..bbb.abbbb..",
          ".bbbb.abbbbb.",
          "......a......",
          "ccccccccccccc",
          ".ccccccccccc.",
          "..ccccccccc..",
          ".ddd.ddd.ddd."},
         {RUST, YELLOW, RED, CYAN}},
        {"apple",
         {".....c.dd..",
          ".....cdd...",
          "..aaa.aaa..",
          ".aaaaaaaaa.",
          "aabbaaaaaaa",
          "abaaaaaaaaa",
          "aaaaaaaaaaa",
          "aaaaaaaaaaa",
          ".aaaaaaaaa.",
          "..aaaaaaa..",
          "...aa.aa..."},
         {RED, PINK, RUST, GREEN}},
        {"moon",
         {"...aaa....b",
          ".aaaa......",
          "aaaa...b...",
          "aaa........",
          "aaa.....b..",
          "aaa........",
          "aaa..b.....",
          "aaaa.......",
          ".aaaa....b.",
          "...aaa....."},
         {YELLOW, AMBER}},
        {"sun",
         {"......a......",
          "..a...a...a..",
          "...a.....a...",
          ".....bbb.....",
          "....bbbbb....",
          "...bbcbbbb...",
          "aa.bcbbbbb.aa",
          "...bbbbbbb...",
          "....bbbbb....",
          ".....bbb.....",
          "...a.....a...",
          "..a...a...a..",
          "......a......"},
         {ORANGE, YELLOW, AMBER}},
        {"crown",
         {"a.....a.....a",
          "aa...aaa...aa",
          "aaa.aaaaa.aaa",
          "aaaaaaaaaaaaa",
          "abaacaaacaaba",
          "aaaaaaaaaaaaa",
          "bbbbbbbbbbbbb"},
         {AMBER, RED, CYAN}},
        {"butterfly",
         {"aaaa.....aaaa",
          "abbaa.c.aabba",
          "abbbaacaabbba",
          ".abbaacaabba.",
          "..aaaacaaaa..",
          "....aacaa....",
          "..dddacaddd..",
          ".dddd.c.dddd.",
          ".ddd..c..ddd.",
          "..d.......d.."},
         {VIOLET, PINK, RUST, CYAN}},
        {"crab",
         {".a.......a.",
          "aa.#...#.aa",
          "a..a...a..a",
          "aa.aaaaa.aa",
          ".aaaaaaaaa.",
          "..aaaaaaa..",
          ".a.a...a.a.",
          "a..a...a..a"},
         {RED},
         INDIGO},
        {"chomper",
         {"..aaaa.........",
          ".aaaaaa........",
          "aaaaa..........",
          "aaaa....b..b..b",
          "aaaaa..........",
          ".aaaaaa........",
          "..aaaa........."},
         {YELLOW, AMBER}},
        {"anchor",
         {".....a.....",
          "....a.a....",
          ".....a.....",
          "..bbbabbb..",
          ".....a.....",
          ".....a.....",
          ".....a.....",
          "a....a....a",
          "aa...a...aa",
          ".aa..a..aa.",
          "..aaaaaaa..",
          "....aaa...."},
         {ROYAL, AMBER}},
        {"gem",
         {"..aaaaaaa..",
          ".abbbabbba.",
          "aaaaaaaaaaa",
          ".abbbabbba.",
          "..abbabba..",
          "...abbba...",
          "....aba....",
          ".....a....."},
         {CYAN, BLUE}},
        {"snowman",
         {"..ddddd..",
          "..ddddd..",
          ".ddddddd.",
          "..aaaaa..",
          ".a#aaa#a.",
          ".aaabaaa.",
          "..aaaaa..",
          ".ccccccc.",
          "aaaa#aaaa",
          "aaaaaaaaa",
          "aaaa#aaaa",
          "aaaaaaaaa",
          ".aaaaaaa."},
         {CYAN, ORANGE, RED, INDIGO},
         ROYAL},
        {"robot",
         {".....b.....",
          ".....b.....",
          "..aaaaaaa..",
          "..a#aaa#a..",
          "..aaaaaaa..",
          "..aacccaa..",
          "...aaaaa...",
          ".bbbbbbbbb.",
          "b.aaadaaa.b",
          "b.aaaaaaa.b",
          "..aaaaaaa..",
          "..aa...aa..",
          ".aaa...aaa."},
         {BLUE, AMBER, RED, YELLOW},
         INDIGO},
        {"owl",
         {".a.......a.",
          ".aa.....aa.",
          ".aaaaaaaaa.",
          "aabbbabbbaa",
          "abb#bab#bba",
          "abbbbabbbba",
          "aaaaacaaaaa",
          ".addddddda.",
          ".addddddda.",
          "..aaaaaaa..",
          "...c...c..."},
         {RUST, YELLOW, AMBER, ORANGE},
         INDIGO},
        {"frog",
         {".bbb.....bbb.",
          "bb#bb...bb#bb",
          ".bbbaaaaabbb.",
          "aaaaaaaaaaaaa",
          "acaaaaaaaaaca",
          "aacccccccccaa",
          ".aaaaaaaaaaa.",
          "..aaaaaaaaa.."},
         {GREEN, LIME, RED},
         INDIGO},
        {"castle",
         {".b...........b.",
          ".a...........a.",
          "aaa.a.a.a.a.aaa",
          "aaaaaaaaaaaaaaa",
          "aadaaaaaaaaadaa",
          "aaaaaaaaaaaaaaa",
          "aaaaadaaadaaaaa",
          "aaaaaacccaaaaaa",
          "aaaaacccccaaaaa",
          "aaaaacccccaaaaa"},
         {PURPLE, RED, INDIGO, YELLOW}},
        {"planet",
         {".....aaaaa.....",
          "...aacaaaaaa...",
          "..aacaaaaaaaa..",
          "bbbbbbbbbbbbbbb",
          "..aaaaaaaaaaa..",
          "...aaaaaaaaa...",
          ".....aaaaa....."},
         {VIOLET, AMBER, PINK}},
        {"bolt",
         {"....aaaa",
          "...aaaa.",
          "..aaaa..",
          ".aaaa...",
          "aaaaaaaa",
          "...aaaa.",
          "..aaaa..",
          ".aaaa...",
          ".aaa....",
          ".aa.....",
          ".a......"},
         {YELLOW}},
        {"note",
         {"...aaaaaa",
          "...aaaaaa",
          "...a....a",
          "...a....a",
          "...a....a",
          "...a....a",
          ".aaa..aaa",
          "aaaa.aaaa",
          "aaaa.aaaa",
          ".aa...aa."},
         {PURPLE}},
    };
}
// clang-format on

// 5 x 7 glyphs, top row first.
const std::map<char, Art>& font() {
    // textArt reads rows 0 to 6 of a glyph without checking, so an entry needs exactly seven rows,
    // all equally wide, or the letters after it would no longer line up. Widths may differ between
    // glyphs: the space is three cells wide, the others five. Only capitals, digits, '!' and the
    // space are present, so lowercase text has to be converted before it gets here.
    static const std::map<char, Art> glyphs = {
        {'A', {".aaa.", "a...a", "a...a", "aaaaa", "a...a", "a...a", "a...a"}},
        {'B', {"aaaa.", "a...a", "a...a", "aaaa.", "a...a", "a...a", "aaaa."}},
        {'C', {".aaa.", "a...a", "a....", "a....", "a....", "a...a", ".aaa."}},
        {'D', {"aaaa.", "a...a", "a...a", "a...a", "a...a", "a...a", "aaaa."}},
        {'E', {"aaaaa", "a....", "a....", "aaaa.", "a....", "a....", "aaaaa"}},
        {'F', {"aaaaa", "a....", "a....", "aaaa.", "a....", "a....", "a...."}},
        {'G', {".aaa.", "a...a", "a....", "a.aaa", "a...a", "a...a", ".aaaa"}},
        {'H', {"a...a", "a...a", "a...a", "aaaaa", "a...a", "a...a", "a...a"}},
        {'I', {".aaa.", "..a..", "..a..", "..a..", "..a..", "..a..", ".aaa."}},
        {'J', {"..aaa", "...a.", "...a.", "...a.", "...a.", "a..a.", ".aa.."}},
        {'K', {"a...a", "a..a.", "a.a..", "aa...", "a.a..", "a..a.", "a...a"}},
        {'L', {"a....", "a....", "a....", "a....", "a....", "a....", "aaaaa"}},
        {'M', {"a...a", "aa.aa", "a.a.a", "a.a.a", "a...a", "a...a", "a...a"}},
        {'N', {"a...a", "a...a", "aa..a", "a.a.a", "a..aa", "a...a", "a...a"}},
        {'O', {".aaa.", "a...a", "a...a", "a...a", "a...a", "a...a", ".aaa."}},
        {'P', {"aaaa.", "a...a", "a...a", "aaaa.", "a....", "a....", "a...."}},
        {'Q', {".aaa.", "a...a", "a...a", "a...a", "a.a.a", "a..a.", ".aa.a"}},
        {'R', {"aaaa.", "a...a", "a...a", "aaaa.", "a.a..", "a..a.", "a...a"}},
        {'S', {".aaaa", "a....", "a....", ".aaa.", "....a", "....a", "aaaa."}},
        {'T', {"aaaaa", "..a..", "..a..", "..a..", "..a..", "..a..", "..a.."}},
        {'U', {"a...a", "a...a", "a...a", "a...a", "a...a", "a...a", ".aaa."}},
        {'V', {"a...a", "a...a", "a...a", "a...a", "a...a", ".a.a.", "..a.."}},
        {'W', {"a...a", "a...a", "a...a", "a.a.a", "a.a.a", "a.a.a", ".a.a."}},
        {'X', {"a...a", "a...a", ".a.a.", "..a..", ".a.a.", "a...a", "a...a"}},
        {'Y', {"a...a", "a...a", ".a.a.", "..a..", "..a..", "..a..", "..a.."}},
        {'Z', {"aaaaa", "....a", "...a.", "..a..", ".a...", "a....", "aaaaa"}},
        {'0', {".aaa.", "a...a", "a..aa", "a.a.a", "aa..a", "a...a", ".aaa."}},
        {'1', {"..a..", ".aa..", "..a..", "..a..", "..a..", "..a..", ".aaa."}},
        {'2', {".aaa.", "a...a", "....a", "...a.", "..a..", ".a...", "aaaaa"}},
        {'3', {"aaaaa", "...a.", "..a..", "...a.", "....a", "a...a", ".aaa."}},
        {'4', {"...a.", "..aa.", ".a.a.", "a..a.", "aaaaa", "...a.", "...a."}},
        {'5', {"aaaaa", "a....", "aaaa.", "....a", "....a", "a...a", ".aaa."}},
        {'6', {"..aa.", ".a...", "a....", "aaaa.", "a...a", "a...a", ".aaa."}},
        {'7', {"aaaaa", "....a", "...a.", "..a..", ".a...", ".a...", ".a..."}},
        {'8', {".aaa.", "a...a", "a...a", ".aaa.", "a...a", "a...a", ".aaa."}},
        {'9', {".aaa.", "a...a", "a...a", ".aaaa", "....a", "...a.", ".aa.."}},
        {'!', {"..a..", "..a..", "..a..", "..a..", "..a..", ".....", "..a.."}},
        {' ', {"...", "...", "...", "...", "...", "...", "..."}},
    };
    return glyphs;
}

// Prints the message to stderr and aborts, so it does not return. The callers rely on that: after
// a failed lookup they go straight on to use the iterator, which would be invalid if this came
// back. Replacing the abort with a plain log message would need a real exit path at each call.
void fail(const std::string& what) {
    std::fprintf(stderr, "levelgen: %s\n", what.c_str());
    std::abort();
}

}  // namespace

// Takes the length of the first row as the width of the whole drawing, which holds only while all
// rows are equally long. figures() enforces this for the figure table; art built elsewhere has to
// keep to it itself. Art without rows has width 0, and the test is needed because a[0] must not be
// read then.
int artWidth(const Art& a) {
    return a.empty() ? 0 : static_cast<int>(a[0].size());
}
// Converted to int so that callers can mix it with signed cell coordinates, as rotated does in h -
// 1 - y.
int artHeight(const Art& a) {
    return static_cast<int>(a.size());
}

// Returns the whole table in the order of makeFigures(). The reference stays valid for the rest of
// the run, so callers may keep pointers or references to single figures.
const std::vector<Figure>& figures() {
    // The lambda runs once, when the function is first called, so the checks cost nothing later
    // and a malformed figure stops the tool before any figure has been handed out.
    static const std::vector<Figure> all = [] {
        std::vector<Figure> f = makeFigures();
        for (const Figure& fig : f) {
            for (size_t y = 0; y < fig.art.size(); ++y) {
                // The first row sets the expected width and later rows are measured against it. A
                // short row would otherwise be read past its end by code that loops up to
                // artWidth, such as rotated.
                if (static_cast<int>(fig.art[y].size()) != artWidth(fig.art)) {
                    // Rows are counted from 0 in the message, so "row 2" is the third line of the
                    // drawing. Only the first mismatch is reported, because fail() ends the
                    // program.
                    fail("figure \"" + fig.name + "\": row " + std::to_string(y) + " is " +
                         std::to_string(fig.art[y].size()) + " wide, the first row " +
                         std::to_string(artWidth(fig.art)));
                }
            }
            // Catches an entry whose colour list was left empty. It does not compare the number of
            // colours with the letters used in the art.
            if (fig.colors.empty()) fail("figure \"" + fig.name + "\" has no colours");
        }
        return f;
    }();
    return all;
}

// Searches the table from the front for an exact, case-sensitive match, so "Heart" does not find
// "heart". If two entries shared a name, the earlier one would win. An unknown name is treated as
// a programming error and aborts instead of returning a substitute.
const Figure& figure(const std::string& name) {
    for (const Figure& f : figures()) {
        if (f.name == name) return f;
    }
    fail("there is no figure \"" + name + "\"");
    // Not reached, since fail() aborts. It is here because fail() is not declared as non-returning
    // and the function must return a reference on every path.
    return figures().front();
}

namespace {

// 3 x 5 glyphs for the small grids, top row first. M, N and W are as clear as three columns allow.
const std::map<char, Art>& smallFont() {
    // smallTextArt reads rows 0 to 4 without checking, so each glyph needs five rows, and all are
    // three cells wide. This set holds only capitals and digits: unlike the large font it has no
    // space and no '!', so a text of several words must be split before it is drawn small.
    static const std::map<char, Art> glyphs = {
        {'A', {".a.", "a.a", "aaa", "a.a", "a.a"}}, {'B', {"aa.", "a.a", "aa.", "a.a", "aa."}},
        {'C', {".aa", "a..", "a..", "a..", ".aa"}}, {'D', {"aa.", "a.a", "a.a", "a.a", "aa."}},
        {'E', {"aaa", "a..", "aa.", "a..", "aaa"}}, {'F', {"aaa", "a..", "aa.", "a..", "a.."}},
        {'G', {".aa", "a..", "a.a", "a.a", ".aa"}}, {'H', {"a.a", "a.a", "aaa", "a.a", "a.a"}},
        {'I', {"aaa", ".a.", ".a.", ".a.", "aaa"}}, {'J', {"..a", "..a", "..a", "a.a", ".a."}},
        {'K', {"a.a", "a.a", "aa.", "a.a", "a.a"}}, {'L', {"a..", "a..", "a..", "a..", "aaa"}},
        {'M', {"a.a", "aaa", "aaa", "a.a", "a.a"}}, {'N', {"aa.", "a.a", "a.a", "a.a", "a.a"}},
        {'O', {".a.", "a.a", "a.a", "a.a", ".a."}}, {'P', {"aa.", "a.a", "aa.", "a..", "a.."}},
        {'Q', {".a.", "a.a", "a.a", "aa.", ".aa"}}, {'R', {"aa.", "a.a", "aa.", "a.a", "a.a"}},
        {'S', {".aa", "a..", ".a.", "..a", "aa."}}, {'T', {"aaa", ".a.", ".a.", ".a.", ".a."}},
        {'U', {"a.a", "a.a", "a.a", "a.a", "aaa"}}, {'V', {"a.a", "a.a", "a.a", "a.a", ".a."}},
        {'W', {"a.a", "a.a", "aaa", "aaa", "a.a"}}, {'X', {"a.a", "a.a", ".a.", "a.a", "a.a"}},
        {'Y', {"a.a", "a.a", ".a.", ".a.", ".a."}}, {'Z', {"aaa", "..a", ".a.", "a..", "aaa"}},
        {'0', {"aaa", "a.a", "a.a", "a.a", "aaa"}}, {'1', {".a.", "aa.", ".a.", ".a.", "aaa"}},
        {'2', {"aa.", "..a", ".a.", "a..", "aaa"}}, {'3', {"aa.", "..a", ".a.", "..a", "aa."}},
        {'4', {"a.a", "a.a", "aaa", "..a", "..a"}}, {'5', {"aaa", "a..", "aa.", "..a", "aa."}},
        {'6', {".aa", "a..", "aaa", "a.a", "aaa"}}, {'7', {"aaa", "..a", ".a.", ".a.", ".a."}},
        {'8', {"aaa", "a.a", "aaa", "a.a", "aaa"}}, {'9', {"aaa", "a.a", "aaa", "..a", "aa."}},
    };
    return glyphs;
}

}  // namespace

// Writes the text as one line five rows high, adding each glyph to the right end of all five rows
// in turn. With three-cell glyphs and a gap of 1, "A1" comes out 3 + 1 + 3 = 7 cells wide. Empty
// text gives five empty rows, so the height is 5 and the width 0. The gap must not be negative,
// because it is converted to an unsigned length.
Art smallTextArt(const std::string& text, int gap, bool roleEach) {
    Art out(5);
    for (size_t k = 0; k < text.size(); ++k) {
        auto it = smallFont().find(text[k]);
        // Must stay ahead of the use of it->second below, as the end iterator may not be
        // dereferenced.
        if (it == smallFont().end()) fail(std::string("the small font has no glyph for '") + text[k] + "'");
        // With roleEach every character gets its own letter, from 'a' to 'h', and then the cycle
        // starts again: the ninth character (k = 8) is 'a' once more. Without it the whole text
        // shares 'a'.
        const char role = roleEach ? static_cast<char>('a' + k % 8) : 'a';
        for (int y = 0; y < 5; ++y) {
            // A copy, because the recolouring below would otherwise have to write into the shared,
            // constant glyph table.
            std::string row = it->second[static_cast<size_t>(y)];
            for (char& c : row) {
                if (c != '.') c = role;
            }
            // The gap goes in front of every character but the first, so the text has no empty
            // margin at its right end that would put it off centre.
            if (k > 0) out[static_cast<size_t>(y)] += std::string(static_cast<size_t>(gap), '.');
            out[static_cast<size_t>(y)] += row;
        }
    }
    return out;
}

// Works like smallTextArt with the seven-row font, and can also thicken the strokes. Bold makes
// each glyph one cell wider, so "HI" with a gap of 1 is 5 + 1 + 5 = 11 cells wide when plain and 6
// + 1 + 6 = 13 when bold. Empty text gives seven empty rows. A character outside the font aborts,
// and the gap must not be negative.
Art textArt(const std::string& text, int gap, bool bold, bool roleEach) {
    Art out(7);
    for (size_t k = 0; k < text.size(); ++k) {
        // find() is used because operator[] would insert a missing key and so is not available on
        // a constant map.
        auto it = font().find(text[k]);
        if (it == font().end()) fail(std::string("the font has no glyph for '") + text[k] + "'");
        // Bold text reads better without the slash through the zero.
        const Art& glyph = bold && text[k] == '0' ? font().at('O') : it->second;
        // The same cycle of eight letters as in smallTextArt. Spaces count as characters too, so
        // in "A B" the B gets 'c', not 'b'.
        const char role = roleEach ? static_cast<char>('a' + k % 8) : 'a';
        for (int y = 0; y < 7; ++y) {
            std::string row = glyph[y];
            if (bold) {
                // Makes room for the stroke to grow to the right; without it a glyph that reaches
                // its last column would lose the thickening there.
                row += '.';
                // Fills every cell whose left neighbour is filled, turning "a...a." into "aa..aa".
                // It has to run from right to left so that each test still sees the original
                // neighbour; from left to right one filled cell would spread to the end of the
                // row. Gaps of a single cell close up, so "a.a.a" becomes solid. The loop stops at
                // 1 because cell 0 has no left neighbour.
                for (size_t i = row.size() - 1; i > 0; --i) {
                    if (row[i - 1] != '.') row[i] = 'a';
                }
            }
            // Comes after the thickening, which writes a plain 'a'; in the other order the added
            // cells of a letter with role 'c' would keep the wrong role.
            for (char& c : row) {
                if (c != '.') c = role;
            }
            // Added on top of the extra bold column, so bold letters whose right edge is empty in
            // a row look further apart there than the gap alone.
            if (k > 0) out[y] += std::string(gap, '.');
            out[y] += row;
        }
    }
    return out;
}

// Swaps left and right by reversing each row, while the order of the rows and the role letters
// stay as they are: "ab." becomes ".ba". Applying it twice gives the original back.
Art mirrored(const Art& a) {
    Art out = a;
    for (std::string& row : out) row = std::string(row.rbegin(), row.rend());
    return out;
}

// Turns the drawing a quarter clockwise: the top row becomes the right-hand column. The rows "ab",
// "cd" become "ca", "db". Every row must be at least as long as the first, since the width is
// taken from that one.
Art rotated(const Art& a) {
    const int w = artWidth(a), h = artHeight(a);
    // Width and height change places, so the result has w rows of h cells each. They are created
    // at full size because the loop writes cells in an order that does not fill a row from start
    // to end.
    Art out(w, std::string(h, '.'));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) out[x][h - 1 - y] = a[y][x];
    }
    return out;
}

// Enlarges the drawing to twice its size, each cell becoming a block of 2 x 2 with the same
// letter. A single row "a." turns into two rows "aa..", so an 11 x 8 figure ends up 22 x 16.
Art doubled(const Art& a) {
    Art out;
    for (const std::string& row : a) {
        std::string wide;
        for (char c : row) wide += std::string(2, c);
        // The widened row is stored twice to double the height as well; with a single copy the
        // drawing would only be stretched sideways.
        out.push_back(wide);
        out.push_back(wide);
    }
    return out;
}

}  // namespace levelgen
