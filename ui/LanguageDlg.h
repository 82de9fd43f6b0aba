#pragma once
// The language picker opened from the settings: a pick switches and stores the
// language at once, and the dialog stays open until its close button.
#include <map>
#include <memory>
#include <string>

#include "i18n/LanguageManager.h"
#include "ui/PopDlgBase.h"

class LanguageDlg : public PopDlgBase {
public:
    static std::shared_ptr<LanguageDlg> create() { return pf::make<LanguageDlg>(); }
    static std::shared_ptr<LanguageDlg> createLayer() { return create(); }
    ~LanguageDlg() override;

    /// Loads "res/csb/language.csb", binds the buttons and marks the current language.
    bool init() override;
    /// Shows the "active" mark on the current language only, then the texts.
    void UpdateActiveLanguage();
    /// The title.
    void UpdateLanguage() override;
    /// "btn_close" reports 100; a language button switches and reports 101..110.
    void BtnClick(pf::Widget* button) override;
    /// Back: its close button.
    std::string BackButton() const override { return "btn_close"; }

    /// Result code of "btn_close".
    static constexpr int kCodeClose = 100;

private:
    std::map<eLanguageTypeEx, pf::Widget*> m_mapBtn;  // owned by the layout
};
