#pragma once
// The game's ten languages, the keys of every visible text, and the manager
// that looks texts, font names and font sizes up in the language tables
// ("Language/Language.csv", "Language/FontName.csv", "Language/FontSize.csv").
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "i18n/CsvParser.h"
#include "platform/core/Geometry.h"
#include "platform/device/Device.h"

namespace pf {
class Node;
class Text;
}  // namespace pf

/// The game's language; the value is what "KeyLanguageEx" stores.
enum eLanguageTypeEx : int {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,  // simplified script
    LANGUAGE_CHINESE_TRADITIONAL = 2,
    LANGUAGE_FRENCH = 3,
    LANGUAGE_ITALIAN = 4,
    LANGUAGE_GERMAN = 5,
    LANGUAGE_SPANISH = 6,
    LANGUAGE_RUSSIAN = 7,
    LANGUAGE_KOREAN = 8,
    LANGUAGE_JAPANESE = 9,
    LANGUAGE_AUTO = 10,  // no explicit choice / the current language
};

// Every text key, in table order. One list so that the record and its key
// enumeration cannot drift apart.
// clang-format off
#define BF_LANGUAGE_KEYS(X) \
    X(play) X(select_level) X(hard_level) X(level) X(hard_levels) X(level_n) X(hard_level_n) X(aim_mark) \
    X(prop) X(set) X(sound_on) X(sound_off) X(music_on) X(music_off) X(facebook) X(share) X(contact) \
    X(rate) X(rank) X(shake_on) X(shake_off) X(daily) X(day_n) X(claim) X(claim_double) X(novice_gift) \
    X(fail) X(skip) X(no_thanks) X(exit_game) X(yes) X(no) X(pause) X(select_prop) X(rate_mark) \
    X(rate_mark_click) X(later) X(relive) X(aim) X(gem) X(ball) X(shop) X(turntable) X(spin) X(again) \
    X(free) X(more) X(select) X(select_active) X(guide_buttom) X(guide_top) X(game_name) X(language) \
    X(language_english) X(language_china) X(language_china2) X(language_french) X(language_italian) \
    X(language_german) X(language_spanish) X(language_russian) X(language_korean) X(language_japanese) \
    X(prop_add_3) X(prop_split_3) X(prop_control_add) X(prop_infinite_life) X(prop_fire_ball) \
    X(prop_life) X(prop_protect) X(prop_add_3_mark) X(prop_split_3_mark) X(prop_control_add_mark) \
    X(prop_infinite_life_mark) X(prop_fire_ball_mark) X(prop_life_mark) X(prop_protect_mark) X(help) \
    X(no_video) X(relive_title) X(relive_tip) X(host_video) X(host_video_wait) X(host_video_done) \
    X(host_close) X(host_purchase) X(host_product_gold) X(host_product) X(host_cancel) X(host_rank_text) \
    X(host_share_text) X(host_facebook_text) X(host_mail_text) X(host_rate_thanks) X(buy)
// clang-format on

/// The text keys; callers name a key by its member, never by a literal.
struct LanguageKey {
    static const LanguageKey& obj();

#define BF_LANGUAGE_KEY_MEMBER(name) const std::string name{#name};
    BF_LANGUAGE_KEYS(BF_LANGUAGE_KEY_MEMBER)
#undef BF_LANGUAGE_KEY_MEMBER

    /// Every key text in table order.
    const std::vector<std::string>& All() const;
};

class LanguageManager {
public:
    /// Storage key of the player's explicit language choice (integer).
    static constexpr const char* kKeyLanguage = "KeyLanguageEx";

    /// The one instance; the first call reads the three tables.
    static LanguageManager& obj();

    /// LANGUAGE_AUTO: the stored choice, else the device language (nothing stored).
    /// Any other value is stored and becomes the current language.
    static void SetLanguage(eLanguageTypeEx language);
    static eLanguageTypeEx GetLanguage();
    /// The game language for the device's language kind; Chinese asks the device's
    /// tag for the script ("zh-TW" traditional), kinds the game lacks give English.
    static eLanguageTypeEx GetTypeExByType(pf::LanguageType type);
    /// Flag image path; LANGUAGE_AUTO means the current language.
    static std::string GetNationalFlag(eLanguageTypeEx language);

