/*
 * Keeps a register of open dialogs, keyed by node pointer and holding weak references, while the
 * parent nodes own the dialogs themselves. ShowUI makes a dialog, attaches it, shows it and
 * registers it; the hide and close methods undo that. A dialog can die with its parent without
 * telling the manager, so lookups first pass through DropDead, which clears entries whose dialog
 * is gone. The no-video notice stays outside the register and removes itself.
 */
#include "ui/UIManager.h"

#include "app/ScreenFit.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "ui/BuyPropDlg.h"
#include "ui/DailyDlg.h"
#include "ui/FreePropDlg.h"
#include "ui/HelpDlg.h"
#include "ui/LanguageDlg.h"
#include "ui/LoseDlg.h"
#include "ui/NoviceGiftDlg.h"
#include "ui/PauseDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/PropDlg.h"
#include "ui/RateDlg.h"
#include "ui/ReliveDlg.h"
#include "ui/RewardDlg.h"
#include "ui/SetDlg.h"
#include "ui/StoreDlg.h"
#include "ui/TurntableDlg.h"
#include "ui/WinDlg.h"

namespace {

constexpr float kNoticeZ = 10.f;  // above everything else on screen

}  // namespace

// The static is built on the first call and lives until the program ends, so callers must not
// delete the pointer.
UIManager* UIManager::GetInstance() {
    static UIManager instance;
    return &instance;
}

std::shared_ptr<PopDlgBase> UIManager::CreateDialog(eUIType type) {
    // A factory set through SetFactory goes before the built-in class. If it returns null, ShowUI
    // gives up and registers nothing.
    auto custom = m_mapFactory.find(type);
    if (custom != m_mapFactory.end()) return custom->second();
    switch (type) {
        case UI_WIN:
            return WinDlg::createLayer();
        case UI_LOSE:
            return LoseDlg::createLayer();
        case UI_PAUSE:
            return PauseDlg::createLayer();
        case UI_RELIVE:
            return ReliveDlg::createLayer();
        case UI_BUY_PROP:
            return BuyPropDlg::createLayer();
        case UI_PROP:
            return PropDlg::createLayer();
        case UI_FREE_PROP:
            return FreePropDlg::createLayer();
        case UI_REWARD:
            return RewardDlg::createLayer();
        case UI_DAILY:
            return DailyDlg::createLayer();
        case UI_TURNTABLE:
            return TurntableDlg::createLayer();
        case UI_NOVICE_GIFT:
            return NoviceGiftDlg::createLayer();
        case UI_RATE:
            return RateDlg::createLayer();
        case UI_SET:
            return SetDlg::createLayer();
        case UI_LANGUAGE:
            return LanguageDlg::createLayer();
        case UI_HELP:
            return HelpDlg::createLayer();
        case UI_STORE:
            return StoreDlg::createLayer();
    }
    // Each eUIType value has a case above, so this is reached by a number outside the enum. A new
    // kind needs its own case, or ShowUI returns null for it.
    return nullptr;
}

void UIManager::SetFactory(eUIType type, Factory factory) {
    if (factory)
        m_mapFactory[type] = std::move(factory);
    else
        m_mapFactory.erase(type);
}

void UIManager::DropDead() {
    // A dialog that died with its parent must never be reached through its old
    // pointer, and a new dialog may be born at the same address.
    for (auto it = m_mapUI.begin(); it != m_mapUI.end();) {
        // erase returns the next entry, so the iterator advances by itself in this branch.
        if (it->second.dialog.expired())
            it = m_mapUI.erase(it);
        else
            ++it;
    }
}

// Walks the map because its key is the node, not the kind. ShowUI refuses a kind that is already
// open, so the first match is enough. The iterator stays good until its own entry is erased.
std::map<pf::Node*, UIManager::Entry>::iterator UIManager::FindType(eUIType type) {
    DropDead();
    for (auto it = m_mapUI.begin(); it != m_mapUI.end(); ++it) {
        if (it->second.type == type) return it;
    }
    return m_mapUI.end();
}

