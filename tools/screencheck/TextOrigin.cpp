/*
 * Decides whether a text seen on screen can be explained by the language tables or is just a
 * number. The table texts are copied once, when the object is made, and later lookups compare
 * against that copy: first as a number, then as an exact text, then as a format with its integers
 * filled in. After a language change a new object is needed.
 */
#include "tools/screencheck/TextOrigin.h"

#include <algorithm>
#include <cctype>

#include "i18n/LanguageManager.h"

namespace screencheck {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether text is format with each "%d" replaced by an integer.
bool MatchesFormat(const std::string& format, const std::string& text) {
    size_t f = 0, t = 0;
    while (f < format.size()) {
        // At the last character compare sees only one character, so a lone trailing "%" is treated
        // as plain text.
        if (format.compare(f, 2, "%d") == 0) {
            size_t start = t;
            if (t < text.size() && text[t] == '-') ++t;
            while (t < text.size() && IsDigit(text[t])) ++t;
            // Rejects a missing number and a bare minus. The first test also keeps text[t - 1]
            // from being read at t = 0.
            if (t == start || !IsDigit(text[t - 1])) return false;
            f += 2;
            continue;
        }
        if (t >= text.size() || text[t] != format[f]) return false;
        ++f, ++t;
    }
    return t == text.size();
}

}  // namespace

TextOrigin TextOrigin::ForCurrentLanguage() {
    std::vector<std::string> texts;
    for (const std::string& key : LanguageKey::obj().All()) {
        std::string text = LanguageManager::GetStringByKey(key);
        // Empty cells are left out, otherwise an empty text on screen would count as known.
        if (!text.empty()) texts.push_back(std::move(text));
    }
    return TextOrigin(std::move(texts));
}

TextOrigin::TextOrigin(std::vector<std::string> tableTexts) : texts_(std::move(tableTexts)) {}

bool TextOrigin::IsKnown(const std::string& text) const {
    if (IsNumber(text)) return true;
    return std::any_of(texts_.begin(), texts_.end(), [&](const std::string& t) {
        return t == text || (t.find("%d") != std::string::npos && MatchesFormat(t, text));
    });
}

bool TextOrigin::IsNumber(const std::string& text) {
    size_t i = 0;
    // One leading mark: a sign, a count's "x" or "*", a currency.
    for (const char* mark : {"+", "-", "x", "*", "$", "\xE2\x82\xAC" /* € */, "\xC3\x97" /* × */}) {
        // Marks are measured in bytes, since the last two take several bytes each in UTF-8. Only
        // one is skipped, so "+-5" fails at the minus.
        const size_t n = std::char_traits<char>::length(mark);
        if (text.compare(0, n, mark) == 0) {
            i = n;
            break;
        }
    }
    bool digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' || c == ',' || c == ':') {
            if (!digit) return false;  // a separator needs a digit before it
        } else {
            break;
        }
    }
    // A digit seen means i is at least 1, so text[i - 1] exists. "$1.99" arrives here with i = 5,
    // its full length, and passes.
    if (!digit || !IsDigit(text[i - 1])) return false;  // "12." or "3:" end on a separator
    if (i < text.size() && text[i] == '%') ++i;
    return i == text.size();
}

}  // namespace screencheck
