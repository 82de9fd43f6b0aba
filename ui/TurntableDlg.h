#pragma once
// The lucky wheel: eight segments of 45 degrees, one free spin per opening and
// further spins after a rewarded video once 30 minutes have passed since the
// last spin. The segment that stops under the pointer is the reward.
#include <memory>
#include <vector>

#include "ui/PopDlgBase.h"

namespace pf {
class Text;
}  // namespace pf

/// One segment of the wheel.
struct tagTurntableItem {
    int type = 0;  ///< eItemType
    int count = 0;
    float weight = 0.f;  ///< carried with the segment; the stop rule alone picks the reward
};

class TurntableDlg : public PopDlgBase {
public:
    static std::shared_ptr<TurntableDlg> create() { return pf::make<TurntableDlg>(); }
    static std::shared_ptr<TurntableDlg> createLayer() { return create(); }
    ~TurntableDlg() override;

    /// Loads "res/csb/turntable.csb", pops the buttons in, resets and schedules the update.
    bool init() override;
    /// Rebuilds the segments, draws the next start speed and sets "BtnAgain" and "BtnClose".
    void ResetData();
    /// Countdown of "BtnAgain", and the spin: turning, slowing, the stop on a border (dt in seconds).
    void update(float dt) override;
    /// The title and the caption of "BtnAgain".
    void UpdateLanguage() override;
    /// "BtnFree" spins, "BtnAgain" spins after a video, "BtnClose" reports 94.
    void BtnClick(pf::Widget* button) override;

    pf::Node* GetWheel() const { return m_pWheel; }
    bool IsSpinning() const { return m_bSpinning; }
    /// Degrees per second.
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float degreesPerSecond) { m_fSpeed = degreesPerSecond; }
    /// Index of the segment won; ResetData clears it, so it is 0 again once a spin ended.
    int GetResult() const { return m_nResult; }
    const std::vector<tagTurntableItem>& GetItems() const { return m_vecItems; }

private:
    void StartSpin();
    void StopSpin();
    /// The video spin's countdown on its button, fitted to the caption's box.
    void ShowCountdown(pf::Text* text, float seconds);

    pf::Node* m_pWheel = nullptr;  // owned by the layout's tree
    bool m_bSpinning = false;
    float m_fSpeed = 0.f;
    int m_nResult = 0;
    float m_fAngle = 45.f;
    std::vector<tagTurntableItem> m_vecItems;
    float m_fCooldown = 1800.f;  // seconds between two spins with "BtnAgain"
};
