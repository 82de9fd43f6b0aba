/*
 * Checks how Device turns POSIX locale names into language tags, which source it takes the user's
 * language from, and how it records vibrations. A table drives the locale conversion. The tests on
 * sources change real environment variables, so their fixture clears these first and puts them
 * back afterwards. Device keeps its chosen tag and vibration record in static state, which the
 * fixture resets too.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "platform/device/Device.h"

using pf::Device;
using pf::LanguageType;

namespace {

struct LocaleCase {
    const char* locale;
    const char* tag;
};

class LocaleToTag : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleToTag, KeepsLanguageAndRegion) {
    EXPECT_EQ(Device::tagFromLocale(GetParam().locale), GetParam().tag) << GetParam().locale;
}

// The encoding after the dot and the modifier after the at sign are dropped, and the underscore
// becomes a hyphen, so sr_RS@latin gives sr-RS. C and POSIX name no language and give no tag.
INSTANTIATE_TEST_SUITE_P(Values, LocaleToTag,
                         testing::Values(LocaleCase{"pt_BR.UTF-8", "pt-BR"},
                                         LocaleCase{"zh_TW.UTF-8", "zh-TW"},
                                         LocaleCase{"sr_RS@latin", "sr-RS"}, LocaleCase{"en", "en"},
                                         LocaleCase{"zh-Hans", "zh-Hans"}, LocaleCase{"C", ""},
                                         LocaleCase{"POSIX", ""}, LocaleCase{"C.UTF-8", ""},
                                         LocaleCase{"", ""}));

// Saves and restores the locale variables a test changes.
class DeviceEnv : public testing::Test {
protected:
    void SetUp() override {
        for (const char* n : kNames) {
            const char* v = getenv(n);
            // The one-character marker stands for a variable that was not set, which keeps it
            // apart from one that was set but empty.
            saved_.push_back(v ? std::string(v) : std::string("\x01"));
            unsetenv(n);
        }
        Device::setLanguageTag("");
    }
    void TearDown() override {
        // saved_ was filled in the order of kNames, so the same index finds a variable's name and
        // its old value.
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i] == "\x01")
                unsetenv(kNames[i]);
            else
                setenv(kNames[i], saved_[i].c_str(), 1);
        }
        Device::setLanguageTag("");
        Device::resetVibrations();
    }
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::string> saved_;
};

// Sets the sources from weakest to strongest without unsetting any, so each new answer proves that
// the source just set outranks those before it.
TEST_F(DeviceEnv, TheOptionWinsThenLanguageThenLcAllThenLcMessagesThenLang) {
    EXPECT_EQ(Device::getLanguageTag(), "en") << "nothing set";
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageTag(), "de-DE");
    setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageTag(), "it-IT") << "a desktop set to German with Italian messages";
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageTag(), "fr-FR");
    // The list starts with a colon, so its first entry is empty and must be skipped.
    setenv("LANGUAGE", ":ja_JP:en", 1);
    EXPECT_EQ(Device::getLanguageTag(), "ja-JP") << "the first non-empty entry of the list";
    Device::setLanguageTag("zh-Hant");
    EXPECT_EQ(Device::getLanguageTag(), "zh-Hant");
    EXPECT_EQ(Device::getLanguageType(), LanguageType::CHINESE);
    Device::setLanguageTag("");
    EXPECT_EQ(Device::getLanguageTag(), "ja-JP");
}

// LC_ALL outranks LANG, but C yields no tag, so the search has to go on instead of stopping at the
// first variable that is set.
TEST_F(DeviceEnv, ACLocaleFallsThroughToTheNextSource) {
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Device::getLanguageTag(), "ru-RU");
}

// Only the part before the first hyphen or underscore counts, in either case, and an unknown
// language such as xx falls back to English.
TEST(DeviceLanguage, PrimarySubtagGivesTheKind) {
    const std::pair<const char*, LanguageType> cases[] = {
        {"zh-Hant-TW", LanguageType::CHINESE}, {"ZH_cn", LanguageType::CHINESE},
        {"fr", LanguageType::FRENCH},          {"nl-NL", LanguageType::DUTCH},
        {"pt-BR", LanguageType::PORTUGUESE},   {"ko-KR", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE},        {"xx-YY", LanguageType::ENGLISH},
        {"", LanguageType::ENGLISH},
    };
    for (const auto& c : cases) EXPECT_EQ(Device::languageTypeOfTag(c.first), c.second) << c.first;
}

TEST_F(DeviceEnv, VibrationIsCounted) {
    Device::vibrate(0.2f);
    Device::vibrate(0.5f);
    EXPECT_EQ(Device::getVibrationCount(), 2);
    // The last length replaces the one before; the two are not added up.
    EXPECT_FLOAT_EQ(Device::getLastVibrationSeconds(), 0.5f);
}

}  // namespace
