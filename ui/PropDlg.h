#pragma once
// The dialog in front of every level from 6 on: a preview of the level, up to
// three start props switched on from the stock (infinite life, wide paddle,
// fire ball), and start or back to the level map. A prop with empty stock is
// bought on the spot through the buy prop dialog.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ItemType.h"
#include "platform/core/Geometry.h"
#include "ui/PopDlgBase.h"

/// Where the game scene lays out the level preview, in node's coordinates.
struct tagPreviewLayout {
    pf::Node* pNode = nullptr;
    pf::Vec2 v2Pos;
    pf::Size szSize;
};

class PropDlg : public PopDlgBase {
public:
    static std::shared_ptr<PropDlg> create() { return pf::make<PropDlg>(); }
    static std::shared_ptr<PropDlg> createLayer() { return create(); }
    ~PropDlg() override;

    /// Loads the layout, binds the buttons, fills the slots; the shade is darker (230).
    bool init() override;
    /// Refreshes the three slots; first also sets the pictures and clears the highlights.
    void UpdateProp(bool first);
    /// The title "Level N" and the hint.
    void UpdateLanguage() override;
    /// A copy of the props and whether each is chosen, in slot order.
    std::vector<std::pair<eItemType, bool>> GetProps() const { return m_vProps; }
    /// The preview area in "bg": the centre and size of the layout's "bg/Preview" box
    /// (design units), or 530 x 530 in the middle of bg without one.
    tagPreviewLayout GetPreviewLayout() const;
    /// "BtnClose" reports 70; "BtnContinue" takes the chosen props from stock and
    /// reports 71; a slot toggles its prop or offers to buy it.
    void BtnClick(pf::Widget* button) override;

private:
    void ClickSlot(int slot);

    std::vector<std::pair<eItemType, bool>> m_vProps;
};
