#pragma once
// Explains the seven props: each panel's name and one-line description in the
// current language; the pictures are part of the layout.
#include <memory>

#include "ui/PopDlgBase.h"

class HelpDlg : public PopDlgBase {
public:
    static std::shared_ptr<HelpDlg> create() { return pf::make<HelpDlg>(); }
    static std::shared_ptr<HelpDlg> createLayer() { return create(); }

    /// Loads "res/csb/help.csb" and pops the close button in.
    bool init() override;
    /// The title, then every panel's "Title" and "Mark".
    void UpdateLanguage() override;
    /// "BtnClose" reports 111.
    void BtnClick(pf::Widget* button) override;

    /// Result code of "BtnClose".
    static constexpr int kCodeClose = 111;
};
