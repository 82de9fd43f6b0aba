#pragma once
// The level map of the current mode: rows of five levels snaking upward, dressed
// from a small pool of buttons so the node count follows the view, not the levels.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "app/SceneBase.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Widget.h"

enum eBtnLevelType : int32_t {
    BTN_LEVEL_PASSED = 0,   // below the highest playable level
    BTN_LEVEL_CURRENT = 1,  // the highest playable level
    BTN_LEVEL_LOCKED = 2,   // above it
};

class SelectLevel : public SceneBase {
public:
    static std::shared_ptr<SelectLevel> create();
    static std::shared_ptr<SelectLevel> createScene() { return create(); }

    bool init() override;

    /// Builds the list, the pool and the positions, and scrolls to the current level.
    void CreateLevels();
    /// Moves and dresses pool buttons for the visible part of the list.
    void ScrollListEvent();
    /// Dresses one pool button (a loaded "res/csb/level_btn.csb") for a level.
    void SetBtnType(pf::Node* node, eBtnLevelType type, int level);

    /// Press handling: a release within the touch tolerance of the press is a click.
    void touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type);
    void BtnClick(pf::Widget* button);

    void onKeyReleased(pf::KeyCode key, pf::Event* event) override;
    void UpdateLanguage() override;

    // Read-outs for tests.
    pf::ScrollView* GetScrollView() const { return m_pScroll; }
    const std::vector<pf::Node*>& GetPool() const { return m_vPool; }
    /// The centre of level i at index i - 1, in the list's coordinates.
    const std::vector<pf::Vec2>& GetLevelPositions() const { return m_vPos; }
    int GetLevelCount() const { return m_nLevels; }
    int GetPlayableLevel() const { return m_nUnlock; }
    float GetMargin() const { return m_fMargin; }
    /// The pool button carrying level, or null when none does.
    pf::Node* GetLevelButton(int level) const;

    static constexpr float kTouchTolerance = 5.f;  // design units a press may move and still click
    static constexpr float kGap = 10.f;            // between buttons, both ways
    static constexpr int kColumns = 5;

private:
    void BindTouch(pf::Widget* widget);
    /// Height in the list of the visible area's lower edge.
    float VisibleBottom() const;

    pf::ScrollView* m_pScroll = nullptr;
    float m_fTouchY = 0.f;  // world y of the last pressed button at touch down
    int m_nLevels = 0;
    int m_nUnlock = 1;
    pf::Size m_szView;
    pf::Size m_szBtn;
    pf::Size m_szList;
    float m_fMargin = 0.f;
    int m_nRows = 0;
    std::pair<int, int> m_range{-1, -1};
    size_t m_nNextPool = 0;  // where the pool scan resumes
    std::vector<pf::Node*> m_vPool;
    std::vector<pf::Vec2> m_vPos;
    std::vector<int> m_vMissing;  // reused by ScrollListEvent so a scroll allocates nothing
};
