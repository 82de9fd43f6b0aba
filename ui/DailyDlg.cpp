/*
 * Shows the seven-day reward cycle and turns button presses into result codes. Two values from
 * DataManager drive it: the claim count picks the reward and the day marks, and the date of the
 * last claim decides whether the buttons respond. Nothing here changes either value, so the dialog
 * shows the state as it was when InitReward last ran. init loads the layout before InitReward,
 * which needs its nodes.
 */
#include "ui/DailyDlg.h"

#include <vector>

#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kCodeClose = 76;
constexpr int kCodeClaim = 77;
constexpr int kCodeClaimDouble = 78;
constexpr int kDays = 7;
constexpr char kLayout[] = "res/csb/day_reward.csb";

}  // namespace

// The claim count is the index of the next reward: 0 gives one ITEM_PROP_ADD3, 6 gives 200 gold. A
// count outside 0 to 6 gives the empty reward {0, 0} instead of reading past the table.
std::pair<int, int> DailyDlg::GetPropType() {
    static const std::pair<int, int> kCycle[kDays] = {
        {ITEM_PROP_ADD3, 1},  {ITEM_GOLD, 50},  {ITEM_PROP_FIRE_BALL, 2}, {ITEM_GOLD, 100},
        {ITEM_PROP_SPLIT, 2}, {ITEM_GOLD, 150}, {ITEM_GOLD, 200},
    };
    const int k = DataManager::GetInstance()->GetClaimDayRewardCt();
    if (k < 0 || k >= kDays) return {0, 0};
    return kCycle[k];
}

std::string DailyDlg::FormatDay(const std::string& format, int day) {
    return LanguageManager::FormatNumber(format, day);
}

bool DailyDlg::init() {
    if (!PopDlgBase::init()) return false;
    KeshAdSDK::setAdjustEvent(host_config::DailyOpenToken());
    PopDlgBase::AddCsb(kLayout);
    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnClaim", "BtnClaim2", "BtnClose"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        // A button absent from the layout is left out, so the animation list holds no null.
        if (button) buttons.push_back(button);
    }
    BtnAnimation(buttons);
    InitReward();
    return true;
}

void DailyDlg::InitReward() {
    if (!m_pRoot) return;
    DataManager* data = DataManager::GetInstance();
    auto* claim = m_pRoot->getChildByName<pf::Widget>("BtnClaim");
    auto* claim2 = m_pRoot->getChildByName<pf::Widget>("BtnClaim2");
    // After a claim both buttons stay visible but ignore touches until the date differs from the
    // stored one.
    const bool claimedToday = DataManager::GetTodayDate() == data->GetLastDayRewardDate();
    if (claim) claim->setTouchEnabled(!claimedToday);
    if (claim2) claim2->setTouchEnabled(!claimedToday);
    if (!claimedToday) {
        // The offer event is sent only when a video is ready and today is unclaimed, so it counts
        // offers the player could take. Without a video the single claim button moves to the
        // midpoint of the two: from x 200 and 440 to 320.
        if (EventManager::_obj().IsVideoReady()) {
            KeshAdSDK::setAdjustEvent(host_config::DailyDoubleOfferToken());
        } else if (claim2) {
            claim2->setVisible(false);
            if (claim) {
                const pf::Vec2 at = claim->getPosition();
                claim->setPosition(pf::Vec2((at.x + claim2->getPosition().x) / 2.f, at.y));
            }
        }
    }
    // With k = 2 and no claim today, days 1 and 2 are marked active and day 3 is today. Claiming
    // makes k = 3, and today stays on day 3, now active as well.
    const int k = data->GetClaimDayRewardCt();
    // Today's reward is the next one to claim, or the one claimed today (the seventh
    // claim wraps the count to 0).
    const int today = claimedToday ? (k == 0 ? kDays : k) : k + 1;
    for (int i = 1; i <= kDays; ++i) {
        const std::string day = "Day" + std::to_string(i);
        if (pf::Node* active = m_pRoot->getChildByPath(day + "/BgActive")) active->setVisible(k >= i);
        if (pf::Node* mark = m_pRoot->getChildByPath(day + "/BgToday")) mark->setVisible(i == today);
    }
}

void DailyDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    auto text = [this](const std::string& path) {
        return dynamic_cast<pf::Text*>(m_pRoot->getChildByPath(path));
    };
    LanguageManager::SetLocalText(text("bg/Text"), "daily");
    LanguageManager::SetLocalText(text("BtnClaim/Text"), "claim");
    LanguageManager::SetLocalText(text("BtnClaim2/Text"), "claim_double");
    // One format serves the seven captions; it is fetched once and filled with each day number
    // from 1 to 7.
    const std::string format = LanguageManager::GetStringByKey("day_n");
    for (int i = 1; i <= kDays; ++i) {
        LanguageManager::SetLocalText(text("Day" + std::to_string(i) + "/TextDay"), "day_n",
                                      FormatDay(format, i));
    }
    // Runs after the captions are set, so that it works on the text of the new language.
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void DailyDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnClaim2") {
        // Goes out before the code is reported, so it counts the request and not the outcome of
        // the video.
        KeshAdSDK::setAdjustEvent(host_config::DailyDoubleRequestToken());
        BtnClickCB(kCodeClaimDouble);
    } else if (name == "BtnClaim") {
        BtnClickCB(kCodeClaim);
    } else if (name == "BtnClose") {
        BtnClickCB(kCodeClose);
    }
}
