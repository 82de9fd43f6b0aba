/*
 * Turns each settings button into a switch, a further dialog or a call to the host. The switches
 * keep no state here: sound and music live in AudioManager and vibration in DataManager, and
 * images and captions are read back from there. Changing a switch therefore means setting it,
 * swapping its image and running UpdateLanguage for its caption. A language change comes back
 * through OnLanguageCode, which also refreshes the scene behind.
 */
#include "ui/SetDlg.h"

#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeLanguageClose = 100;
constexpr int kCodeHelpClose = 111;

// These names tie three places together: the layout's nodes, the binding in init and the
// comparisons in BtnClick. A new button needs all three.
const char* const kButtons[] = {"BtnSound", "BtnMusic", "BtnFacebook", "BtnShare", "BtnContact", "BtnRate",
                                "BtnRank",  "BtnShake", "BtnLanguage", "BtnHelp",  "BtnClose"};

void SetText(pf::Node* root, const char* path, const char* key) {
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(root->getChildByPath(path)), key);
}

}  // namespace

bool SetDlg::init() {
    if (!PopDlgBase::init()) return false;
    AddCsb("res/csb/set.csb");
    for (const char* name : kButtons) BindButton(m_pRoot->getChildByName<pf::Widget>(name));
    SetSwitchImages("BtnSound", AudioManager::GetInstance().GetSoundState());
    SetSwitchImages("BtnMusic", AudioManager::GetInstance().GetMusicState());
    SetSwitchImages("BtnShake", DataManager::GetInstance()->GetShakeMode());
    // Only the close button gets the entrance animation, and the list stays empty if the layout
    // lacks it.
    std::vector<pf::Node*> close;
    if (pf::Node* button = m_pRoot->getChildByName("BtnClose")) close.push_back(button);
    BtnAnimation(close);
    return true;
}

// The file name is built from the button's name, so "BtnSound" switched on loads
// "img/BtnSoundOn.png". One picture serves all three button textures, so the switch looks the same
// in each button state. A missing button is skipped.
void SetDlg::SetSwitchImages(const char* name, bool on) {
    auto* button = dynamic_cast<pf::Button*>(m_pRoot->getChildByName(name));
    if (!button) return;
    const std::string image = std::string("img/") + name + (on ? "On.png" : "Off.png");
    button->loadTextures(image, image, image);
}

void SetDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    SetText(m_pRoot, "bg/Text", "set");
    // The caption names the current state, so this has to run again after every switch change, not
    // just after a language change.
    SetText(m_pRoot, "BtnSound/Text", AudioManager::GetInstance().GetSoundState() ? "sound_on" : "sound_off");
    SetText(m_pRoot, "BtnMusic/Text", AudioManager::GetInstance().GetMusicState() ? "music_on" : "music_off");
    SetText(m_pRoot, "BtnFacebook/Text", "facebook");
    SetText(m_pRoot, "BtnShare/Text", "share");
    SetText(m_pRoot, "BtnContact/Text", "contact");
    SetText(m_pRoot, "BtnRate/Text", "rate");
    SetText(m_pRoot, "BtnRank/Text", "rank");
    SetText(m_pRoot, "BtnShake/Text", DataManager::GetInstance()->GetShakeMode() ? "shake_on" : "shake_off");
    SetText(m_pRoot, "BtnLanguage/Text", "language");
    SetText(m_pRoot, "BtnHelp/Text", "help");
    if (auto* icon = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("BtnLanguage/Icon"))) {
        icon->setTexture(LanguageManager::GetNationalFlag(LANGUAGE_AUTO));
        // Size and place are set after the texture, so the flag fills the same 73 by 50 area
        // whichever picture was loaded.
        icon->setContentSize(pf::Size(73.f, 50.f));
        icon->setPosition(pf::Vec2(45.f, 45.f));
    }
    // Captions of one row or dialog share one size (the largest at which all fit).
    LanguageManager::FitCaptionGroups(m_pRoot);
}

// Runs for each code the language dialog reports, so texts change while it is still open; only
// code 100 closes it. The scene is reached through the parent, and nothing more is refreshed if
// the parent isn't a SceneBase.
void SetDlg::OnLanguageCode(int code) {
    UpdateLanguage();
    if (auto* scene = dynamic_cast<SceneBase*>(getParent())) scene->UpdateLanguage();
    if (code == kCodeLanguageClose) UIManager::GetInstance()->HideUI(UI_LANGUAGE, true);
}

void SetDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    UIManager* ui = UIManager::GetInstance();
    if (name == "BtnSound") {
        // The call's result picks the image, while the caption is read through GetSoundState in
        // UpdateLanguage, so the setter must have finished before the captions are redone. Music
        // works the same way.
        SetSwitchImages("BtnSound", AudioManager::GetInstance().SetSoundState());
        UpdateLanguage();
    } else if (name == "BtnMusic") {
        SetSwitchImages("BtnMusic", AudioManager::GetInstance().SetMusicState());
        UpdateLanguage();
    } else if (name == "BtnShake") {
        DataManager* dm = DataManager::GetInstance();
        dm->SetShakeMode(!dm->GetShakeMode());
        // The mode is read back after being set, so the image shows what DataManager now holds.
        SetSwitchImages("BtnShake", dm->GetShakeMode());
        UpdateLanguage();
    } else if (name == "BtnLanguage") {
        // Held weakly: the language dialog may outlive this one only by a frame.
        std::weak_ptr<pf::Node> self = weak_from_this();
        ui->ShowUI(this, UI_LANGUAGE, true, [self](int code) {
            // The cast down from Node is valid because the pointer was taken from this SetDlg. If
            // the dialog is gone, the code is dropped.
            if (auto alive = std::static_pointer_cast<SetDlg>(self.lock())) alive->OnLanguageCode(code);
        });
    } else if (name == "BtnHelp") {
        ui->ShowUI(this, UI_HELP, true, [](int code) {
            if (code == kCodeHelpClose) UIManager::GetInstance()->HideUI(UI_HELP, true);
        });
    } else if (name == "BtnRate") {
        ui->ShowUI(this, UI_RATE, true, [](int) {});  // the rate dialog hides itself
    } else if (name == "BtnRank") {
        KeshAdSDK::on_Rank();
    } else if (name == "BtnFacebook") {
        // The outcome is ignored here and for sharing: nothing in this dialog depends on it.
        EventManager::_obj().EventTrigger(EVENT_FACEBOOK, [](eEventType, bool) {});
    } else if (name == "BtnShare") {
        EventManager::_obj().EventTrigger(EVENT_SHARE, [](eEventType, bool) {});
    } else if (name == "BtnContact") {
        KeshAdSDK::sendMail();
    } else if (name == "BtnClose") {
        // Only reports the code; hiding the dialog is left to whoever handles it.
        BtnClickCB(kCodeClose);
    }
}