PopDlgBase* UIManager::ShowUI(pf::Node* parent, eUIType type, bool animate,
                              std::function<void(int)> callback) {
    if (!parent || FindType(type) != m_mapUI.end()) return nullptr;
    std::shared_ptr<PopDlgBase> dialog = CreateDialog(type);
    if (!dialog) return nullptr;
    // These kinds get their layout here, before ShowDlg; WinDlg, for one, does its set-up in
    // AddCsb. A dialog from a custom factory goes through the same step.
    switch (type) {
        case UI_WIN:
            dialog->AddCsb("res/csb/win.csb");
            break;
        case UI_PAUSE:
            dialog->AddCsb("res/csb/pause.csb");
            break;
        case UI_LOSE:
            dialog->AddCsb("res/csb/lose.csb");
            break;
        default:
            break;
    }
    parent->addChild(dialog, m_nBaseZOrder);
    dialog->ShowDlg(animate, std::move(callback));
    // Registered last, so a lookup made inside ShowDlg does not find this dialog yet. The entry is
    // weak: after the return the dialog lives on through its parent, and the raw pointer is good
    // for no longer than that.
    m_mapUI[dialog.get()] = Entry{type, dialog};
    return dialog.get();
}

bool UIManager::GetUI(eUIType type) {
    return FindType(type) != m_mapUI.end();
}

bool UIManager::AnyUI() {
    DropDead();
    return !m_mapUI.empty();
}

pf::Node* UIManager::GetUINode(eUIType type) {
    auto it = FindType(type);
    return it == m_mapUI.end() ? nullptr : it->first;
}

void UIManager::HideUI(pf::Node* node, bool animate) {
    DropDead();
    auto it = m_mapUI.find(node);
    if (it == m_mapUI.end()) return;
    std::shared_ptr<PopDlgBase> dialog = it->second.dialog.lock();
    // Held here, a dialog hidden at once dies only after its entry is gone.
    if (dialog && dialog->HideDlg(animate)) m_mapUI.erase(node);
}

void UIManager::HideUI(eUIType type, bool animate) {
    auto it = FindType(type);
    if (it != m_mapUI.end()) HideUI(it->first, animate);
}

void UIManager::CloseAtOnce(eUIType type) {
    auto it = FindType(type);
    if (it == m_mapUI.end()) return;
    std::shared_ptr<PopDlgBase> dialog = it->second.dialog.lock();
    // Erased first, so the kind already counts as closed while the node is being removed.
    m_mapUI.erase(it);
    if (dialog) dialog->removeFromParent();
}

void UIManager::ResetUI() {
    // Dialogs still alive stay on their parents but can no longer be found or hidden here, and
    // their kinds can be opened again. Custom factories are kept.
    m_mapUI.clear();
}

void UIManager::ShowNoVideo(pf::Node* parent) {
    if (!parent) return;
    const pf::Vec2 centre(g_szScreen.width / 2, g_szScreen.height / 2);
    std::shared_ptr<pf::Node> layout = pf::LayoutLoader::load("res/csb/no_video.csb");
    pf::Node* bg = layout ? layout->getChildByName("bg") : nullptr;
    if (!bg) return;
    // Holds the panel across removeFromParent, which could otherwise drop the last reference to
    // it. The rest of the layout is released on return.
    std::shared_ptr<pf::Node> panel = bg->getSharedPtr();
    panel->removeFromParent();
    parent->addChild(panel);
    panel->setGlobalZOrder(kNoticeZ);
    panel->setPosition(centre);
    if (auto* text = dynamic_cast<pf::Text*>(panel->getChildByName("Text"))) {
        LanguageManager::SetLocalMessage(text, "no_video");
        text->setGlobalZOrder(kNoticeZ);
    }
    // The steps add up to 1.5 s, with the removal last. Each call makes its own panel, so two
    // quick calls show two notices.
    panel->runAction(pf::Sequence::create(
        {pf::DelayTime::create(1.f),
         pf::Spawn::create(
             {pf::MoveTo::create(0.5f, pf::Vec2(centre.x, centre.y + 300.f)), pf::FadeTo::create(0.5f, 0)}),
         pf::RemoveSelf::create()}));
}
