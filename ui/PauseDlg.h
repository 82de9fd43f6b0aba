#pragma once
// The popup over a paused level: continue, replay the level or leave to the
// home screen. Leaving either way reports the level as abandoned.
#include <memory>
#include <string>

#include "ui/PopDlgBase.h"

class PauseDlg : public PopDlgBase {
public:
    static std::shared_ptr<PauseDlg> create() { return pf::make<PauseDlg>(); }
    static std::shared_ptr<PauseDlg> createLayer() { return create(); }
    ~PauseDlg() override;

    /// The base initialisation only.
    bool init() override;
    /// Loads the layout and pops the three buttons in; plays no sound.
    bool AddCsb(const std::string& path) override;
    /// The title.
    void UpdateLanguage() override;
    /// "BtnContinue" reports 3, "BtnReplay" 4, "BtnHome" 5.
    void BtnClick(pf::Widget* button) override;
    /// Back: continue: the round goes on.
    std::string BackButton() const override { return "BtnContinue"; }
};
