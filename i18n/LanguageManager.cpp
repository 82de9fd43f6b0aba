#include "i18n/LanguageManager.h"

#include <cmath>
#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/storage/KeyValueStore.h"

namespace {

const char* const kTextTable = "Language/Language.csv";
const char* const kFontNameTable = "Language/FontName.csv";
const char* const kFontSizeTable = "Language/FontSize.csv";

// The languages in the order of the tables' text columns.
const eLanguageTypeEx kColumnOrder[] = {
    LANGUAGE_CHINESE,  LANGUAGE_CHINESE_TRADITIONAL,
    LANGUAGE_ENGLISH,  LANGUAGE_SPANISH,
    LANGUAGE_RUSSIAN,  LANGUAGE_KOREAN,
    LANGUAGE_JAPANESE, LANGUAGE_FRENCH,
    LANGUAGE_ITALIAN,  LANGUAGE_GERMAN,
};
constexpr std::size_t kLanguageCount = sizeof(kColumnOrder) / sizeof(kColumnOrder[0]);

// Larger sizes are typing errors in a table, not fonts (design units).
constexpr double kMaxFontSize = 1000.0;
// A formatted caption is a short line; longer output is a broken cell.
constexpr std::size_t kMaxFormatted = 127;

// "zh-Hant-TW" stays simplified: only these exact tags mean the traditional script.
bool IsTraditionalChineseTag(const std::string& tag) {
    return tag == "zh-HK" || tag == "zh-TW" || tag == "zh-Hant" || tag == "zh-Hant-CN";
}

}  // namespace

const LanguageKey& LanguageKey::obj() {
    static const LanguageKey keys;
    return keys;
}

const std::vector<std::string>& LanguageKey::All() const {
#define BF_LANGUAGE_KEY_TEXT(name) #name,
    static const std::vector<std::string> all{BF_LANGUAGE_KEYS(BF_LANGUAGE_KEY_TEXT)};
#undef BF_LANGUAGE_KEY_TEXT
    return all;
}

LanguageManager& LanguageManager::obj() {
    static LanguageManager manager;
    return manager;
}

LanguageManager::LanguageManager() {
    LoadTables();
}

void LanguageManager::LoadTables() {
    texts_ = CsvParser::create(kTextTable);
    fontNames_ = CsvParser::create(kFontNameTable);
    fontSizes_ = CsvParser::create(kFontSizeTable);

    // The column names come from the text table alone; the other two must match it.
    columns_.clear();
    std::vector<std::string> header = texts_->GetIds();
    for (std::size_t i = 0; i + 1 < header.size() && i < kLanguageCount; ++i) {
        columns_.emplace(kColumnOrder[i], header[i + 1]);
    }
}

void LanguageManager::SetLanguage(eLanguageTypeEx language) {
    LanguageManager& self = obj();
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    if (language == LANGUAGE_AUTO) {
        int stored = store.getIntegerForKey(kKeyLanguage, LANGUAGE_AUTO);
        // A value no language has (a damaged store) counts as no choice rather than
        // blanking every text; it is left in place, not overwritten.
        bool chosen = stored >= LANGUAGE_ENGLISH && stored < LANGUAGE_AUTO;
        // Following the device is not a choice, so nothing is written here.
        self.language_ =
            chosen ? static_cast<eLanguageTypeEx>(stored) : GetTypeExByType(pf::Device::getLanguageType());
        return;
    }
    store.setIntegerForKey(kKeyLanguage, language);
    self.language_ = language;
}

eLanguageTypeEx LanguageManager::GetLanguage() {
    return obj().language_;
}

eLanguageTypeEx LanguageManager::GetTypeExByType(pf::LanguageType type) {
    switch (type) {
        case pf::LanguageType::CHINESE:
            // The kind cannot tell the scripts apart; the tag can.
            return IsTraditionalChineseTag(pf::Device::getLanguageTag()) ? LANGUAGE_CHINESE_TRADITIONAL
                                                                         : LANGUAGE_CHINESE;
        case pf::LanguageType::FRENCH:
            return LANGUAGE_FRENCH;
        case pf::LanguageType::ITALIAN:
            return LANGUAGE_ITALIAN;
        case pf::LanguageType::GERMAN:
            return LANGUAGE_GERMAN;
        case pf::LanguageType::SPANISH:
            return LANGUAGE_SPANISH;
        case pf::LanguageType::RUSSIAN:
            return LANGUAGE_RUSSIAN;
        case pf::LanguageType::KOREAN:
            return LANGUAGE_KOREAN;
        case pf::LanguageType::JAPANESE:
            return LANGUAGE_JAPANESE;
        default:
            return LANGUAGE_ENGLISH;
    }
}

