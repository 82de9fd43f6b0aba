/*
 * Answers questions about the device language and keeps a record of vibration requests, all from
 * variables private to the file. A language query starts from the override, falls back to the
 * locale settings of the environment, and turns the first usable value into a tag; the kind is
 * then found by matching that tag's primary subtag in a table. Nothing is cached, so a new
 * override counts from the next call.
 */
#include "platform/device/Device.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace pf {
namespace {
std::string g_tag;  // set by --lang; empty means "ask the environment"
int g_vibrations = 0;
float g_lastVibration = 0.f;

// Unset and empty variables look alike to the callers; getenv gives null for an unset one, which
// std::string must not be built from.
std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::string Device::tagFromLocale(const std::string& locale) {
    // "ll_CC.codeset@modifier": the codeset and modifier say nothing about the language.
    std::string s = locale.substr(0, locale.find_first_of(".@"));
    // Neither names a language, so the caller moves on to its next source. "C.UTF-8" ends here
    // too, its codeset being cut already.
    if (s.empty() || s == "C" || s == "POSIX") return {};
    for (char& c : s) {
        if (c == '_') c = '-';
    }
    return s;
}

std::string Device::getLanguageTag() {
    if (!g_tag.empty()) return g_tag;
    // LANGUAGE is a colon-separated preference list; its first entry wins.
    std::string list = envValue("LANGUAGE");
    size_t start = 0;
    // "C:de" gives nothing for "C", start becomes 2 and "de" is returned. An empty list makes one
    // pass with an empty piece and ends.
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string tag = tagFromLocale(list.substr(start, end - start));
        if (!tag.empty()) return tag;
        start = end + 1;
    }
    // The order POSIX gives the message locale: LC_ALL over LC_MESSAGES over LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string tag = tagFromLocale(envValue(name));
        if (!tag.empty()) return tag;
    }
    return "en";
}

void Device::setLanguageTag(const std::string& tag) {
    g_tag = tag;
}

LanguageType Device::languageTypeOfTag(const std::string& tag) {
    std::string primary;
    for (char c : tag) {
        if (c == '-' || c == '_') break;
        // std::tolower is undefined for most negative values, which a plain char may hold; hence
        // the cast.
        primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::pair<const char*, LanguageType> kinds[] = {
        {"en", LanguageType::ENGLISH},  {"zh", LanguageType::CHINESE},   {"fr", LanguageType::FRENCH},
        {"it", LanguageType::ITALIAN},  {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},    {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE}, {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
        {"ar", LanguageType::ARABIC},   {"nb", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN},
        {"pl", LanguageType::POLISH},   {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN},
        {"ro", LanguageType::ROMANIAN}, {"bg", LanguageType::BULGARIAN}, {"be", LanguageType::BELARUSIAN},
    };
    for (const auto& k : kinds) {
        if (primary == k.first) return k.second;
    }
    return LanguageType::ENGLISH;
}

LanguageType Device::getLanguageType() {
    return languageTypeOfTag(getLanguageTag());
}

void Device::vibrate(float seconds) {
    ++g_vibrations;
    g_lastVibration = seconds;
}

int Device::getVibrationCount() {
    return g_vibrations;
}
float Device::getLastVibrationSeconds() {
    return g_lastVibration;
}

void Device::resetVibrations() {
    g_vibrations = 0;
    g_lastVibration = 0.f;
}

}  // namespace pf
