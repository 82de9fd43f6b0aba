#pragma once
// The settings popup of the home screen: sound and vibration switches, the
// language, help and rate dialogs, and the host's leaderboard, social page,
// sharing and contact mail.
#include <memory>

#include "ui/PopDlgBase.h"

class SetDlg : public PopDlgBase {
public:
    static std::shared_ptr<SetDlg> create() { return pf::make<SetDlg>(); }
    static std::shared_ptr<SetDlg> createLayer() { return create(); }

    /// Loads "res/csb/set.csb", binds the eleven buttons and shows the three switches.
    bool init() override;
    /// Every caption and the flag of the current language.
    void UpdateLanguage() override;
    /// "BtnClose" reports 64; the others act at once (see the .cpp).
    void BtnClick(pf::Widget* button) override;

    /// Result code of "BtnClose".
    static constexpr int kCodeClose = 64;

private:
    void SetSwitchImages(const char* name, bool on);
    /// The language dialog's codes: every one re-applies the texts here and behind.
    void OnLanguageCode(int code);
};
