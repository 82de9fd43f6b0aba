#pragma once
// Where a text on screen may come from: a cell of the language tables in the
// current language (a format cell filled in with a number), or a number.
#include <string>
#include <vector>

namespace screencheck {

class TextOrigin {
public:
    /// The current language's texts of every key.
    static TextOrigin ForCurrentLanguage();
    /// The given table texts (tests).
    explicit TextOrigin(std::vector<std::string> tableTexts);

    /// Whether text is one of the table texts, a format text with its "%d" filled in, or a number.
    bool IsKnown(const std::string& text) const;
    /// Digits with the marks that go with counts, prices and times: "+20", "x5", "*3", "$1.99", "29:58",
    /// "50%".
    static bool IsNumber(const std::string& text);

private:
    std::vector<std::string> texts_;
};

}  // namespace screencheck
