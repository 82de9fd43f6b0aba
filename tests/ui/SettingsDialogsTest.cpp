// The settings, language and help dialogs, opened from the home screen as the
// player does: the switches are stored and shown, a language pick changes every
// text at once and survives a restart, and the help pages follow the language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "i18n/LanguageManager.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Node.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/HelpDlg.h"
#include "ui/LanguageDlg.h"
#include "ui/SetDlg.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

// The length test has to come first: the sizes are unsigned, so with a shorter `s` the subtraction
// would wrap to a huge position and compare would throw. For "a/On.png" and "On.png" the
// comparison starts at 8 - 6 = 2 and matches. Only the tail is compared, so a folder in front of
// an image name does not matter.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A null root, a missing child and a child that is no pf::Text end in the same marker string, so a
// wrong path fails an EXPECT_EQ with the path in its message instead of crashing. An empty result
// therefore means the text exists and shows nothing; the missing-row test below relies on that
// difference.
std::string TextAt(pf::Node* root, const std::string& path) {
    auto* text = root ? dynamic_cast<pf::Text*>(root->getChildByPath(path)) : nullptr;
    return text ? text->getString() : "<no text at " + path + ">";
}

std::string NormalImage(pf::Node* root, const char* name) {
    auto* button = dynamic_cast<pf::Button*>(root->getChildByName(name));
    if (!button || !button->getNormalFrame() || !button->getNormalFrame()->texture) return "<none>";
    return button->getNormalFrame()->texture->getName();
}

// Gives the sender that the tests pass to a dialog's BtnClick when they call the handler directly
// rather than through a touch. A missing child or one of another type comes back as null.
pf::Widget* Widget(pf::Node* root, const std::string& name) {
    return dynamic_cast<pf::Widget*>(root->getChildByName(name));
}

