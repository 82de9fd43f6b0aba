/*
 * Builds the popup for a lost level and passes the player's choice to the opener as a code. The
 * work starts in AddCsb, not in init, so the content root stays null until a layout path is given
 * and UpdateLanguage has to check for it.
 */
#include "ui/LoseDlg.h"

#include <vector>

#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeHome = 97;
constexpr int kCodeReplay = 98;
constexpr int kCodeSkip = 99;

bool IsVideoReady() {
    return EventManager::_obj().IsVideoReady();
}

}  // namespace

LoseDlg::~LoseDlg() = default;

bool LoseDlg::init() {
    return PopDlgBase::init();
}

bool LoseDlg::AddCsb(const std::string& path) {
    KeshAdSDK::setUmeng(DataManager::GetInstance()->GetCurLevel(), 0);
    AudioManager::GetInstance().PlaySound(AUDIO_LOSE);
    // The base sets a content root even when the file cannot be read, so the lookups below are
    // valid and may just find nothing; binding and animation skip null buttons. With three buttons
    // the entrances start at 0.1, 0.4 and 0.7 s.
    const bool ok = PopDlgBase::AddCsb(path);

    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnHome", "BtnReplay", "BtnSkip"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);

    if (IsVideoReady()) KeshAdSDK::setAdjustEvent(host_config::SkipOfferToken());
    return ok;
}

void LoseDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "fail");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnSkip/Text")), "skip");
}

void LoseDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnHome") {
        BtnClickCB(kCodeHome);
    } else if (name == "BtnReplay") {
        BtnClickCB(kCodeReplay);
    } else if (name == "BtnSkip") {
        KeshAdSDK::setAdjustEvent(host_config::SkipRequestToken());
        BtnClickCB(kCodeSkip);
    }
}
