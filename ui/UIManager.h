#pragma once
// The single place where popups are created, shown, looked up and hidden: at
// most one dialog of each kind is open, every dialog sits at the same z-order
// over the node it was opened on, and scenes ask for open dialogs by kind.
// It also shows the short no-video notice, which is not a dialog.
#include <functional>
#include <map>
#include <memory>

#include "ui/UIType.h"

namespace pf {
class Node;
}  // namespace pf
class PopDlgBase;

class UIManager {
public:
    /// Makes a fresh dialog of one kind; null when it cannot.
    using Factory = std::function<std::shared_ptr<PopDlgBase>()>;

    /// The one instance, created on first use.
    static UIManager* GetInstance();

    /// Opens a dialog of type over parent (local z-order 100) and shows it, animated
    /// or not; callback gets its result codes. Null, with nothing changed and the
    /// callback unused, when that kind is open, the kind has no dialog class or the
    /// dialog could not be made.
    PopDlgBase* ShowUI(pf::Node* parent, eUIType type, bool animate, std::function<void(int)> callback);
    /// Whether a dialog of that kind is registered.
    bool GetUI(eUIType type);
    /// Whether any dialog is open.
    bool AnyUI();
    /// The registered dialog of that kind, or null.
    pf::Node* GetUINode(eUIType type);
    /// Hides a registered dialog; while it is still animating it stays open and registered.
    void HideUI(pf::Node* node, bool animate);
    /// Hides the registered dialog of that kind, if any.
    void HideUI(eUIType type, bool animate);
    /// Removes the registered dialog of that kind at once, even while it still
    /// pops in: what it asked about is settled (a paused round that was won).
    void CloseAtOnce(eUIType type);
    /// Forgets every registration without touching any dialog (a new scene starts).
    void ResetUI();
    /// Shows the no-video notice on parent: it waits 1 s, then rises 300 units
    /// and fades out in 0.5 s, and is gone.
    void ShowNoVideo(pf::Node* parent);

    /// Replaces how dialogs of type are made (tests use stand-in dialogs);
    /// an empty factory restores the built-in one.
    void SetFactory(eUIType type, Factory factory);

    /// Every dialog is added to its parent at this local z-order.
    static constexpr int kBaseZOrder = 100;

private:
    struct Entry {
        eUIType type;
        std::weak_ptr<PopDlgBase> dialog;
    };
    UIManager() = default;
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    std::shared_ptr<PopDlgBase> CreateDialog(eUIType type);
    /// Drops the entries of dialogs that no longer exist.
    void DropDead();
    std::map<pf::Node*, Entry>::iterator FindType(eUIType type);

    int m_nBaseZOrder = kBaseZOrder;
    std::map<pf::Node*, Entry> m_mapUI;  // ordered by pointer value
    std::map<eUIType, Factory> m_mapFactory;
};
