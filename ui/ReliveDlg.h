#pragma once
// The last chance when the last life is lost: relive by watching a rewarded
// video, or give up. A ring empties over 5 seconds; when it is empty the
// dialog gives up by itself.
#include <memory>
#include <string>

#include "ui/PopDlgBase.h"

namespace pf {
class ProgressTimer;
}  // namespace pf

class ReliveDlg : public PopDlgBase {
public:
    static std::shared_ptr<ReliveDlg> create() { return pf::make<ReliveDlg>(); }
    static std::shared_ptr<ReliveDlg> createLayer() { return create(); }
    ~ReliveDlg() override;

    /// Reports the offer, loads "res/csb/relive.csb", pops the buttons in and
    /// starts the countdown.
    bool init() override;
    /// Runs the countdown (dt in seconds); reports 90 when it runs out.
    void update(float dt) override;
    /// The two captions.
    void UpdateLanguage() override;
    /// "BtnSkip" reports 90; "BtnRelive" stops the countdown, counts the day's
    /// relive and reports 91 (the opener asks for the video).
    void BtnClick(pf::Widget* button) override;
    /// Back: give up: the lose dialog follows.
    std::string BackButton() const override { return "BtnSkip"; }

    /// The countdown ring; null when the layout had no "Circle" sprite.
    pf::ProgressTimer* GetCountdown() const { return m_pTimer; }
    /// What is left of the countdown, in percent (below 0 once it ran out).
    float GetPercent() const { return m_fPercent; }
    bool IsRelivePressed() const { return m_bRelive; }

    /// The store key counting the relive presses of the day date
    /// (year * 10000 + month * 100 + day).
    static std::string ReliveCountKey(int date);

private:
    bool m_bRelive = false;
    pf::ProgressTimer* m_pTimer = nullptr;  // owned by the layout's tree
    // Kept apart from the ring, so the dialog still gives up without one.
    float m_fPercent = 100.f;
    float m_fSpeed = 20.f;  // percent per second: 100 % to 0 % in 5 s
};
