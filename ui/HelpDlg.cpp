/*
 * Fills a fixed set of help panels with localized text and reports the close button. One table
 * ties each panel in the layout to its two text keys, and UpdateLanguage walks it, so a new prop
 * needs a row here, a panel of that name in the layout and both texts.
 */
#include "ui/HelpDlg.h"

#include <string>
#include <vector>

#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {

// panel is a node name in the layout; title and mark are language keys for its "Title" and "Mark"
// children.
struct HelpPanel {
    const char* panel;
    const char* title;
    const char* mark;
};

const HelpPanel kPanels[] = {
    {"Add3", "prop_add_3", "prop_add_3_mark"},
    {"Split3", "prop_split_3", "prop_split_3_mark"},
    {"ControlAdd", "prop_control_add", "prop_control_add_mark"},
    {"InfiniteLife", "prop_infinite_life", "prop_infinite_life_mark"},
    {"FireBall", "prop_fire_ball", "prop_fire_ball_mark"},
    {"Life", "prop_life", "prop_life_mark"},
    {"Protect", "prop_protect", "prop_protect_mark"},
};

}  // namespace

bool HelpDlg::init() {
    if (!PopDlgBase::init()) return false;
    AddCsb("res/csb/help.csb");
    // Stays empty when the layout has no "BtnClose", so no null pointer reaches the animation.
    std::vector<pf::Node*> close;
    if (auto* button = m_pRoot->getChildByName<pf::Widget>("BtnClose")) {
        BindButton(button);
        close.push_back(button);
    }
    BtnAnimation(close);
    return true;
}

void HelpDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "help");
    for (const HelpPanel& entry : kPanels) {
        pf::Node* panel = m_pRoot->getChildByName(entry.panel);
        // A panel missing from the layout is passed over and the rest are still filled.
        if (!panel) continue;
        // One call per text so each is given its own font and size and fitted.
        LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(panel->getChildByName("Title")), entry.title,
                                      std::string());
        LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(panel->getChildByName("Mark")), entry.mark,
                                      std::string());
    }
}

void HelpDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    if (button->getName() == "BtnClose") BtnClickCB(kCodeClose);
}
