#pragma once
// The popup over the game scene when a level is cleared: the level number, the
// earned stars dropping in one by one, and next / replay / level map. Opening
// it records the win in the progression and reports it to the host; right
// after its entrance it may open the rate prompt or a free ball-skin offer.
#include <memory>
#include <string>

#include "ui/PopDlgBase.h"

class WinDlg : public PopDlgBase {
public:
    static std::shared_ptr<WinDlg> create() { return pf::make<WinDlg>(); }
    static std::shared_ptr<WinDlg> createLayer() { return create(); }
    ~WinDlg() override;

    /// Reports the win to the host, sends the first-win analytics of levels 1 to
    /// 10 and decides the follow-up dialog.
    bool init() override;
    /// Loads the layout and starts the presentation: sound, buttons, stars (lit
    /// from 0.3 s, 0.2 s apart), the follow-up dialog 0.3 s in, the unlock.
    bool AddCsb(const std::string& path) override;
    /// The title: "Level N".
    void UpdateLanguage() override;
    /// "BtnNext" reports 0, "BtnReplay" 1, "BtnHome" 2.
    void BtnClick(pf::Widget* button) override;
    /// Back: the next level.
    std::string BackButton() const override { return "BtnNext"; }

    /// Whether the rate dialog opens after the entrance.
    bool WillRate() const { return m_bRate; }
    /// Whether the free ball-skin offer opens after the entrance.
    bool WillOfferSkin() const { return m_bFreeSkin; }

private:
    void ShowStars(int stars);
    void ShowFollowUp();

    bool m_bRate = false;
    bool m_bFreeSkin = false;
};