// A save folder kept across drivers, so a second driver is a restart.
struct SaveDir {
    // The tag separates the tests of one process and the process id separates test processes
    // running side by side. Declared at the top of a test body, the object outlasts each Boot in
    // that body, and so the second boot finds what the first one stored.
    SaveDir(const std::string& tag)
        : path(fs::temp_directory_path() / ("bf_settings_" + tag + "_" + std::to_string(::getpid()))) {
        // A process id can come round again, so whatever an earlier run left under this name is
        // removed first. The defaults checked after the first boot depend on the folder being
        // empty.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The error_code overload reports a failed removal instead of throwing it; an exception
    // leaving a destructor would end the whole test program.
    ~SaveDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

class SettingsTest : public dlgtest::DialogTest {
protected:
    // On the home screen, where the settings open from.
    void Boot(test::DriverOptions options = {}) {
        // The ASSERT macros return without a value, which is why Boot is void and hands nothing
        // back. Calling it again within a test is how a restart is played, and pointers to dialogs
        // and nodes taken before that call must then be fetched anew.
        ASSERT_TRUE(StartGame(options));
        driver->step(2);
        ASSERT_NE(Home(), nullptr);
    }
    HelloWorld* Home() const { return dynamic_cast<HelloWorld*>(driver->scene()); }
    // Opens the settings with the home screen's button and waits out the entrance.
    SetDlg* OpenSettings() {
        // Null stands for a button that could not be tapped as well as for a node under UI_SET
        // that is no SetDlg, so the tests assert the result before using it.
        if (!driver->tap("Buttom/BtnSet")) return nullptr;
        driver->run(1.5f);
        return dynamic_cast<SetDlg*>(UIManager::GetInstance()->GetUINode(UI_SET));
    }
    LanguageDlg* Language() const {
        return dynamic_cast<LanguageDlg*>(UIManager::GetInstance()->GetUINode(UI_LANGUAGE));
    }
    HelpDlg* Help() const { return dynamic_cast<HelpDlg*>(UIManager::GetInstance()->GetUINode(UI_HELP)); }
};

}  // namespace

// One row for each switch. The button name does several jobs: it is the widget to tap, the parent
// of the caption, the start of the image name, the tag of the save folder and the name of the test
// instance. Renaming a button in the layout therefore means its images must follow.
struct SwitchCase {
    const char* button;
    const char* onKey;
    const char* offKey;
    bool byDefault;
    // A plain function pointer is enough because the lambdas below capture nothing. Each call goes
    // through GetInstance again, so the same pointer reads the state before and after a restart.
    bool (*stored)();
};

class SettingsSwitch : public SettingsTest, public testing::WithParamInterface<SwitchCase> {};

// Walks one switch through four states: the default on an empty save, flipped by a tap, still
// flipped after a restart, and back at the default after a second tap. For BtnShake that reads
// off, on, on, off. Every state is checked twice, in the manager that stores it and in what the
// dialog shows.
TEST_P(SettingsSwitch, TapFlipsTheStoredStateImagesAndCaptionAndSurvivesARestart) {
    const SwitchCase& c = GetParam();
    SaveDir save(c.button);
    test::DriverOptions options;
    options.saveDir = save.path.string();
    Boot(options);
    SetDlg* dlg = OpenSettings();
    ASSERT_NE(dlg, nullptr);
    pf::Node* root = dlg->GetContentRoot();
    const std::string base = std::string("img/") + c.button;
    // Captures `root` by reference, so pointing that variable at the reopened dialog further down
    // is enough for the same check to read the new nodes. With BtnSound on it wants an image
    // ending in "img/BtnSoundOn.png" and the caption stored under "sound_on".
    const auto expectShown = [&](bool on) {
        EXPECT_TRUE(EndsWith(NormalImage(root, c.button), base + (on ? "On.png" : "Off.png")))
            << NormalImage(root, c.button);
        EXPECT_EQ(TextAt(root, std::string(c.button) + "/Text"),
                  LanguageManager::GetStringByKey(on ? c.onKey : c.offKey));
    };
    ASSERT_EQ(c.stored(), c.byDefault);
    expectShown(c.byDefault);

    ASSERT_TRUE(driver->tap(c.button));
    driver->step(2);
    EXPECT_EQ(c.stored(), !c.byDefault);
    expectShown(!c.byDefault);
    // The log has not been cleared since the boot, so the tap that opened the settings falls into
    // the same count. Hence a lower bound and not exactly one.
    EXPECT_GE(driver->timesPlayed(AudioManager::GetInstance().GetAudioFile(AUDIO_BTN)), 1);

    // A fresh start reads the switch back and shows it so.
    Boot(options);
    EXPECT_EQ(c.stored(), !c.byDefault);
    // The old dialog belonged to the previous driver, so both `dlg` and `root` are replaced before
    // anything is read through them.
    dlg = OpenSettings();
    ASSERT_NE(dlg, nullptr);
    root = dlg->GetContentRoot();
    expectShown(!c.byDefault);

    // The way back matters as well: a handler that could only leave the default state would pass
    // up to here.
    ASSERT_TRUE(driver->tap(c.button));
    driver->step(2);
    EXPECT_EQ(c.stored(), c.byDefault);
    expectShown(c.byDefault);
}

// GoogleTest accepts only letters, digits and underscores in the name of an instance and wants
// each name once; the button names meet both rules. The music test below covers what is heard,
// these rows only what is stored and shown.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitch,
    testing::Values(SwitchCase{"BtnSound", "sound_on", "sound_off", true,
                               [] { return AudioManager::GetInstance().GetSoundState(); }},
                    SwitchCase{"BtnMusic", "music_on", "music_off", true,
                               [] { return AudioManager::GetInstance().GetMusicState(); }},
                    SwitchCase{"BtnShake", "shake_on", "shake_off", false,
                               [] { return DataManager::GetInstance()->GetShakeMode(); }}),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.button); });

