/*
 * Shows one reward and pays it out, singly or doubled by a video. After init the opener calls
 * SetPropType and SetShowDouble, which fill in what BtnClick later pays. Both buttons work out
 * what is owed against the shared m_pCredited and pay only the difference through Credit, so a
 * claim and a late video answer can't pay the same pieces twice. The daily-claim bookkeeping is
 * separate and doesn't touch the reward itself.
 */
#include "ui/RewardDlg.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Director.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeClaimed = 92;
constexpr int kCodeDoubled = 93;
constexpr float kShineTurn = 3.f;  // seconds per turn
constexpr char kLayout[] = "res/csb/reward.csb";

}  // namespace

RewardDlg::~RewardDlg() = default;

const char* RewardDlg::ClaimDayToken(int n) {
    return host_config::DailyClaimToken(n);
}

bool RewardDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);

    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnClaim2", "BtnSkip"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);
    if (pf::Node* circle = m_pRoot->getChildByName("Circle"))
        circle->runAction(pf::RepeatForever::create(pf::RotateBy::create(kShineTurn, 360.f)));
    return true;
}

// Needs the layout, so call it after init. The caption shows the multiplied amount, but pieces and
// multiplier are stored apart because the video doubles the bare pieces: with 10 pieces and a
// multiplier of 3, the caption and the plain claim are 30, while the video's target is 20.
void RewardDlg::SetPropType(std::pair<int, int> prop, int multiplier) {
    const auto kind = static_cast<eItemType>(prop.first);
    if (auto* obj = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByName("Obj")))
        obj->setSpriteFrame(DataManager::GetInstance()->GetSpriteFromProp(kind));
    if (auto* text = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("Obj/Reward")))
        text->setString(LanguageManager::CountCaption(prop.second * multiplier));
    m_eKind = kind;
    m_nPieces = prop.second;
    m_nMultiplier = multiplier;
}

void RewardDlg::SetShowDouble(bool show) {
    // The offer is reported only when the button is shown, so hiding it leaves no trace in the
    // analytics.
    if (show) KeshAdSDK::setAdjustEvent(host_config::RewardDoubleOfferToken());
    if (pf::Node* button = m_pRoot->getChildByName("BtnClaim2")) button->setVisible(show);
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnSkip/Text")), "claim");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void RewardDlg::ClaimNotice(int /*unused*/) {
    RecordDailyClaim();
}

void RewardDlg::RecordDailyClaim() {
    DataManager& dm = *DataManager::GetInstance();
    dm.SetLastDayRewardDate(DataManager::GetTodayDate());
    // n is the number of claims before this one, which makes the token index zero-based: the first
    // claim stores 1 and reports token 0. Past the last token the claim is still counted, just not
    // reported.
    const int n = dm.GetClaimDayRewardCt();
    dm.SetClaimDayRewardCt(n + 1);
    if (const char* token = ClaimDayToken(n)) KeshAdSDK::setAdjustEvent(token);
}

void RewardDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnClaim2/Text")),
                                  "claim_double");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnSkip/Text")), "claim");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void RewardDlg::Credit(eItemType kind, int amount) {
    // Callers pass a plain difference, which is zero or negative once enough has been credited;
    // nothing is taken back then.
    if (amount <= 0) return;
    if (kind == ITEM_GOLD) {
        // With a running scene the gold goes through its splash; without one it is added to the
        // stock directly, so it isn't lost. Kind 0, the value before SetPropType, credits nothing.
        if (auto* scene = dynamic_cast<SceneBase*>(pf::Director::getInstance().getRunningScene()))
            scene->GoldSplash(amount, nullptr, pf::Vec2(FLT_MAX, FLT_MAX), nullptr);
        else
            DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, amount);
    } else if (kind != 0) {
        DataManager::GetInstance()->UpdatePropCt(kind, amount);
    }
}

void RewardDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnSkip") {
        // If a video has already paid 20 for 10 pieces, a plain claim of 10 gives -10 here:
        // nothing is paid, and the max below keeps the record at 20.
        const int amount = m_nPieces * m_nMultiplier - *m_pCredited;
        Credit(m_eKind, amount);
        *m_pCredited += std::max(0, amount);
        BtnClickCB(kCodeClaimed);
        UIManager::GetInstance()->HideUI(UI_REWARD, false);
    } else if (name == "BtnClaim2") {
        // The answer may come after the dialog was claimed and is gone: the watched
        // video still makes the reward double, once.
        std::weak_ptr<RewardDlg> weak = std::static_pointer_cast<RewardDlg>(getSharedPtr());
        // Kind, target and the credit record are captured by value, so the payout needs no living
        // dialog. After a plain claim of 10 pieces the late answer finds 20 - 10 and pays the
        // other 10.
        EventManager::_obj().EventTrigger(EVENT_VIDEO, [weak, kind = m_eKind, doubled = 2 * m_nPieces,
                                                        credited = m_pCredited](eEventType, bool ok) {
            if (!ok) return;
            KeshAdSDK::setAdjustEvent(host_config::RewardDoubleClaimToken());
            const int owed = doubled - *credited;
            Credit(kind, owed);
            *credited += std::max(0, owed);
            // Reporting and hiding are only for a dialog that still exists; the locked pointer
            // also keeps it alive through both calls.
            auto self = weak.lock();
            if (!self) return;
            self->BtnClickCB(kCodeDoubled);
            UIManager::GetInstance()->HideUI(UI_REWARD, false);
        });
    }
}
