#pragma once
// Asks for one to five stars: four or five open the store's rating page,
// fewer open a feedback mail. Rating in either way is remembered, so the win
// dialog stops offering it; closing is not.
#include <memory>
#include <vector>

#include "ui/PopDlgBase.h"

class RateDlg : public PopDlgBase {
public:
    static std::shared_ptr<RateDlg> create() { return pf::make<RateDlg>(); }
    static std::shared_ptr<RateDlg> createLayer() { return create(); }
    ~RateDlg() override;

    /// Loads "res/csb/rate.csb", centres "BtnRate" in place of the hidden
    /// "BtnLater", binds the five stars and darkens them.
    bool init() override;
    /// The title, the two message lines and the button caption.
    void UpdateLanguage() override;
    /// A star lights itself and those before it; "BtnRate" sends the player to
    /// the rating page or the mail and hides the dialog; "BtnClose" reports 87
    /// and hides it.
    void BtnClick(pf::Widget* button) override;

    /// How many stars are lit now (0 to 5).
    int GetLitStars() const;

private:
    std::vector<pf::Widget*> m_vecStars;  // "Star/1" … "Star/5", owned by the layout's tree
};