// What the player hears: the home track stops the moment music goes off, starts
// again when it comes back on, and a start with music off plays no track at all.
TEST_F(SettingsTest, MusicSwitchStopsTheTrackAtOnceAndStartsItAgain) {
    SaveDir save("music");
    test::DriverOptions options;
    options.saveDir = save.path.string();
    Boot(options);
    const std::string track = AudioManager::GetInstance().GetAudioFile(AUDIO_HOME);
    ASSERT_EQ(driver->timesPlayed(track), 1);
    // The id has to be taken while the track plays: once music is off the same lookup gives -1,
    // and there would be nothing left to match the STOP call against.
    const int playing = AudioManager::GetInstance().GetAudioId(AUDIO_HOME);
    ASSERT_GE(playing, 0);
    ASSERT_NE(OpenSettings(), nullptr);
    // From here the log holds only what the switch taps cause. The start of the track at boot is
    // gone from it, so the count of 1 further down can only be the track starting again.
    driver->clearAudioLog();

    ASSERT_TRUE(driver->tap("BtnMusic"));
    driver->step(1);
    // Reads the log at the moment it is called and wants both the kind and the id to match, since
    // a STOP for some other sound would say nothing about the home track.
    const auto stopped = [&](int id) {
        for (const pf::AudioCall& call : driver->audioLog())
            if (call.kind == pf::AudioCallKind::STOP && call.id == id) return true;
        return false;
    };
    EXPECT_TRUE(stopped(playing)) << "off stops the track that plays";
    EXPECT_EQ(AudioManager::GetInstance().GetAudioId(AUDIO_HOME), -1);
    EXPECT_GE(driver->timesPlayed(AudioManager::GetInstance().GetAudioFile(AUDIO_BTN)), 1)
        << "the effects switch is another one: the click still sounds";

    ASSERT_TRUE(driver->tap("BtnMusic"));
    driver->step(1);
    EXPECT_EQ(driver->timesPlayed(track), 1) << "on starts the home track again";
    EXPECT_GE(AudioManager::GetInstance().GetAudioId(AUDIO_HOME), 0);

    // The third tap leaves music off in the save folder, which is the state the next boot has to
    // read. The log before that boot already held one start of the track, so the 0 expected
    // afterwards counts the new driver's plays alone.
    ASSERT_TRUE(driver->tap("BtnMusic"));
    driver->step(1);
    Boot(options);
    EXPECT_EQ(driver->timesPlayed(track), 0) << "music off is kept across a restart";
}

TEST_F(SettingsTest, PickingKoreanChangesEveryTextAtOnceAndIsKeptAfterARestart) {
    SaveDir save("korean");
    test::DriverOptions options;
    options.saveDir = save.path.string();
    Boot(options);
    SetDlg* set = OpenSettings();
    ASSERT_NE(set, nullptr);
    // The root and the flag found here are read again after the pick without a new lookup. That
    // shows the open dialog being updated in place: the test would not hold if the settings were
    // rebuilt for the new language.
    pf::Node* setRoot = set->GetContentRoot();
    EXPECT_EQ(TextAt(setRoot, "bg/Text"), "Settings");
    auto* flag = dynamic_cast<pf::Sprite*>(setRoot->getChildByPath("BtnLanguage/Icon"));
    ASSERT_NE(flag, nullptr);
    EXPECT_TRUE(EndsWith(flag->getTexture()->getName(), "Language/Z_American.png"));
    EXPECT_FLOAT_EQ(flag->getContentSize().width, 73.f);
    EXPECT_FLOAT_EQ(flag->getContentSize().height, 50.f);
    EXPECT_EQ(flag->getPosition(), pf::Vec2(45.f, 45.f));

    ASSERT_TRUE(driver->tap("BtnLanguage"));
    driver->run(1.f);
    LanguageDlg* lang = Language();
    ASSERT_NE(lang, nullptr);
    EXPECT_EQ(lang->getParent(), set) << "the language dialog opens over the settings";

    ASSERT_TRUE(driver->tap("btn_korean"));
    driver->step(2);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_KOREAN);
    EXPECT_EQ(Language(), lang) << "a pick leaves the language dialog open";
    pf::Node* langRoot = lang->GetContentRoot();
    // Compares each mark's visibility with whether the name is the picked one, so the loop demands
    // that Korean is marked and that the other three are not. A mark left behind on English would
    // fail under its own name.
    for (const char* name : {"btn_english", "btn_korean", "btn_china", "btn_china2"})
        EXPECT_EQ(langRoot->getChildByPath(std::string(name) + "/active")->isVisible(),
                  std::string(name) == "btn_korean")
            << name;
    EXPECT_EQ(TextAt(langRoot, "title"), "언어");
    // The settings behind and the home screen behind both follow.
    EXPECT_EQ(TextAt(setRoot, "bg/Text"), "설정");
    EXPECT_EQ(TextAt(setRoot, "BtnSound/Text"), "사운드 켜짐");
    EXPECT_TRUE(EndsWith(flag->getTexture()->getName(), "Language/Z_korea.png"));
    EXPECT_EQ(TextAt(Home()->GetRootNode(), "BtnPlay/Text"), "플레이");

    ASSERT_TRUE(driver->tap("btn_close"));
    driver->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LANGUAGE));
    EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_SET), set) << "closing the picker keeps the settings";

    // Ends the life of `set`, `lang` and `flag`; only Home(), which asks the new driver for its
    // scene, is used from here on.
    Boot(options);
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_KOREAN);
    EXPECT_EQ(TextAt(Home()->GetRootNode(), "BtnPlay/Text"), "플레이");
}

