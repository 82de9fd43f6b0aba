#pragma once
// The daily reward: seven days in a cycle, one claim per calendar day, the
// claim doubled after a rewarded video. The dialog only reports the button;
// the home screen shows the reward dialog, which credits and records the claim.
#include <memory>
#include <string>
#include <utility>

#include "data/ItemType.h"
#include "ui/PopDlgBase.h"

class DailyDlg : public PopDlgBase {
public:
    static std::shared_ptr<DailyDlg> create() { return pf::make<DailyDlg>(); }
    static std::shared_ptr<DailyDlg> createLayer() { return create(); }

    /// Reports the opening, loads "res/csb/day_reward.csb", pops the buttons in
    /// and sets them from the player data.
    bool init() override;
    /// Buttons touchable unless claimed today, "BtnClaim2" only with a video,
    /// and the claimed days of the cycle marked.
    void InitReward();
    /// The title, the two captions and the seven day captions.
    void UpdateLanguage() override;
    /// "BtnClose" reports 76, "BtnClaim" 77, "BtnClaim2" 78.
    void BtnClick(pf::Widget* button) override;

    /// The reward of the next claim (item, count), chosen by the claim count.
    static std::pair<int, int> GetPropType();
    /// The "day_n" format with its first integer conversion replaced by day.
    static std::string FormatDay(const std::string& format, int day);
};
