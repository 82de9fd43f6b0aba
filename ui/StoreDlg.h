#pragma once
// The shop: a gold page (free gold for a rewarded video, a few times a day, and
// six gold packs bought through the host) and a ball page (the ball skins, each
// free, unlocked by a video or bought with gold). Opened as UI_STORE.
#include <memory>
#include <utility>
#include <vector>

#include "ui/PopDlgBase.h"

namespace pf {
class BitmapText;
}  // namespace pf

/// The page shown.
enum eShopTab { SHOP_TAB_GOLD = 0, SHOP_TAB_BALL = 1 };

/// How a ball skin is obtained.
enum eShopBallPrice { BALL_PRICE_FREE = 0, BALL_PRICE_VIDEO = 1, BALL_PRICE_GOLD = 2 };

class StoreDlg : public PopDlgBase {
public:
    static std::shared_ptr<StoreDlg> create() { return pf::make<StoreDlg>(); }
    static std::shared_ptr<StoreDlg> createLayer() { return create(); }
    ~StoreDlg() override;

    /// Loads "res/csb/store2.csb", binds the buttons, builds the ball catalogue
    /// and shows the gold page; false only when the base fails.
    bool init() override;
    void UpdateLanguage() override;
    void BtnClick(pf::Widget* button) override;
    /// Turns a touch into a click only when the button moved at most 5 units
    /// (the list was not scrolled).
    void touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type) override;

    /// Shows one page and hides the other.
    void SwitchTab(eShopTab tab);
    /// Shows the player's gold.
    void UpdateGold();
    /// Refreshes the gold page rows and lays them out from the top.
    void UpdateListBtn();
    /// Refreshes every ball item.
    void UpdateBall();

    eShopTab GetTab() const { return m_eTab; }
    /// Skin n (1-based) is entry n - 1: its kind and gold price.
    const std::vector<std::pair<eShopBallPrice, int>>& GetCatalogue() const { return m_vecBall; }

private:
    // Credits gold with the running scene's coin splash from the row's title,
    // or straight to the store when there is no scene to show it.
    void CreditGold(int amount, pf::Node* row);
    // The same splash for gold the event manager credited already (a purchase).
    void ShowCredited(int amount, pf::Node* row);
    void FlyGold(int amount, pf::Node* row, bool credit);

    std::vector<std::pair<eShopBallPrice, int>> m_vecBall;
    eShopTab m_eTab = SHOP_TAB_GOLD;
    pf::BitmapText* m_pGoldText = nullptr;  // owned by the layout's tree
    float m_fPressTolerance = 5.f;          // design units
    float m_fPressY = 0.f;                  // world y of the pressed button at touch-down
};
