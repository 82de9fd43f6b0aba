/*
 * Turns the button pressed over a paused level into a code for the opener and, for the two that
 * leave the level, an analytics report. init gives only the shaded layer; AddCsb has to follow it
 * to create the buttons, whose taps then reach BtnClick through the base's listener.
 */
#include "ui/PauseDlg.h"

#include <vector>

#include "data/DataManager.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeContinue = 3;
constexpr int kCodeReplay = 4;
constexpr int kCodeHome = 5;
constexpr int kResultAbandoned = 2;  // the level analytics' "abandoned"

}  // namespace

PauseDlg::~PauseDlg() = default;

bool PauseDlg::init() {
    return PopDlgBase::init();
}

bool PauseDlg::AddCsb(const std::string& path) {
    const bool ok = PopDlgBase::AddCsb(path);
    std::vector<pf::Node*> buttons;
    // The order here is the order of the entrance: home starts after 0.1 s, replay after 0.4 s,
    // continue after 0.7 s.
    for (const char* name : {"BtnHome", "BtnReplay", "BtnContinue"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);
    return ok;
}

void PauseDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "pause");
}

void PauseDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnContinue") {
        BtnClickCB(kCodeContinue);
    } else if (name == "BtnReplay" || name == "BtnHome") {
        // Read the level first: the code replaces the scene, but the level stays.
        const int level = DataManager::GetInstance()->GetCurLevel();
        // The opener's callback runs inside this call; afterwards only the local level is used.
        BtnClickCB(name == "BtnReplay" ? kCodeReplay : kCodeHome);
        // Sent even when the code was dropped during the entrance.
        KeshAdSDK::setUmeng(level, kResultAbandoned);
    }
}
