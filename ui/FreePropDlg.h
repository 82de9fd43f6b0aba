#pragma once
// A free reward for a rewarded video: a start prop, some gold or a ball skin
// the player does not own. The close button appears only after 2 seconds,
// so the offer is seen before it can be dismissed.
#include <memory>
#include <utility>

#include "ui/PopDlgBase.h"

class FreePropDlg : public PopDlgBase {
public:
    static std::shared_ptr<FreePropDlg> create() { return pf::make<FreePropDlg>(); }
    static std::shared_ptr<FreePropDlg> createLayer() { return create(); }
    ~FreePropDlg() override;

    /// Loads "res/csb/free_prop.csb", shows "BtnClose" after 2 s and darkens
    /// the shade to opacity 220.
    bool init() override;
    /// The title and the claim caption.
    void UpdateLanguage() override;
    /// "BtnClose" reports 74; "BtnClaim" asks for a video and, once watched,
    /// credits the reward and reports 75.
    void BtnClick(pf::Widget* button) override;

    /// Offers prop.second pieces of the prop prop.first (an eItemType), or gold
    /// for ITEM_GOLD.
    void SetPropType(std::pair<int, int> prop);
    /// Offers a random ball skin not owned yet (skin 1 when every skin is owned).
    void SetBallSkin();
    /// Offers gold coins.
    void SetFreeGold(int gold);

    /// The reward kind: an eItemType, -1 for a skin, 0 until configured.
    int GetKind() const { return m_nKind; }
    /// Pieces of the prop, gold, or 1 for a skin; 0 until configured.
    int GetPieces() const { return m_nPieces; }
    /// The offered skin number, -1 unless SetBallSkin ran.
    int GetSkin() const { return m_nSkin; }

    /// Credits a reward once (the watched-video path): kind as m_nKind, pieces, skin.
    static void CreditReward(int kind, int pieces, int skin);

private:
    void SetRewardText(int pieces);

    int m_nKind = 0;
    int m_nPieces = 0;
    int m_nSkin = -1;
};