// Keeps one language dialog open and calls its handler for each button in turn. No frame is
// stepped between a press and its checks, so the language, the mark, the title and the reported
// code all have to change within BtnClick itself.
TEST_F(SettingsTest, EveryLanguageButtonSetsItsLanguageAndReportsItsCode) {
    Boot();
    auto* dlg = dynamic_cast<LanguageDlg*>(UIManager::GetInstance()->ShowUI(
        Home(), UI_LANGUAGE, false, [&](int code) { codes.push_back(code); }));
    ASSERT_NE(dlg, nullptr);
    pf::Node* root = dlg->GetContentRoot();
    // The titles are written out here instead of being looked up by key, so a wrong or swapped
    // entry in the language tables fails too.
    struct Row {
        const char* button;
        eLanguageTypeEx language;
        int code;
        const char* title;
    };
    const Row rows[] = {
        {"btn_english", LANGUAGE_ENGLISH, 101, "Language"},
        {"btn_french", LANGUAGE_FRENCH, 102, "Langue"},
        {"btn_russian", LANGUAGE_RUSSIAN, 103, "Язык"},
        {"btn_china", LANGUAGE_CHINESE, 104, "语言"},
        {"btn_german", LANGUAGE_GERMAN, 105, "Sprache"},
        {"btn_italian", LANGUAGE_ITALIAN, 106, "Lingua"},
        {"btn_spanish", LANGUAGE_SPANISH, 107, "Idioma"},
        {"btn_china2", LANGUAGE_CHINESE_TRADITIONAL, 108, "語言"},
        {"btn_japanese", LANGUAGE_JAPANESE, 109, "言語"},
        {"btn_korean", LANGUAGE_KOREAN, 110, "언어"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Emptied for each row so that the comparison asks for exactly one code from this press,
        // not one among those of earlier rows.
        codes.clear();
        dlg->BtnClick(Widget(root, row.button));
        EXPECT_EQ(codes, std::vector<int>{row.code});
        EXPECT_EQ(LanguageManager::GetLanguage(), row.language);
        EXPECT_TRUE(root->getChildByPath(std::string(row.button) + "/active")->isVisible());
        EXPECT_EQ(TextAt(root, "title"), row.title);
    }
    codes.clear();
    dlg->BtnClick(Widget(root, "btn_close"));
    EXPECT_EQ(codes, std::vector<int>{LanguageDlg::kCodeClose});
    // Korean is expected because it is the last row of the table; a row added after it changes
    // this line as well.
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_KOREAN) << "closing changes nothing";
}

