/*
 * Lets the player switch on start props before a level. The state is m_vProps, pairs of prop and
 * chosen flag, where the entry at index i belongs to the layout's slot named i + 1. A click on a
 * slot goes through ClickSlot, which flips the flag or opens the buy dialog, and UpdateProp then
 * redraws the slots from the flags and the current stock. Stock is taken only on "BtnContinue",
 * before the code is reported.
 */
#include "ui/PropDlg.h"

#include <cstdlib>

#include "app/Helpers.h"
#include "data/DataManager.h"
#include "i18n/LanguageManager.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"
#include "ui/BuyPropDlg.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeClose = 70;
constexpr int kCodeContinue = 71;
constexpr int kCodeBuyClosed = 72;
constexpr int kCodeBought = 73;
constexpr int kBuyPieces = 3;
constexpr uint8_t kDimOpacity = 230;  // darker than other dialogs: the preview must stand out
constexpr char kLayout[] = "res/csb/prop.csb";
constexpr float kPreviewSide = 530.f;  // design units, the preview area of a layout without a Preview box

}  // namespace

PropDlg::~PropDlg() = default;

bool PropDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);

    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnClose", "BtnContinue"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        buttons.push_back(button);
    }
    BtnAnimation(buttons);

    // The order here fixes which slot shows which prop, and it must be filled before the slots are
    // bound and drawn, since both loops run over its size.
    m_vProps = {
        {ITEM_PROP_INFINITE_LIFE, false}, {ITEM_PROP_CONTROL_ADD, false}, {ITEM_PROP_FIRE_BALL, false}};
    for (size_t i = 1; i <= m_vProps.size(); ++i)
        BindButton(m_pRoot->getChildByName<pf::Widget>(to_stringEx(static_cast<int>(i))));
    UpdateProp(true);

    if (m_pDim) m_pDim->setColor4B(pf::Color4B(0, 0, 0, kDimOpacity));
    return true;
}

void PropDlg::UpdateProp(bool first) {
    if (!m_pRoot) return;
    DataManager& dm = *DataManager::GetInstance();
    for (size_t i = 0; i < m_vProps.size(); ++i) {
        pf::Node* slot = m_pRoot->getChildByName(to_stringEx(static_cast<int>(i + 1)));
        if (!slot) continue;
        // The pair's flag decides the highlight and the stock decides the badge, so both are read
        // anew on each call and nothing is cached in the slot.
        const auto& [prop, chosen] = m_vProps[i];
        for (const char* name : {"Active", "Active2"}) {
            if (pf::Node* lit = slot->getChildByName(name)) lit->setVisible(!first && chosen);
        }
        if (first) {
            if (auto* obj = dynamic_cast<pf::Sprite*>(slot->getChildByName("Obj")))
                obj->setSpriteFrame(dm.GetSpriteFromProp(prop));
        }
        pf::Node* dot = slot->getChildByName("Dot");
        if (!dot) continue;
        const int n = dm.GetPropCt(prop);
        pf::Node* add = dot->getChildByName("Add");
        auto* num = dynamic_cast<pf::BitmapText*>(dot->getChildByName("Num"));
        // With stock 0 the badge shows "Add" and hides the number; with stock 2 it shows "2" and
        // hides "Add".
        if (add) add->setVisible(n < 1);
        if (num) {
            if (n >= 1) num->setString(to_stringEx(n));
            num->setVisible(n >= 1);
        }
        // A chosen prop hides its whole badge, because the piece is set aside for this level but
        // not yet deducted from the count.
        dot->setVisible(!chosen);
    }
}

void PropDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(
        dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("bg/Text")), "level_n",
        LanguageManager::LevelCaption(DataManager::GetInstance()->GetCurLevel(),
                                      DataManager::GetInstance()->GetGameMode() == MODE_HARD));
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByName("Mark")), "select_prop");
}

tagPreviewLayout PropDlg::GetPreviewLayout() const {
    tagPreviewLayout layout;
    layout.pNode = m_pRoot ? m_pRoot->getChildByName("bg") : nullptr;
    layout.szSize = pf::Size(kPreviewSide, kPreviewSide);
    // Without a "bg" node the result has a null pNode, so a caller has to test it before using the
    // position.
    if (!layout.pNode) return layout;
    // The layout marks the area with a box in bg ("bg/Preview"), so the preview
    // follows the panel's picture; without one it takes the middle of the panel.
    const pf::Node* box = layout.pNode->getChildByName("Preview");
    if (box) {
        const pf::Size& s = box->getContentSize();
        const pf::Vec2& a = box->getAnchorPoint();
        // Moves from the anchor to the centre of the box: a 400 x 300 box at (100, 50) with anchor
        // (0, 0) gives (300, 200), while an anchor of (0.5, 0.5) adds nothing.
        layout.v2Pos = box->getPosition() + pf::Vec2((0.5f - a.x) * s.width, (0.5f - a.y) * s.height);
        layout.szSize = s;
    } else {
        const pf::Size& s = layout.pNode->getContentSize();
        layout.v2Pos = pf::Vec2(s.width / 2.f, s.height / 2.f);
    }
    return layout;
}

void PropDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnContinue") {
        // The marks stay set: the game scene reads them after this code.
        DataManager& dm = *DataManager::GetInstance();
        // Paying here rather than in ClickSlot means that toggling a prop, or leaving through
        // "BtnClose", costs no stock.
        for (const auto& [prop, chosen] : m_vProps) {
            if (chosen) dm.UpdatePropCt(prop, -1);
        }
        BtnClickCB(kCodeContinue);
    } else if (name == "BtnClose") {
        BtnClickCB(kCodeClose);
    } else {
        // Slot buttons are named by their number; atoi gives 0 for a name that does not start with
        // one, and ClickSlot rejects that.
        ClickSlot(std::atoi(name.c_str()));
    }
}

void PropDlg::ClickSlot(int slot) {
    if (slot < 1 || slot > static_cast<int>(m_vProps.size())) return;
    auto& [prop, chosen] = m_vProps[static_cast<size_t>(slot - 1)];
    if (chosen) {
        chosen = false;
    } else if (DataManager::GetInstance()->GetPropCt(prop) < 1) {
        // The buy dialog answers later, when this dialog may be gone, so the callback holds a weak
        // reference and the slot number instead of a reference into m_vProps.
        std::weak_ptr<pf::Node> self = weak_from_this();
        PopDlgBase* buy =
            UIManager::GetInstance()->ShowUI(getParent(), UI_BUY_PROP, true, [self, slot](int code) {
                if (auto dlg = std::static_pointer_cast<PropDlg>(self.lock()); dlg && code == kCodeBought) {
                    // A bought prop is chosen at once, so the player need not tap the slot again;
                    // closing without buying leaves the flag as it was.
                    dlg->m_vProps[static_cast<size_t>(slot - 1)].second = true;
                    dlg->UpdateProp(false);
                }
                if (code == kCodeBuyClosed || code == kCodeBought)
                    UIManager::GetInstance()->HideUI(UI_BUY_PROP, false);
            });
        // The offer is set after ShowUI because the dialog exists only from then on; the cast
        // gives null if nothing suitable was opened.
        if (auto* dlg = dynamic_cast<BuyPropDlg*>(buy)) dlg->SetPropType({prop, kBuyPieces});
    } else {
        chosen = true;
    }
    UpdateProp(false);
}