std::string LanguageManager::GetNationalFlag(eLanguageTypeEx language) {
    if (language == LANGUAGE_AUTO) language = GetLanguage();
    switch (language) {
        case LANGUAGE_CHINESE:
            return "Language/Z_China.png";
        case LANGUAGE_CHINESE_TRADITIONAL:
            // Written in several countries: a language picture, not one country's flag.
            return "Language/Z_Language.png";
        case LANGUAGE_FRENCH:
            return "Language/Z_France.png";
        case LANGUAGE_ITALIAN:
            return "Language/Z_Italy.png";
        case LANGUAGE_GERMAN:
            return "Language/Z_Germany.png";
        case LANGUAGE_SPANISH:
            return "Language/Z_Spain.png";
        case LANGUAGE_RUSSIAN:
            return "Language/Z_Russia.png";
        case LANGUAGE_KOREAN:
            return "Language/Z_korea.png";
        case LANGUAGE_JAPANESE:
            return "Language/Z_Japan.png";
        default:
            return "Language/Z_American.png";
    }
}

std::string LanguageManager::ColumnOf(eLanguageTypeEx language) {
    // A language the header has no column for looks up the empty name, which finds nothing.
    return columns_[language];
}

std::string LanguageManager::GetStringByKey(std::string key) {
    LanguageManager& self = obj();
    return self.texts_->GetData(self.ColumnOf(self.language_), std::move(key));
}

std::string LanguageManager::GetFontNameByKey(std::string key) {
    LanguageManager& self = obj();
    return self.fontNames_->GetData(self.ColumnOf(self.language_), std::move(key));
}

std::string LanguageManager::GetFontSizeByKey(std::string key) {
    LanguageManager& self = obj();
    return self.fontSizes_->GetData(self.ColumnOf(self.language_), std::move(key));
}

int LanguageManager::FontSizeFromCell(const std::string& sizeText, float widgetSize) {
    int keep = static_cast<int>(widgetSize);
    if (sizeText.empty() || sizeText == "\r" || sizeText == "\n") return keep;
    // strtod skips leading blanks and stops at the trailing "\r" of a CR LF table.
    double size = std::strtod(sizeText.c_str(), nullptr);
    // No font opens at a size below 1 point; a cell without such a number keeps the widget's.
    if (!(size >= 1.0 && size <= kMaxFontSize)) return keep;
    return static_cast<int>(size);
}

float LanguageManager::FitFontSize(float fontSize, const pf::Size& box, const pf::Size& textSize) {
    if (textSize.width <= 0.f || textSize.height <= 0.f) return fontSize;
    float byWidth = fontSize * (box.width - kFitMargin) / textSize.width;
    float byHeight = fontSize * box.height / textSize.height;
    float fitted = byWidth < byHeight ? byWidth : byHeight;
    // A box too small for any text would ask for a size no font can be opened at.
    return fitted > 0.f ? fitted : fontSize;
}

std::string LanguageManager::FormatNumber(const std::string& format, int n) {
    std::string out;
    bool done = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (!done && (c == 'd' || c == 'i')) {
                out += std::to_string(n);
                done = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    if (out.size() > kMaxFormatted) out.resize(kMaxFormatted);
    return out;
}

std::string LanguageManager::CountCaption(int n) {
    // One sign for every count, in the layouts and tables too: "×", never "*" or "x".
    return "\xC3\x97" + std::to_string(n);
}

std::string LanguageManager::LevelCaption(int level, bool hard) {
    const std::string format =
        GetStringByKey(hard ? LanguageKey::obj().hard_level_n : LanguageKey::obj().level_n);
    if (format.find("%d") == std::string::npos && format.find("%i") == std::string::npos)
        return format.empty() ? std::to_string(level) : format + " " + std::to_string(level);
    return FormatNumber(format, level);
}