TEST_F(SettingsTest, FollowingTheDeviceMarksItAndStoresNothingUntilAPick) {
    test::DriverOptions options;
    options.lang = "fr";
    Boot(options);
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // The rest of the test means something only if no language is stored yet. The language is
    // French both before and after the press below, so the presence of this key is what tells
    // following the device from a pinned choice.
    ASSERT_FALSE(store.hasKey(LanguageManager::kKeyLanguage));
    auto* dlg =
        dynamic_cast<LanguageDlg*>(UIManager::GetInstance()->ShowUI(Home(), UI_LANGUAGE, false, [](int) {}));
    ASSERT_NE(dlg, nullptr);
    pf::Node* root = dlg->GetContentRoot();
    EXPECT_TRUE(root->getChildByPath("btn_french/active")->isVisible());
    EXPECT_FALSE(root->getChildByPath("btn_english/active")->isVisible());
    EXPECT_EQ(TextAt(root, "title"), "Langue");
    EXPECT_FALSE(store.hasKey(LanguageManager::kKeyLanguage)) << "opening must not store the device language";

    // Pressing the marked language pins it: it no longer follows the device.
    dlg->BtnClick(Widget(root, "btn_french"));
    EXPECT_TRUE(store.hasKey(LanguageManager::kKeyLanguage));
    EXPECT_EQ(LanguageManager::GetLanguage(), LANGUAGE_FRENCH);
}

TEST_F(SettingsTest, HelpShowsEveryPropInTheCurrentLanguageAndClosesWith111) {
    Boot();
    LanguageManager::SetLanguage(LANGUAGE_GERMAN);  // as if changed in the settings before
    SetDlg* set = OpenSettings();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(driver->tap("BtnHelp"));
    driver->run(1.5f);
    HelpDlg* help = Help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), set);
    pf::Node* root = help->GetContentRoot();
    EXPECT_EQ(TextAt(root, "bg/Text"), "Hilfe");
    // Each pair is a panel's node name and the key of its title; the description's key is the same
    // with "_mark" added. So Add3/Title shows "prop_add_3" and Add3/Mark shows "prop_add_3_mark".
    const char* const panels[][2] = {
        {"Add3", "prop_add_3"},
        {"Split3", "prop_split_3"},
        {"ControlAdd", "prop_control_add"},
        {"InfiniteLife", "prop_infinite_life"},
        {"FireBall", "prop_fire_ball"},
        {"Life", "prop_life"},
        {"Protect", "prop_protect"},
    };
    for (const auto& p : panels) {
        SCOPED_TRACE(p[0]);
        const std::string title = LanguageManager::GetStringByKey(p[1]);
        const std::string mark = LanguageManager::GetStringByKey(std::string(p[1]) + "_mark");
        // Both strings must be non-empty before they are compared with the panel: otherwise a key
        // that yields an empty string would match a text left empty, and the row would pass
        // without showing anything.
        EXPECT_FALSE(title.empty());
        EXPECT_FALSE(mark.empty());
        EXPECT_EQ(TextAt(root, std::string(p[0]) + "/Title"), title);
        EXPECT_EQ(TextAt(root, std::string(p[0]) + "/Mark"), mark);
    }
    help->BtnClick(Widget(root, "BtnClose"));
    driver->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_HELP));
    EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_SET), set);
}

