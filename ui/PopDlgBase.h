#pragma once
// The base of every popup: a full-screen layer with a dark shade that swallows
// every first-finger touch beneath it, a popping entrance and exit of the
// content, a wobbling entrance for buttons, and one way to report what the
// player did: an integer result code handed to the opener's callback.
// Dialogs are created, shown and hidden only by the UIManager.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"
#include "platform/ui/Widget.h"

namespace pf {
class Event;
class LayerColor;
class Touch;
}  // namespace pf

class PopDlgBase : public pf::Node {
public:
    static std::shared_ptr<PopDlgBase> create() { return pf::make<PopDlgBase>(); }
    /// The name the UIManager calls; the same as create().
    static std::shared_ptr<PopDlgBase> createLayer() { return create(); }
    ~PopDlgBase() override;

    /// Screen-sized at (0, 0) with the shade (black, opacity 200) and the touch
    /// listener. Concrete dialogs call it first in their own init().
    bool init() override;
    /// Puts the node on stage, then sets the texts (UpdateLanguage).
    void onEnter() override;

    /// Claims the touch only for the first finger (id below 1).
    virtual bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    virtual void onTouchMoved(pf::Touch* touch, pf::Event* event);
    virtual void onTouchEnded(pf::Touch* touch, pf::Event* event);
    virtual void onTouchCancelled(pf::Touch* touch, pf::Event* event);
    /// Sets every text of the dialog through the LanguageManager; the base has none.
    virtual void UpdateLanguage() {}

    /// Loads the layout at path (under "res/csb/") as the content root, laid out at
    /// its own size (the screen's when it has none) and centred on the screen; a
    /// layout that cannot be read gives an empty content root. False when there was
    /// no usable file.
    virtual bool AddCsb(const std::string& path);

    /// Plays the staggered, wobbling entrance on the nodes: starts 0.1 s after the
    /// call and 0.3 s apart, each lasting 0.6 s.
    void BtnAnimation(std::vector<pf::Node*>& buttons);
    /// Stores callback and shows the content, popping in over 0.47 s when animate.
    /// False (nothing stored) while an animation runs.
    bool ShowDlg(bool animate, std::function<void(int)> callback);
    /// Removes the dialog at once, or after the 0.3 s exit when animate.
    /// False (the dialog stays) while an animation runs.
    bool HideDlg(bool animate);
    /// Reports code to the opener; dropped while an animation runs or without a callback.
    void BtnClickCB(int code);

    /// The listener every button of the dialog gets; acts only when the touch
    /// ended on the button, then calls BtnClick.
    virtual void touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type);
    /// Plays the button sound. Concrete dialogs call it first, then act on the
    /// button's name and report through BtnClickCB.
    virtual void BtnClick(pf::Widget* button);
    /// Binds touchEvent to the widget (and turns its touches on).
    void BindButton(pf::Widget* button);

    /// The button the Back key presses while this dialog is the top one: its
    /// close (or continue) button. Empty when Back does nothing here.
    virtual std::string BackButton() const { return "BtnClose"; }
    /// The Back key over this dialog: presses BackButton() once it is shown.
    /// The screen beneath never gets the key while the dialog is up.
    void PressBack();
    /// This dialog takes the place of another under the player's finger: each
    /// of its buttons ignores taps until it has been fully shown for 0.3 s.
    void GuardReplacement();
    /// Whether a tap on button counts now (see GuardReplacement).
    bool TakesTap(const pf::Node* button) const;

    pf::Node* GetContentRoot() const { return m_pRoot; }
    pf::LayerColor* GetDimLayer() const { return m_pDim; }
    /// True while the entrance or the exit runs.
    bool IsBusy() const { return m_bBusy; }

protected:
    /// Makes root the content root (local z-order 1), replacing an earlier one.
    void SetContentRoot(const std::shared_ptr<pf::Node>& root);

    pf::Node* m_pRoot = nullptr;       // the loaded layout, owned by the child tree
    pf::LayerColor* m_pDim = nullptr;  // the shade, the first child
    pf::Vec2 m_v2Center;               // g_szScreen / 2, where the content is shown
    bool m_bBusy = false;
    bool m_bClosing = false;  // an exit animation runs: the key goes to what lies beneath
    std::function<void(int)> m_fnCallback;

private:
    /// Seconds after ShowDlg at which each popping button has fully appeared.
    std::vector<std::pair<const pf::Node*, float>> m_vShownAt;
    float m_fEntranceEnd = 0.f;  // seconds after ShowDlg when the content stands still
    float m_fAge = 0.f;          // seconds since ShowDlg, counted only when guarded
    bool m_bGuarded = false;
};