    /// The current language's cell for key in the text, font-name and font-size
    /// tables; empty when the key, the column or the cell is missing.
    static std::string GetStringByKey(std::string key);
    static std::string GetFontNameByKey(std::string key);
    static std::string GetFontSizeByKey(std::string key);

    /// Applies the text of key (or text, when not empty), its font and size to
    /// textWidget, then fits the font to the widget's box, never below kMinFontSize:
    /// a fixed box too narrow for one line at that size takes the text on two or more
    /// lines when it is tall enough. clearText keeps only the font and size. A null
    /// widget is ignored.
    static void SetLocalText(pf::Text* textWidget, std::string key, std::string text = std::string(),
                             bool clearText = false);
    /// SetLocalText for a message of sentences in a box tall enough for several lines:
    /// drawn at the table's size on as many lines as it takes, or a unit smaller at a
    /// time until it fits, neither shrunk onto one line nor blown up to fill the box
    /// (one notice was drawn at 18 in German and at 48 in French). Where not even
    /// kMinFontSize fits, SetLocalText's size stays.
    static void SetLocalMessage(pf::Text* textWidget, const std::string& key);

    /// The integer font size a size cell asks for: widgetSize (design units, truncated)
    /// for an empty cell or one holding only "\r" or "\n", else the cell's leading number;
    /// a cell whose number is no usable size (below 1 or above 1000) also keeps widgetSize.
    static int FontSizeFromCell(const std::string& sizeText, float widgetSize);
    /// The smallest size (design units of the 720-wide design) a fitted text is drawn at:
    /// about 3 mm of glyph on a phone, the least a player reads at a glance.
    static constexpr float kMinFontSize = 18.f;
    /// Width (design units) a fitted text leaves free in its box.
    static constexpr float kFitMargin = 6.f;

    /// The font size (design units) at which a text measured as textSize at fontSize fills
    /// box less 6 units of width without passing its height (design units).
    /// An empty measurement keeps fontSize.
    static float FitFontSize(float fontSize, const pf::Size& box, const pf::Size& textSize);
    /// The size for a text that one line of box cannot hold at kMinFontSize: the largest
    /// size from kMinFontSize up to maxSize at which the text, wrapped at the box's width
    /// as a text widget wraps it, leaves 6 units of that width free and fits the box's
    /// height. kMinFontSize when even that size does not fit: the layout must then give
    /// the text a wider box (design units).
    static float FitWrappedFontSize(const std::string& font, const std::string& text, const pf::Size& box,
                                    float maxSize);

    /// The captions that are fitted as one: for each node under root, the texts on its
    /// button children whose boxes are equally tall (a row of switches, a dialog's answers).
    /// Groups of one are left out.
    static std::vector<std::vector<pf::Text*>> CaptionGroups(pf::Node* root);
    /// Gives every text of group the smallest size any of them was fitted at: the largest
    /// size at which all of them fit, so neighbours never jump in size. Null and empty
    /// texts are skipped.
    static void FitTogether(const std::vector<pf::Text*>& group);
    /// FitTogether on each of CaptionGroups(root); screens run it after setting their texts.
    static void FitCaptionGroups(pf::Node* root);

    /// A table format with its first "%d" (or "%i") filled in with n. "%%" is a percent
    /// sign and any other "%" stays as it is: a translated cell is data and never
    /// reaches printf. The result is cut at 127 bytes.
    static std::string FormatNumber(const std::string& format, int n);
    /// A count as the game writes every count: the multiplication sign and n ("×3").
    static std::string CountCaption(int n);
    /// The caption of level n in the current language: the "level_n" format filled in
    /// ("Level 12", "第12关"), or "hard_level_n" for a hard level ("Hard Level 12");
    /// a format without its number gets it after a space.
    static std::string LevelCaption(int level, bool hard = false);

    /// Reads the three tables again and rebuilds the column map from the text
    /// table's header (first use, and tests that swap the asset roots).
    void LoadTables();

private:
    LanguageManager();
    std::string ColumnOf(eLanguageTypeEx language);

    std::map<eLanguageTypeEx, std::string> columns_;
    eLanguageTypeEx language_ = LANGUAGE_ENGLISH;
    std::shared_ptr<CsvParser> texts_;
    std::shared_ptr<CsvParser> fontNames_;
    std::shared_ptr<CsvParser> fontSizes_;
};