TEST_F(SettingsTest, AMissingHelpRowLeavesOnlyThatTextEmpty) {
    const fs::path root = fs::temp_directory_path() / ("bf_help_csv_" + std::to_string(::getpid()));
    fs::create_directories(root / "Language");
    {
        // The inner block closes the output stream at its end, which flushes the copy to disk
        // before the game boots and reads it.
        std::ifstream in(fs::path(BF_ASSET_DIR) / "Language/Language.csv");
        ASSERT_TRUE(in.good());
        std::ofstream out(root / "Language/Language.csv");
        std::string line;
        // The search for the key at position 0 skips only a line that begins with it, and the
        // comma keeps longer keys with the same beginning. getline strips the line end, so it is
        // written back for each line kept.
        while (std::getline(in, line))
            if (line.rfind("prop_life_mark,", 0) != 0) out << line << '\n';
    }
    test::DriverOptions options;
    options.extraAssetRoots.push_back(root.string());
    Boot(options);
    LanguageManager::obj().LoadTables();  // the tables are read once per process
    auto* help = dynamic_cast<HelpDlg*>(UIManager::GetInstance()->ShowUI(Home(), UI_HELP, false, [](int) {}));
    ASSERT_NE(help, nullptr);
    pf::Node* content = help->GetContentRoot();
    // An empty string proves that the text is there and blank; a missing node would give the
    // marker from TextAt instead. The title in the same panel and the description in another one
    // show that the gap does not spread.
    EXPECT_EQ(TextAt(content, "Life/Mark"), "");
    EXPECT_EQ(TextAt(content, "Life/Title"), "Extra Life");
    EXPECT_EQ(TextAt(content, "Protect/Mark"), LanguageManager::GetStringByKey("prop_protect_mark"));
    EXPECT_FALSE(TextAt(content, "Protect/Mark").empty());
    // Back to the shipped tables for the tests that follow.
    Boot();
    // The reload comes after the boot without the extra folder, so it reads the full table again.
    // Only then can the temporary folder go.
    LanguageManager::obj().LoadTables();
    std::error_code ec;
    fs::remove_all(root, ec);
}

TEST_F(SettingsTest, HostButtonsCallTheHostAndChangeNothingInTheGame) {
    Boot();
    SetDlg* set = OpenSettings();
    ASSERT_NE(set, nullptr);
    pf::Node* root = set->GetContentRoot();
    DataManager* dm = DataManager::GetInstance();
    const int gold = dm->GetPropCt(ITEM_GOLD);
    // The boot and the opening of the settings may have called the host already; clearing the log
    // makes the two counts below belong to the four presses alone.
    driver->clearHostLog();
    for (const char* name : {"BtnRank", "BtnContact", "BtnFacebook", "BtnShare"})
        set->BtnClick(Widget(root, name));
    driver->run(1.f);
    EXPECT_EQ(driver->hostCalls("on_Rank"), 1);
    EXPECT_EQ(driver->hostCalls("onSendMail"), 1);
    EXPECT_EQ(dm->GetPropCt(ITEM_GOLD), gold);
    EXPECT_EQ(UIManager::GetInstance()->GetUINode(UI_SET), set);
    EXPECT_EQ(driver->scene(), Home());

    set->BtnClick(Widget(root, "BtnClose"));  // the home screen hides it
    driver->run(1.f);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_SET));
}

// Draws the three dialogs over the home screen at a 9:16 and a 9:19.5 frame.
// With BF_SCREENS_DIR set (to docs/screens) the pictures are kept for the docs.
TEST(SettingsLook, TheThreeDialogsDrawAtBothShapes) {
    const char* keep = std::getenv("BF_SCREENS_DIR");
    // One fresh driver per picture keeps a dialog, a language or a save from one round out of the
    // next. The names come out as "settings-450x800.png" or "help-450x975.png".
    const fs::path dir = dlgtest::ScreensDir();
    for (int height : {800, 975}) {
        // The pairs must all deduce to the same type for the list to compile; the names decay to
        // const char* there, so their different lengths do not matter.
        for (auto [type, name] : {std::pair{UI_SET, "settings"}, std::pair{UI_LANGUAGE, "language"},
                                  std::pair{UI_HELP, "help"}}) {
            test::DriverOptions options;
            options.height = height;
            test::Driver driver(options);
            ASSERT_TRUE(driver.started());
            driver.step(2);
            ASSERT_NE(UIManager::GetInstance()->ShowUI(driver.scene(), type, true, [](int) {}), nullptr);
            driver.run(1.5f);
            const fs::path path = dir / (std::string(name) + "-450x" + std::to_string(height) + ".png");
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            // An image file can be written and still hold next to nothing, so its size is checked
            // as well; this has to happen before the picture is removed.
            EXPECT_GT(fs::file_size(path), 1000u) << path;
            if (!keep) fs::remove(path);
            // UIManager outlives the driver, which is destroyed at the end of this round, so the
            // dialog is dropped while its scene still exists.
            UIManager::GetInstance()->ResetUI();
        }
    }
}
