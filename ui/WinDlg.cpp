/*
 * Presents a won level in two stages. init reports the win and decides on at most one follow-up, a
 * rating request or a free skin offer, without touching the layout. AddCsb, called afterwards by
 * UIManager::ShowUI, loads the layout, starts the stars, schedules that follow-up and updates the
 * unlocked level. From then on the buttons report a code to the opener. Both stages have lasting
 * effects, so each should run once per win.
 */
#include "ui/WinDlg.h"

#include "app/Helpers.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Text.h"
#include "ui/FreePropDlg.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeNext = 0;
constexpr int kCodeReplay = 1;
constexpr int kCodeHome = 2;
constexpr int kCodeSkinGranted = 75;  // the free prop dialog's "reward granted"

constexpr float kStarFirst = 0.3f;  // seconds after opening that the first star lands
// Shorter than kStarDrop, so a star appears before the one ahead of it has landed.
constexpr float kStarGap = 0.2f;
constexpr float kStarDrop = 0.3f;  // from the enlarged scale back to the layout's
constexpr float kFollowUpDelay = 0.3f;
constexpr float kLogoTurn = 3.f;  // seconds per turn

bool IsVideoReady() {
    return EventManager::_obj().IsVideoReady();
}

}  // namespace

WinDlg::~WinDlg() = default;

bool WinDlg::init() {
    if (!PopDlgBase::init()) return false;
    m_bRate = false;
    m_bFreeSkin = false;

    DataManager& dm = *DataManager::GetInstance();
    const int level = dm.GetCurLevel();
    KeshAdSDK::setUmeng(level, 1);

    // First-win analytics, once per installation; level 1 counts only during
    // the first start of the app.
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // The stored flag defaults to true, meaning not reported yet, and is cleared before the event
    // goes out. The first win of level 7 clears "1_lv7_pass_lv" and sends the token for 7; the
    // next one reads false and sends nothing.
    if (level >= 1 && level <= 10) {
        const bool firstStart = store.getIntegerForKey("vantrelplaycount", 0) == 1;
        const std::string key = "1_lv" + to_stringEx(level) + "_pass_lv";
        if ((level != 1 || firstStart) && store.getBoolForKey(key, true)) {
            store.setBoolForKey(key, false);
            KeshAdSDK::setAdjustEvent(host_config::LevelPassToken(level));
        }
    }

    const int stars = dm.GetLevelStars();
    // True for levels 15, 25, 35 and so on, won with three stars while the rate state is unset.
    // The lower limit matters: for level 5 the remainder of -10 by 10 is 0 too.
    if (!dm.GetRateState() && stars == 3 && level >= 15 && (level - 15) % 10 == 0) {
        m_bRate = true;
        // Leaves before the skin check, so a win that asks for a rating does not mark the skin
        // offer as made.
        return true;
    }

    if (level <= 10) return true;
    // Without a ready video the offer stays unmarked. With one it is marked here already, before
    // the offer dialog opens.
    if (dm.IsRewardOfferAllowed(REWARD_SKIN) && IsVideoReady()) {
        m_bFreeSkin = true;
        dm.MarkRewardOffered(REWARD_SKIN);
    }
    return true;
}

bool WinDlg::AddCsb(const std::string& path) {
    AudioManager::GetInstance().PlaySound(AUDIO_WIN);
    // Has to come before the button and star set-up, which looks up its nodes under m_pRoot.
    const bool ok = PopDlgBase::AddCsb(path);

    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnHome", "BtnReplay", "BtnNext"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);

    ShowStars(DataManager::GetInstance()->GetLevelStars());
    ShowFollowUp();

    // Done while the dialog is being built, so progress does not depend on which button the player
    // presses, or on one being pressed.
    DataManager::GetInstance()->UpdateUnlockLevel(1);
    KeshAdSDK::setLevel();

    if (pf::Node* logo = m_pRoot->getChildByName("Logo"))
        logo->runAction(pf::RepeatForever::create(pf::RotateBy::create(kLogoTurn, 360.f)));
    return ok;
}

void WinDlg::ShowStars(int stars) {
    static const eAudioType kSounds[3] = {AUDIO_STAR_1, AUDIO_STAR_2, AUDIO_STAR_3};
    for (int i = 1; i <= 3; ++i) {
        pf::Node* lit = m_pRoot->getChildByPath("Star/" + to_stringEx(i) + "/Active");
        if (!lit) continue;
        // With 2 stars the third is hidden; with 0 all three are.
        if (i > stars) {
            lit->setVisible(false);
            continue;
        }
        // Read before the star is enlarged, because ScaleTo has to bring it back to the layout's
        // own size.
        const float scale = lit->getScale();
        lit->setScale(scale + 1.f);
        lit->setVisible(false);
        const eAudioType sound = kSounds[i - 1];
        // Star i appears after 0.3 + 0.2 * (i - 1) s and shrinks for 0.3 s: shown at 0.3, 0.5 and
        // 0.7 s, landed with its sound at 0.6, 0.8 and 1.0 s.
        lit->runAction(pf::Sequence::create({
            pf::DelayTime::create(kStarFirst + kStarGap * static_cast<float>(i - 1)),
            pf::Show::create(),
            pf::ScaleTo::create(kStarDrop, scale),
            pf::CallFunc::create([sound]() { AudioManager::GetInstance().PlaySound(sound); }),
        }));
    }
}

void WinDlg::ShowFollowUp() {
    // The follow-up dialogs sit on this dialog, so the actions die with it.
    if (m_bRate) {
        runAction(pf::Sequence::create({
            pf::DelayTime::create(kFollowUpDelay),
            pf::CallFunc::create(
                [this]() { UIManager::GetInstance()->ShowUI(this, UI_RATE, true, [](int) {}); }),
        }));
    } else if (m_bFreeSkin) {
        runAction(pf::Sequence::create({
            pf::DelayTime::create(kFollowUpDelay),
            pf::CallFunc::create([this]() {
                KeshAdSDK::setAdjustEvent(host_config::FreeSkinOfferToken());
                // Whatever code comes back closes the offer; 75 reports the granted skin first.
                PopDlgBase* dlg = UIManager::GetInstance()->ShowUI(this, UI_FREE_PROP, false, [](int code) {
                    if (code == kCodeSkinGranted)
                        KeshAdSDK::setAdjustEvent(host_config::FreeSkinGrantedToken());
                    UIManager::GetInstance()->HideUI(UI_FREE_PROP, false);
                });
                // There is no dialog to set up until ShowUI returns. If it returns null, the cast
                // gives null and the call is skipped.
                if (auto* offer = dynamic_cast<FreePropDlg*>(dlg)) offer->SetBallSkin();
            }),
        }));
    }
}

void WinDlg::UpdateLanguage() {
    // init loads no layout, so there may be no root until AddCsb has run.
    if (!m_pRoot) return;
    auto* title = dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text"));
    LanguageManager::SetLocalText(
        title, "level_n",
        LanguageManager::LevelCaption(DataManager::GetInstance()->GetCurLevel(),
                                      DataManager::GetInstance()->GetGameMode() == MODE_HARD));
}

// Only passes on a code, 0, 1 or 2; what happens next is up to the opener's callback.
void WinDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnNext")
        BtnClickCB(kCodeNext);
    else if (name == "BtnReplay")
        BtnClickCB(kCodeReplay);
    else if (name == "BtnHome")
        BtnClickCB(kCodeHome);
}
