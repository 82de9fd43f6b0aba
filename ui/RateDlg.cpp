/*
 * Asks for a star rating and sends the player to the rating page or to a mail, depending on how
 * many stars are lit. The count is not stored: a click on a star sets the "Active" marks, and
 * GetLitStars counts the visible ones when "BtnRate" is pressed. This dialog hides itself through
 * the UIManager, and reports a code to its opener only when it is closed without rating.
 */
#include "ui/RateDlg.h"

#include <algorithm>
#include <string>

#include "data/DataManager.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UIType.h"

namespace {

constexpr int kCodeClose = 87;
constexpr int kStoreStars = 4;  // from here on the player is sent to the rating page
constexpr char kLayout[] = "res/csb/rate.csb";

void SetActive(pf::Widget* star, bool lit) {
    if (pf::Node* active = star->getChildByName("Active")) active->setVisible(lit);
}

}  // namespace

RateDlg::~RateDlg() = default;

bool RateDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);

    // The later button is never shown, but its position is still needed: with it at x = 220 and
    // the rate button at 500, the rate button moves to 360.
    pf::Node* later = m_pRoot->getChildByName("BtnLater");
    if (later) later->setVisible(false);
    std::vector<pf::Node*> buttons;
    if (auto* rate = m_pRoot->getChildByName<pf::Widget>("BtnRate")) {
        BindButton(rate);
        // Centred where the two buttons stood; our layouts have their origin
        // at the corner, so the middle is between the two, not x = 0.
        if (later) rate->setPositionX((rate->getPosition().x + later->getPosition().x) / 2.f);
        buttons.push_back(rate);
    }
    if (auto* close = m_pRoot->getChildByName<pf::Widget>("BtnClose")) {
        BindButton(close);
        buttons.push_back(close);
    }
    BtnAnimation(buttons);

    m_vecStars.clear();
    for (int i = 1; i <= 5; ++i) {
        auto* star = dynamic_cast<pf::Widget*>(m_pRoot->getChildByPath("Star/" + std::to_string(i)));
        // A star missing from the layout is skipped and the rest close up, so an index in
        // m_vecStars can differ from the star's name.
        if (!star) continue;
        BindButton(star);
        m_vecStars.push_back(star);
    }
    for (pf::Widget* star : m_vecStars) SetActive(star, false);
    return true;
}

void RateDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    auto text = [this](const char* path) { return dynamic_cast<pf::Text*>(m_pRoot->getChildByPath(path)); };
    LanguageManager::SetLocalText(text("bg/Text"), "rate");
    LanguageManager::SetLocalMessage(text("Mark"), "rate_mark");
    LanguageManager::SetLocalText(text("Mark2"), "rate_mark_click");
    LanguageManager::SetLocalText(text("BtnRate/Text"), "rate");
    LanguageManager::SetLocalText(text("BtnLater/Text"), "later");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

int RateDlg::GetLitStars() const {
    return static_cast<int>(std::count_if(m_vecStars.begin(), m_vecStars.end(), [](pf::Widget* star) {
        pf::Node* active = star->getChildByName("Active");
        return active && active->isVisible();
    }));
}

void RateDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    // Stars are recognised by pointer, before the names are looked at, as their names are plain
    // numbers.
    auto star = std::find(m_vecStars.begin(), m_vecStars.end(), button);
    if (star != m_vecStars.end()) {
        const auto k = star - m_vecStars.begin();
        // Lights the tapped star and those before it and clears the rest, so a lower rating can be
        // picked afterwards: the third star gives k = 2 and lights indices 0 to 2.
        for (size_t i = 0; i < m_vecStars.size(); ++i) SetActive(m_vecStars[i], static_cast<long>(i) <= k);
        if (pf::Node* rate = m_pRoot->getChildByName("BtnRate")) rate->setVisible(true);
        if (pf::Node* hint = m_pRoot->getChildByName("Mark2")) hint->setVisible(false);
        return;
    }
    const std::string& name = button->getName();
    if (name == "BtnRate") {
        // Four or five lit stars open the rating page; three or fewer, including none, start a
        // mail.
        if (GetLitStars() >= kStoreStars)
            KeshAdSDK::on_Rate();
        else
            KeshAdSDK::sendMail();
        // Set for both outcomes, whereas "BtnClose" leaves the rate state untouched.
        DataManager::GetInstance()->SetRateState();
        UIManager::GetInstance()->HideUI(UI_RATE, true);
    } else if (name == "BtnClose") {
        // Reported before hiding, while the dialog still holds its callback and no exit animation
        // makes BtnClickCB drop the code.
        BtnClickCB(kCodeClose);
        UIManager::GetInstance()->HideUI(UI_RATE, true);
    }
}
