#pragma once
// The starter bundle offer. The dialog only reports what the player wants;
// the opener buys it through the host and credits it on the host's answer.
#include <memory>

#include "ui/PopDlgBase.h"

class NoviceGiftDlg : public PopDlgBase {
public:
    static std::shared_ptr<NoviceGiftDlg> create() { return pf::make<NoviceGiftDlg>(); }
    static std::shared_ptr<NoviceGiftDlg> createLayer() { return create(); }

    /// Loads "res/csb/gift.csb" and pops its two buttons in.
    bool init() override;
    /// The title and the extra line of the panel.
    void UpdateLanguage() override;
    /// "BtnClose" reports 79, "BtnBuy" reports 80 (the opener asks for the purchase).
    void BtnClick(pf::Widget* button) override;
};
