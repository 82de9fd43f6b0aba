/*
 * Runs the lucky wheel from button press to reward. The free button, or a video watched to the
 * end, leads to StartSpin, which just raises the spinning flag; update then turns the wheel frame
 * by frame, brakes it to a crawl and waits for a segment border. There StopSpin works out the
 * segment from the angle, stores the time of the spin, resets the dialog and opens the reward
 * dialog over the parent. ResetData draws the speed of the next spin in advance, so it has to run
 * before each StartSpin; init and StopSpin see to that.
 */
#include "ui/TurntableDlg.h"

#include <cmath>
#include <memory>
#include <string>

#include "app/SceneBase.h"
#include "data/DataManager.h"
#include "data/ItemType.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/core/Random.h"
#include "platform/ui/Text.h"
#include "ui/RewardDlg.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCodeClose = 94;
constexpr char kLayout[] = "res/csb/turntable.csb";
constexpr float kSlowSpeed = 30.f;  // degrees per second while looking for a border
// Must stay above kSlowSpeed: braking ends at 30, so with a lower limit here the border test in
// update would not run and the wheel would turn on.
constexpr float kStopSpeed = 35.f;
constexpr float kDeceleration = 300.f;  // degrees per second per second

}  // namespace

TurntableDlg::~TurntableDlg() = default;

bool TurntableDlg::init() {
    if (!PopDlgBase::init()) return false;
    PopDlgBase::AddCsb(kLayout);
    std::vector<pf::Node*> buttons;
    for (const char* name : {"BtnAgain", "BtnFree", "BtnClose"}) {
        auto* button = m_pRoot->getChildByName<pf::Widget>(name);
        BindButton(button);
        if (button) buttons.push_back(button);
    }
    BtnAnimation(buttons);
    m_pWheel = m_pRoot->getChildByPath("Circle/Reward");
    ResetData();
    scheduleUpdate();
    return true;
}

void TurntableDlg::ResetData() {
    // StopSpin indexes this list by the number of borders in the angle, modulo 8, so the order has
    // to match the picture on the wheel.
    m_vecItems = {
        {ITEM_PROP_FIRE_BALL, 1, 0.125f},
        {ITEM_PROP_SPLIT, 2, 0.125f},
        {ITEM_PROP_ADD3, 1, 0.15f},
        {ITEM_GOLD, 20, 0.125f},
        {ITEM_PROP_INFINITE_LIFE, 2, 0.125f},
        {ITEM_PROP_CONTROL_ADD, 1, 0.15f},
        {ITEM_GOLD, 100, 0.1f},
        {ITEM_GOLD, 5, 0.1f},
    };
    const int n = static_cast<int>(m_vecItems.size());
    m_bSpinning = false;
    const float h = pf::Random::rand01();
    m_fAngle = 360.f / n;
    m_nResult = 0;
    // With 8 segments this gives 920 to 1080 degrees per second. Braking at 300 down to 30 takes
    // about 3 to 3.5 s and covers roughly 1410 to 1940 degrees, a spread of more than one full
    // turn, so each segment can come up.
    m_fSpeed = 920.f + 20.f * n * h;
    if (!m_pRoot) return;

    const float elapsed =
        static_cast<float>(DataManager::GetTimestamps() - DataManager::GetInstance()->GetLastTurntableTime());
    if (auto* again = m_pRoot->getChildByName<pf::Widget>("BtnAgain")) {
        again->setVisible(true);
        // Exactly 1800 s still counts as waiting, in line with the test in update.
        const bool ready = elapsed > m_fCooldown;
        again->setTouchEnabled(ready);
        // Waiting looks waiting: grey while the countdown runs, not a green that does nothing.
        again->setBright(ready);
        auto* text = dynamic_cast<pf::Text*>(again->getChildByName("Text"));
        if (ready) {
            LanguageManager::SetLocalText(text, "again");
            LanguageManager::FitCaptionGroups(m_pRoot);
        } else {
            ShowCountdown(text, m_fCooldown - elapsed);
        }
    }
    if (pf::Node* close = m_pRoot->getChildByName("BtnClose")) close->setVisible(true);
}

