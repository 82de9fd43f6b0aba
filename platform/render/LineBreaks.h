#pragma once
// Where a line of text may break, by the Unicode line breaking rules (UAX #14,
// through libunibreak), made strict for Japanese and Chinese: no line starts with
// a closing mark or a small kana ("。", "、", "！", "」", "ッ", "ー"); Korean
// breaks between words, not syllables; the no-break spaces French writes before
// ":", "?" and "!" never break.
#include <cstddef>
#include <string>
#include <vector>

namespace pf {

/// One flag per byte of a UTF-8 text: true where a line may start at that byte
/// (after a space, between two ideographs, after a hyphen), false elsewhere and
/// inside a code point. Index 0 is false; a line break character ends its line
/// on its own, so the byte after "\n" is true.
std::vector<bool> lineStarts(const std::string& utf8);

}  // namespace pf
