/*
 * Builds the offer's content from a fixed layout during init, so no later AddCsb call is needed.
 * BindButton routes each finished tap to BtnClick, which turns the button's name into a code for
 * the opener's callback.
 */
#include "ui/NoviceGiftDlg.h"

#include <string>
#include <vector>

#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeClose = 79;
constexpr int kCodeBuy = 80;
constexpr char kLayout[] = "res/csb/gift.csb";

}  // namespace

bool NoviceGiftDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);
    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnBuy", "BtnClose"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        if (!button) continue;  // a broken layout leaves the dialog without it
        BindButton(button);
        buttons.push_back(button);
    }
    // The list order sets the entrance: the buy button starts after 0.1 s, the close button after
    // 0.4 s, or after 0.1 s if it is alone.
    BtnAnimation(buttons);
    return true;
}

void NoviceGiftDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "novice_gift");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/TextMore")), "more");
}

void NoviceGiftDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnClose")
        BtnClickCB(kCodeClose);
    else if (name == "BtnBuy")
        BtnClickCB(kCodeBuy);
}