// ResetData and update both come here with the seconds left. They pass the result of a
// dynamic_cast, so text may be null.
void TurntableDlg::ShowCountdown(pf::Text* text, float seconds) {
    const std::string shown = DataManager::FormatTimer(seconds);
    if (!text || text->getString() == shown) return;  // a new text once a second, not every frame
    // Fitted like the caption it stands in for: a size chosen for "Spin Again" wrapped "19:58".
    LanguageManager::SetLocalText(text, "again", shown);
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void TurntableDlg::update(float dt) {
    if (!m_pRoot) return;
    const float elapsed =
        static_cast<float>(DataManager::GetTimestamps() - DataManager::GetInstance()->GetLastTurntableTime());
    // During a spin the buttons stay hidden; the countdown shows again when the wheel stops.
    if (elapsed <= m_fCooldown && !m_bSpinning) {
        if (auto* again = m_pRoot->getChildByName<pf::Widget>("BtnAgain")) {
            again->setVisible(true);
            again->setTouchEnabled(false);
            again->setBright(false);
            ShowCountdown(dynamic_cast<pf::Text*>(again->getChildByName("Text")), m_fCooldown - elapsed);
        }
    }
    if (!m_bSpinning || !m_pWheel) return;

    // The angle is added to, not restarted, so a second spin begins where the last one stopped.
    m_pWheel->setRotation(m_pWheel->getRotation() + m_fSpeed * dt);
    if (m_fSpeed <= kStopSpeed) {
        const int a = static_cast<int>(std::fabs(m_pWheel->getRotation()));
        const int s = static_cast<int>(m_fAngle);
        const int t = a % s;
        // Accepts whole degrees 0 to 2 past a border, or 43 and 44 just before one. At 30 degrees
        // per second a frame of 1/60 s moves the wheel 0.5 degrees, so it cannot jump this 5
        // degree window; after a frame longer than 1/6 s it might, and then the next border stops
        // it.
        if (t < 3 || t >= s - 2) {
            // Moves by whole degrees and keeps the fraction: 1352.6 has t = 2 and becomes 1350.6,
            // 1393.4 has t = 43 and becomes 1395.4.
            m_pWheel->setRotation(t <= 2 ? m_pWheel->getRotation() - t : m_pWheel->getRotation() + (s - t));
            StopSpin();
            return;
        }
    }
    // Clamped at 30 instead of running down to 0, so the wheel keeps creeping until a border
    // arrives.
    if (m_fSpeed > kSlowSpeed) {
        m_fSpeed -= kDeceleration * dt;
        if (m_fSpeed <= kSlowSpeed) m_fSpeed = kSlowSpeed;
    }
}

void TurntableDlg::StopSpin() {
    const int n = static_cast<int>(m_vecItems.size());
    // The 2 degrees added keep an angle a hair under a border out of the segment before it. For
    // 1395.4 the quotient is 1397.4 / 45 = 31.05, and 31 % 8 gives index 7, the 5 gold.
    m_nResult = static_cast<int>((std::fabs(m_pWheel->getRotation()) + 2.f) / m_fAngle) % n;
    // A copy, taken before ResetData rebuilds the vector and sets m_nResult back to 0.
    const tagTurntableItem item = m_vecItems[m_nResult];
    m_fSpeed = 0.f;
    m_bSpinning = false;
    // Stored before ResetData, which reads it and so puts the countdown on "BtnAgain" at once. A
    // free spin starts the wait as well.
    DataManager::GetInstance()->SetLastTurntableTime(static_cast<int>(DataManager::GetTimestamps()));
    ResetData();

    // The reward dialog shows and credits segment m_nResult; it opens over the scene, not over us.
    pf::Node* scene = getParent();
    if (!scene) return;
    std::weak_ptr<pf::Node> weakScene = scene->getSharedPtr();
    auto* reward =
        dynamic_cast<RewardDlg*>(UIManager::GetInstance()->ShowUI(scene, UI_REWARD, false, [weakScene](int) {
            if (weakScene.expired()) return;
            if (auto* base = dynamic_cast<SceneBase*>(weakScene.lock().get())) {
                base->UpdateGold();
                base->UpdatePropCt();
            }
            UIManager::GetInstance()->HideUI(UI_REWARD, false);
        }));
    if (reward) {
        reward->SetPropType({item.type, item.count}, 1);
        reward->SetShowDouble(false);
    }
}

void TurntableDlg::StartSpin() {
    // ResetData brings back "BtnAgain" and "BtnClose" when the wheel stops, but not "BtnFree" or
    // "Mark"; that limits the free spin to one per opening.
    for (const char* name : {"BtnAgain", "BtnFree", "Mark", "BtnClose"}) {
        if (pf::Node* node = m_pRoot->getChildByName(name)) node->setVisible(false);
    }
    m_bSpinning = true;
}

// While a countdown runs, the caption set here lasts until the next update, which finds a text
// other than the time and writes the time again.
void TurntableDlg::UpdateLanguage() {
    if (!m_pRoot) return;
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("Logo/Text")), "turntable");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnAgain/Text")), "again");
    LanguageManager::SetLocalText(dynamic_cast<pf::Text*>(m_pRoot->getChildByPath("BtnFree/Text")), "spin");
    LanguageManager::FitCaptionGroups(m_pRoot);
}

void TurntableDlg::BtnClick(pf::Widget* button) {
    PopDlgBase::BtnClick(button);
    const std::string& name = button->getName();
    if (name == "BtnFree") {
        StartSpin();
        KeshAdSDK::setAdjustEvent(host_config::TurntableFreeSpinToken());
    } else if (name == "BtnAgain") {
        std::weak_ptr<pf::Node> weak = getSharedPtr();
        std::weak_ptr<pf::Node> scene =
            getParent() ? getParent()->getSharedPtr() : std::shared_ptr<pf::Node>();
        // The video's answer can come after the wheel or its scene is gone, hence the weak
        // pointers. The callback is copied so that a wheel opened anew reports to the same
        // receiver.
        EventManager::_obj().EventTrigger(EVENT_VIDEO, [weak, scene, opener = m_fnCallback](eEventType,
                                                                                            bool ok) {
            if (!ok) return;
            UIManager& ui = *UIManager::GetInstance();
            auto self = std::static_pointer_cast<TurntableDlg>(weak.lock());
            // Being alive is not enough: a dialog can outlive its registration, for example after
            // ResetUI.
            if (self && ui.GetUINode(UI_TURNTABLE) == self.get()) {
                self->StartSpin();
                return;
            }
            // Closed while the answer was on its way: the paid-for spin turns the wheel opened anew.
            auto home = scene.lock();
            if (!home || home.get() != pf::Director::getInstance().getRunningScene()) return;
            if (auto* wheel = dynamic_cast<TurntableDlg*>(ui.ShowUI(home.get(), UI_TURNTABLE, false, opener)))
                wheel->StartSpin();
        });
    } else if (name == "BtnClose") {
        BtnClickCB(kCodeClose);
    }
}
