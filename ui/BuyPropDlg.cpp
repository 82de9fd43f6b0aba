/*
 * Runs the purchase of one prop pack. SetPropType fixes the prop, the count and the total price,
 * and the buy button later charges that stored price, so the amount shown and the amount paid come
 * from one value. The gold balance is not kept here: it is read from DataManager when needed, so
 * after a purchase or a visit to the store ShowGold only has to redraw the label.
 */
#include "ui/BuyPropDlg.h"

#include <vector>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "data/DataManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeClose = 72;
constexpr int kCodeBought = 73;
constexpr char kLayout[] = "res/csb/buy_prop.csb";

}  // namespace

BuyPropDlg::~BuyPropDlg() = default;

int BuyPropDlg::UnitPrice(int kind) {
    switch (kind) {
        case ITEM_PROP_SPLIT:
        case ITEM_PROP_INFINITE_LIFE:
            return 30;
        case ITEM_PROP_FIRE_BALL:
            return 20;
        default:
            return 10;
    }
}

bool BuyPropDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);
    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnGold", "BtnBuy", "BtnClose"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);
    ShowGold();
    return true;
}

void BuyPropDlg::ShowGold() {
    if (!m_pRoot) return;
    if (auto* text = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("BtnGold/Text")))
        text->setString(to_stringEx(DataManager::GetInstance()->GetPropCt(ITEM_GOLD)));
}

void BuyPropDlg::SetPropType(std::pair<int, int> offer) {
    m_eProp = static_cast<eItemType>(offer.first);
    m_nCount = offer.second;
    // Three fire balls cost 20 * 3 = 60 gold. The offer is stored before the layout check below,
    // so GetPrice and the buy button agree with it even when there is no layout to fill.
    m_nPrice = UnitPrice(offer.first) * m_nCount;
    if (!m_pRoot) return;
    if (auto* obj = dynamic_cast<pf::Sprite*>(m_pRoot->getChildByPath("Prop/Obj")))
        obj->setSpriteFrame(DataManager::GetInstance()->GetSpriteFromProp(m_eProp));
    if (auto* reward = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("Prop/Reward")))
        reward->setString(LanguageManager::CountCaption(m_nCount));
    if (auto* num = dynamic_cast<pf::BitmapText*>(m_pRoot->getChildByPath("BtnBuy/Num")))
        num->setString(to_stringEx(m_nPrice));
}

void BuyPropDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "prop");
}

void BuyPropDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnClose") {
        BtnClickCB(kCodeClose);
    } else if (name == "BtnGold") {
        OpenStore();
    } else if (name == "BtnBuy") {
        DataManager& dm = *DataManager::GetInstance();
        // Gold equal to the price is enough: with 60 gold a pack of 60 goes through and leaves 0.
        // With less, the click ends in the store and reports no code.
        if (dm.GetPropCt(ITEM_GOLD) < m_nPrice) {
            OpenStore();
            return;
        }
        // A prop without a token is still sold, just with no event sent.
        if (const char* token = host_config::PropPurchaseToken(m_eProp)) KeshAdSDK::setAdjustEvent(token);
        dm.UpdatePropCt(ITEM_GOLD, -m_nPrice);
        ShowGold();
        dm.UpdatePropCt(m_eProp, m_nCount);
        // Sent last, so the gold and the prop stock are both settled by the time the code is
        // handled.
        BtnClickCB(kCodeBought);
    }
}

void BuyPropDlg::OpenStore() {
    pf::Node* parent = getParent();
    // Weak references, because the store may report after the dialog or its parent is gone; shared
    // ones would keep both alive as long as the callback exists.
    std::weak_ptr<pf::Node> self = weak_from_this();
    std::weak_ptr<pf::Node> owner = parent ? parent->weak_from_this() : std::weak_ptr<pf::Node>();
    UIManager::GetInstance()->ShowUI(parent, UI_STORE, false, [self, owner](int code) {
        // The scene hides the store and refreshes its own gold first.
        if (auto scene = std::dynamic_pointer_cast<SceneBase>(owner.lock())) scene->CallBackPopUI(code);
        if (auto dlg = std::static_pointer_cast<BuyPropDlg>(self.lock())) dlg->ShowGold();
    });
}
