#pragma once
// Sells a pack of one prop for gold; without enough gold it opens the store on
// top and shows the new gold when the store reports back.
#include <memory>
#include <string>
#include <utility>

#include "data/ItemType.h"
#include "ui/PopDlgBase.h"

class BuyPropDlg : public PopDlgBase {
public:
    static std::shared_ptr<BuyPropDlg> create() { return pf::make<BuyPropDlg>(); }
    static std::shared_ptr<BuyPropDlg> createLayer() { return create(); }
    ~BuyPropDlg() override;

    /// Loads the layout, binds the buttons and shows the player's gold.
    bool init() override;
    /// The offer: (prop, pieces); the price is the prop's unit price times pieces.
    void SetPropType(std::pair<int, int> offer);
    /// The title.
    void UpdateLanguage() override;
    /// "BtnClose" reports 72; "BtnBuy" pays and reports 73, or opens the store
    /// without enough gold; "BtnGold" opens the store.
    void BtnClick(pf::Widget* button) override;

    /// Gold per piece of kind (10 for kinds not sold separately).
    static int UnitPrice(int kind);
    /// The price of the current offer, in gold.
    int GetPrice() const { return m_nPrice; }
    /// The prop offered and the pieces of it.
    eItemType GetProp() const { return m_eProp; }
    int GetCount() const { return m_nCount; }

private:
    void OpenStore();
    void ShowGold();

    eItemType m_eProp = ITEM_PROP_FIRE_BALL;
    int m_nCount = 0;
    int m_nPrice = 0;
};
