#pragma once
// One reward, gold or prop pieces, credited when the player claims it; it may
// also offer to double the reward for a rewarded video. Opened by the daily
// reward and by the turntable, then configured by the opener.
#include <memory>
#include <string>
#include <utility>

#include "data/ItemType.h"
#include "ui/PopDlgBase.h"

class RewardDlg : public PopDlgBase {
public:
    static std::shared_ptr<RewardDlg> create() { return pf::make<RewardDlg>(); }
    static std::shared_ptr<RewardDlg> createLayer() { return create(); }
    ~RewardDlg() override;

    /// Loads "res/csb/reward.csb", pops the buttons in and turns the shine.
    bool init() override;
    /// "claim_double" on "BtnClaim2", "claim" on "BtnSkip" (it takes the single reward).
    void UpdateLanguage() override;
    /// "BtnSkip" credits pieces x multiplier and reports 92; "BtnClaim2" asks for
    /// a video and, once watched, brings the credit up to 2 x pieces and reports 93
    /// (also when the reward was claimed meanwhile). Both hide the dialog.
    void BtnClick(pf::Widget* button) override;
    /// Back: claim the reward as shown.
    std::string BackButton() const override { return "BtnSkip"; }

    /// The reward: prop.first (an eItemType) and prop.second pieces; the shown
    /// and claimed amount is pieces x multiplier.
    void SetPropType(std::pair<int, int> prop, int multiplier);
    /// Shows or hides the double-by-video button.
    void SetShowDouble(bool show);
    /// Records a daily-reward claim: today's date and the claim count.
    void ClaimNotice(int unused);
    /// What ClaimNotice records, also for a claim whose dialog never opened.
    static void RecordDailyClaim();

    eItemType GetKind() const { return m_eKind; }
    int GetPieces() const { return m_nPieces; }
    int GetMultiplier() const { return m_nMultiplier; }

    /// The analytics token of the n-th daily claim (0..6); null beyond the cycle.
    static const char* ClaimDayToken(int n);

private:
    /// Adds amount of kind: gold flies to the running scene's counter, props go to the stock.
    static void Credit(eItemType kind, int amount);

    eItemType m_eKind = static_cast<eItemType>(0);
    int m_nPieces = 0;
    int m_nMultiplier = 1;
    // What this reward has credited so far; shared with a double video's answer,
    // which may come after the dialog was claimed and closed.
    std::shared_ptr<int> m_pCredited = std::make_shared<int>(0);
};
