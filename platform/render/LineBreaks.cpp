#include "platform/render/LineBreaks.h"

#include <linebreak.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/render/detail/FontRuns.h"

namespace pf {

namespace {

// Marks that may not begin a line in strict Japanese and Chinese setting (JIS X 4051's
// line-start prohibitions) beyond those UAX #14 already holds back: small kana, the
// prolonged sound mark and the iteration marks, which libunibreak lets lines start with.
bool holdsToPrevious(uint32_t cp) {
    // clang-format off
    static const uint32_t kMarks[] = {
        0x3005, 0x303B,                                  // 々 〻
        0x3041, 0x3043, 0x3045, 0x3047, 0x3049,          // ぁ ぃ ぅ ぇ ぉ
        0x3063, 0x3083, 0x3085, 0x3087, 0x308E,          // っ ゃ ゅ ょ ゎ
        0x3095, 0x3096, 0x309D, 0x309E,                  // ゕ ゖ ゝ ゞ
        0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,          // ァ ィ ゥ ェ ォ
        0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE,          // ッ ャ ュ ョ ヮ
        0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE,  // ヵ ヶ ・ ー ヽ ヾ
        0xFF65,                                          // ･
    };
    // clang-format on
    if (cp >= 0x31F0 && cp <= 0x31FF) return true;  // the small katakana extension
    return std::binary_search(std::begin(kMarks), std::end(kMarks), cp);
}

// Korean is written with spaces between words and read word by word: its lines
// break at those spaces, not between two syllables of a word (CSS's keep-all).
bool isHangul(uint32_t cp) {
    return (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F);
}

}  // namespace

std::vector<bool> lineStarts(const std::string& utf8) {
    std::vector<bool> starts(utf8.size(), false);
    if (utf8.empty()) return starts;
    static std::once_flag once;
    std::call_once(once, init_linebreak);
    // libunibreak asserts, and so ends the game, on some broken UTF-8 (a three-byte
    // lead before two bytes that do not continue it): it reads each byte of a broken
    // sequence as a '?', which keeps every byte where it was.
    std::string valid;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t cp = 0;
        const size_t at = i;
        if (detail::nextCodePoint(utf8, i, cp)) continue;
        if (valid.empty()) valid = utf8;
        valid[at] = '?';
        i = at + 1;
    }
    const std::string& text = valid.empty() ? utf8 : valid;
    std::vector<char> breaks(utf8.size());
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), nullptr, breaks.data());
    // breaks[i] tells whether a line may end after byte i, so the next byte may start one.
    for (size_t i = 0; i + 1 < utf8.size(); ++i)
        starts[i + 1] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
    uint32_t previous = 0;
    for (size_t i = 0; i < utf8.size();) {
        const size_t at = i;
        uint32_t cp = 0;
        if (!detail::nextCodePoint(utf8, i, cp)) {
            ++i;
            previous = 0;
            continue;
        }
        if (holdsToPrevious(cp) || (isHangul(cp) && isHangul(previous))) starts[at] = false;
        previous = cp;
    }
    return starts;
}

}  // namespace pf
