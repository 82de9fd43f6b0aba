#pragma once
// What the game asks of the phone itself: its language and its vibrator.
// On the desktop the language comes from --lang or the locale environment,
// and vibration only counts calls so tests can see them.
#include <string>

namespace pf {

/// The language kinds a device reports; tags the list lacks map to ENGLISH.
enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
    BELARUSIAN,
};

class Device {
public:
    /// The device language as a BCP 47 style tag ("zh-Hans", "pt-BR", "en"):
    /// the tag set by setLanguageTag, else one made from LANGUAGE, LC_ALL or LANG.
    static std::string getLanguageTag();
    /// Overrides the device language (the desktop's --lang); empty goes back to the environment.
    static void setLanguageTag(const std::string& tag);
    /// The kind of the current tag's primary language subtag.
    static LanguageType getLanguageType();
    /// The kind of a tag's primary subtag ("zh-TW" -> CHINESE, "nl" -> DUTCH).
    static LanguageType languageTypeOfTag(const std::string& tag);
    /// Turns a locale value ("pt_BR.UTF-8", "sr_RS@latin", "C") into a tag; "" when it names none.
    static std::string tagFromLocale(const std::string& locale);

    /// Vibrates for seconds; a no-op on the desktop apart from the count.
    static void vibrate(float seconds);
    /// Calls of vibrate() since start or resetVibrations().
    static int getVibrationCount();
    /// Seconds asked for by the last vibrate() call (0 before any).
    static float getLastVibrationSeconds();
    static void resetVibrations();
};

}  // namespace pf
