#pragma once
// The popup over the game scene when a level is lost: home, replay, or skip
// the level by watching a rewarded video. Opening it reports the failure to
// the host's level analytics.
#include <memory>
#include <string>

#include "ui/PopDlgBase.h"

class LoseDlg : public PopDlgBase {
public:
    static std::shared_ptr<LoseDlg> create() { return pf::make<LoseDlg>(); }
    static std::shared_ptr<LoseDlg> createLayer() { return create(); }
    ~LoseDlg() override;

    /// The base initialisation only.
    bool init() override;
    /// Reports the failure, plays the lose sound, loads the layout and pops the buttons in.
    bool AddCsb(const std::string& path) override;
    /// The title and the skip caption.
    void UpdateLanguage() override;
    /// "BtnHome" reports 97, "BtnReplay" 98, "BtnSkip" 99; the opener asks for the video.
    void BtnClick(pf::Widget* button) override;
    /// Back does nothing: the dialog has no close or continue button, each leaves the round its own way.
    std::string BackButton() const override { return ""; }
};
