// The keyboard and gamepad hand in the field: left and right turn the aim while
// the ball waits and move the paddle while it flies, Space or Enter launches
// along the aim, P (Start) presses the pause button. Keys reach the round only
// while nothing covers it and the focus is not on the round's own buttons (Up,
// Down or Tab put it there).
#include <algorithm>
#include <cmath>

#include "game/GamePlayTest.h"
#include "host/KeshAdSDK.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Widget.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kAimTurnSpeed = 1.75f;    // radians per second a held key turns the aim
constexpr float kAimLowest = 0.2f;        // radians off horizontal: inside the valid aim's 0.1
constexpr float kAimReachKeys = 400.f;    // design units from the ball to the point aimed at
constexpr float kPaddleKeySpeed = 900.f;  // design units per second a held key moves the paddle
constexpr float kDragGain = 1.3f;         // MoveControl moves the paddle 1.3 times the finger

}  // namespace

bool GamePlayTest::KeysReachField() const {
    const tagData& d = m_data;
    pf::Focus& focus = pf::Focus::getInstance();
    return !d.bWin && !d.bLose && !d.bPause && !KeshAdSDK::hostCoversGame() && !focus.isSceneCovered() &&
           !focus.isRequested();
}

void GamePlayTest::onKeyPressed(pf::KeyCode key, pf::Event*) {
    if (key == pf::KeyCode::KEY_LEFT) m_bKeyLeft = true;
    if (key == pf::KeyCode::KEY_RIGHT) m_bKeyRight = true;
    if (!KeysReachField()) return;
    if (key == pf::KeyCode::KEY_LEFT || key == pf::KeyCode::KEY_RIGHT) {
        GuideTutorial(true);
        if (!m_data.bLaunched) AimByKeys();
    } else if (key == pf::KeyCode::KEY_ENTER || key == pf::KeyCode::KEY_SPACE) {
        LaunchByKeys();
    }
}

void GamePlayTest::KeyHold(float dt) {
    const int dir = (m_bKeyRight ? 1 : 0) - (m_bKeyLeft ? 1 : 0);
    if (dir == 0 || !KeysReachField()) return;
    if (!m_data.bLaunched) {
        // Right turns the aim clockwise, towards the right wall.
        m_fKeyAim = std::clamp(m_fKeyAim - static_cast<float>(dir) * kAimTurnSpeed * dt, kAimLowest,
                               kPi - kAimLowest);
        AimByKeys();
    } else {
        MoveControl(static_cast<float>(dir) * kPaddleKeySpeed * dt / kDragGain);
    }
}

void GamePlayTest::AimByKeys() {
    tagData& d = m_data;
    if (d.bLaunched || d.vBall.empty() || !d.vBall.front()->pBody) return;
    const cpVect at = cpBodyGetPosition(d.vBall.front()->pBody);
    const pf::Vec2 from(static_cast<float>(at.x), static_cast<float>(at.y));
    d.bAiming = true;
    d.v2Touch = from + pf::Vec2(std::cos(m_fKeyAim), std::sin(m_fKeyAim)) * kAimReachKeys;
    UpdateBallAim();
}

void GamePlayTest::LaunchByKeys() {
    tagData& d = m_data;
    if (d.bLaunched) return;
    GuideTutorial(true);
    if (d.vBall.empty() || !d.vBall.front()->pBody) return;
    // Along the aim line on screen (the keys' or a finger's), or straight up without one.
    const cpVect at = cpBodyGetPosition(d.vBall.front()->pBody);
    const pf::Vec2 from(static_cast<float>(at.x), static_cast<float>(at.y));
    const bool aimed = d.bAiming && pAimNode && pAimNode->isVisible();
    LaunchBall(aimed ? (d.v2Touch - from).getNormalized() : pf::Vec2(0.f, 1.f));
}

void GamePlayTest::PressPauseButton() {
    if (!KeysReachField() || !m_pRoot) return;
    auto* pause = dynamic_cast<pf::Widget*>(m_pRoot->getChildByPath("Top/BtnPause"));
    if (pause && pause->isVisibleInHierarchy() && pause->isTouchEnabled()) pause->activate();
}
