/*
 * Ties each language to a button name and a result code in one table, and runs the picker from it.
 * The init method loads the layout and keeps the buttons it finds in m_mapBtn, which
 * UpdateActiveLanguage walks to move the mark before it refreshes the texts. A click on a language
 * switches the manager first, then repaints, then reports the code, so the opener is called when
 * the dialog already shows the new choice.
 */
#include "ui/LanguageDlg.h"

#include <string>

#include "platform/ui/Text.h"

namespace {

struct LanguageButton {
    const char* name;
    eLanguageTypeEx language;
    int code;
};

// Binding, captions and clicks all read this table, so a further language needs a row here, a
// button of that name in the layout and a text whose key ends in the part after the underscore.
const LanguageButton kButtons[] = {
    {"btn_english", LANGUAGE_ENGLISH, 101},   {"btn_french", LANGUAGE_FRENCH, 102},
    {"btn_russian", LANGUAGE_RUSSIAN, 103},   {"btn_china", LANGUAGE_CHINESE, 104},
    {"btn_german", LANGUAGE_GERMAN, 105},     {"btn_italian", LANGUAGE_ITALIAN, 106},
    {"btn_spanish", LANGUAGE_SPANISH, 107},   {"btn_china2", LANGUAGE_CHINESE_TRADITIONAL, 108},
    {"btn_japanese", LANGUAGE_JAPANESE, 109}, {"btn_korean", LANGUAGE_KOREAN, 110},
};

}  // namespace

LanguageDlg::~LanguageDlg() = default;

bool LanguageDlg::init() {
    if (!PopDlgBase::init()) return false;
    AddCsb("res/csb/language.csb");
    BindButton(m_pRoot->getChildByName<pf::Widget>("btn_close"));
    for (const LanguageButton& entry : kButtons) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(entry.name);
        if (!button) continue;  // a layout missing a language offers the rest
        BindButton(button);
        m_mapBtn[entry.language] = button;
    }
    UpdateActiveLanguage();
    return true;
}

void LanguageDlg::UpdateActiveLanguage() {
    const eLanguageTypeEx cur = LanguageManager::GetLanguage();
    for (const auto& [language, button] : m_mapBtn) {
        if (pf::Node* mark = button->getChildByName("active")) mark->setVisible(language == cur);
    }
    UpdateLanguage();
}

void LanguageDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByName("title")), "language");
    // Each language by its own name, the same in every language: "btn_german" shows "language_german".
    for (const LanguageButton& entry : kButtons) {
        // For "btn_china2" the underscore is at index 3, so substr(4) leaves "china2" and the key
        // becomes "language_china2".
        const std::string name = entry.name;
        LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath(name + "/Text")),
                                      "language_" + name.substr(name.find('_') + 1));
    }
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void LanguageDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "btn_close") {
        BtnClickCB(kCodeClose);
        return;
    }
    for (const LanguageButton& entry : kButtons) {
        if (name != entry.name) continue;
        LanguageManager::SetLanguage(entry.language);
        UpdateActiveLanguage();
        BtnClickCB(entry.code);
        return;
    }
}
