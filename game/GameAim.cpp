// Aiming, launch and recall: the three touch handlers, the dotted aim line,
// dragging the paddle and putting a new ball on it when the last one is lost.
#include <cmath>
#include <limits>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "game/ItemFilters.h"
#include "platform/core/Actions.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Widget.h"
#include "ui/UIManager.h"

namespace {

// Length of each wall query along a unit direction. A wall farther off counts as no hit, and the
// path then ends in a short 100-unit piece.
constexpr float kAimReach = 2000.f;
constexpr float kDotSpacing = 20.f;
// acos bounds of a valid aim: at least 0.1 rad off horizontal.
constexpr double kAimMin = 0.1;
// The mirror of kAimMin on the left side. A direction 5 degrees above the left horizontal has an
// angle of about 3.054, which is over this bound, so it is refused.
constexpr double kAimMax = 3.041592652099677;

cpVect ToCp(pf::Vec2 v) {
    return cpv(v.x, v.y);
}
pf::Vec2 ToVec(cpVect v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace

bool GamePlayTest::onTouchBegan(pf::Touch* touch, pf::Event*) {
    tagData& d = m_data;
    if (d.bWin || d.bLose) return false;
    // The prop and skip buttons let touches through to the field; a press on
    // one is that button's, never a launch or a paddle drag.
    if (OnSceneButton(touch->getLocation())) return false;
    d.bTouching = true;
    GuideTutorial(true);
    const pf::Vec2 p = convertToNodeSpace(touch->getLocation());
    // v2Touch serves twice: UpdateBallAim reads it as the target, and onTouchMoved measures the
    // next drag from it. It has to be set before the aim is updated.
    d.v2Touch = p;
    // Decided once per touch: a press above the launch point aims, one at or below it drags the
    // paddle. Moving the finger across that height later does not switch modes.
    d.bAiming = p.y > d.v2Launch.y;
    if (d.bAiming) UpdateBallAim();
    return true;
}

void GamePlayTest::onTouchMoved(pf::Touch* touch, pf::Event*) {
    tagData& d = m_data;
    if (d.bWin || d.bLose || !d.bTouching) return;
    const pf::Vec2 p = convertToNodeSpace(touch->getLocation());
    // bAiming can still be true after the launch, so bLaunched is tested as well; from then on the
    // same finger steers the paddle.
    if (d.bAiming && !d.bLaunched) {
        d.v2Touch = p;
        UpdateBallAim();
    } else {
        MoveControl(p.x - d.v2Touch.x);
        d.v2Touch = p;
    }
}

void GamePlayTest::onTouchEnded(pf::Touch* touch, pf::Event*) {
    tagData& d = m_data;
    if (d.bWin || d.bLose || !d.bTouching) return;
    const pf::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (d.bLaunched) return;
    if (d.bAiming) {
        if (pBtnAim) pBtnAim->setVisible(false);
        if (d.vBall.empty() || !d.vBall.front()->pBody) return;
        if (!pAimNode || !pAimNode->isVisible()) return;  // an invalid aim keeps the ball waiting
        const pf::Vec2 from = d.vBall.front()->pNode ? d.vBall.front()->pNode->getPosition()
                                                     : ToVec(cpBodyGetPosition(d.vBall.front()->pBody));
        LaunchBall((p - from).getNormalized());
    } else {
        // A paddle drag released before the launch sends the ball straight up.
        LaunchBall(pf::Vec2(0.f, 1.f));
    }
}

// direction must have unit length, since it is multiplied by fBallSpeed to give the velocity.
void GamePlayTest::LaunchBall(pf::Vec2 direction) {
    tagData& d = m_data;
    if (pBtnAim) pBtnAim->setVisible(false);
    if (d.vBall.empty() || !d.vBall.front()->pBody) return;
    cpBodySetVelocity(d.vBall.front()->pBody, ToCp(direction * d.fBallSpeed));
    d.bLaunched = true;
    d.nPropDropTm = d.nLifeDropTm = DataManager::GetInstance()->GetTimestamps();
    // An aim the keys showed goes too when a drag launches straight up.
    if (pAimNode) pAimNode->setVisible(false);
    // Comes last, so that whatever it triggers finds the ball moving and bLaunched set.
    TriggerPropsOnLaunch();
}

bool GamePlayTest::OnSceneButton(pf::Vec2 world) const {
    for (const char* name : {"BtnAdd3", "BtnSplit3", "BtnVideoSkip"}) {
        auto* button = dynamic_cast<pf::Widget*>(getChildByName(name));
        if (button && button->isVisible() && button->isTouchEnabled() && button->isTouchInside(world))
            return true;
    }
    return false;
}

void GamePlayTest::onTouchCancelled(pf::Touch*, pf::Event*) {}

// Follows the ball's path over at most two wall hits, as two or three points, then lays dots along
// it. The visibility of pAimNode is also the verdict on the aim: onTouchEnded launches only while
// it is shown.
void GamePlayTest::UpdateBallAim() {
    tagData& d = m_data;
    if (!d.bAiming || d.bLaunched || d.vBall.empty() || !d.vBall.front()->pBody || !pSpace) return;

    struct PathPoint {
        pf::Vec2 point, dir;
    };
    PathPoint path[3];
    int count = 0;
    const pf::Vec2 pos = ToVec(cpBodyGetPosition(d.vBall.front()->pBody));
    const pf::Vec2 delta = d.v2Touch - pos;
    // The tiny addend keeps a touch exactly on the ball from dividing by zero: dir becomes (0, 0),
    // and the dir.y test below hides the line. At ordinary lengths it vanishes in rounding.
    const pf::Vec2 dir = delta * (1.f / (delta.length() + std::numeric_limits<float>::min()));
    path[count++] = {pos, dir};

    // The query is as wide as the ball, so the line turns where the ball would touch a wall, not
    // where a thin ray would.
    const cpFloat radius = d.szBall.width * 0.5f;
    const cpShapeFilter wallsOnly = cpShapeFilterNew(CP_NO_GROUP, CP_ALL_CATEGORIES, item_filter::kWallCat);
    cpSegmentQueryInfo hit{};
    if (cpSpaceSegmentQueryFirst(pSpace, ToCp(pos), ToCp(pos + dir * kAimReach), radius, wallsOnly, &hit)) {
        const pf::Vec2 p1 = ToVec(hit.point);
        const pf::Vec2 r = Reflect2D(dir, ToVec(hit.normal)).getNormalized();
        // Stepping back a little keeps the second query from starting on the wall just hit and
        // reporting it again.
        const pf::Vec2 start = p1 - dir * 0.01f;
        path[count++] = {start, r};
        cpSegmentQueryInfo hit2{};
        if (cpSpaceSegmentQueryFirst(pSpace, ToCp(start), ToCp(start + r * kAimReach), radius, wallsOnly,
                                     &hit2)) {
            path[count++] = {ToVec(hit2.point) - r * 0.01f, Reflect2D(r, ToVec(hit2.normal)).getNormalized()};
        } else {
            path[count++] = {start + r * 100.f, r};
        }
    } else {
        path[count++] = {pos + dir * 100.f, dir};
    }

    if (!pAimNode) {
        auto node = pf::Node::create();
        addChild(node, 10);
        pAimNode = node.get();
    }
    const double angle = std::acos(static_cast<double>(dir.dot(pf::Vec2(1.f, 0.f))));
    // Written as a negated range so that NaN, which acos gives if rounding pushes the dot product
    // past 1, is refused too. The angle is the same for up and down: (0, -1) gives pi/2, so only
    // dir.y rejects it.
    if (!(angle >= kAimMin && angle <= kAimMax) || !(dir.y > 0.f)) {
        pAimNode->setVisible(false);
        return;
    }
    // Dots are pooled. All are hidden first, because the search below takes a hidden dot as free.
    for (pf::Sprite* dot : vAimDot) dot->setVisible(false);
    pAimNode->setVisible(true);

    size_t nextFree = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const float length = path[i].point.distance(path[i + 1].point);
        const bool last = i + 2 == count;
        // A long final piece gets only 5 dots, reaching 100 units; other pieces are filled. With
        // two pieces of 250 units, the first gets 12 dots and the last 5.
        const int dots = (last && length > 100.f) ? 5 : static_cast<int>(length / kDotSpacing);
        for (int j = 1; j <= dots; ++j) {
            pf::Sprite* dot = nullptr;
            while (nextFree < vAimDot.size() && !dot) {
                if (!vAimDot[nextFree]->isVisible()) dot = vAimDot[nextFree];
                ++nextFree;
            }
            if (!dot) {
                auto s = pf::Sprite::create("img/Big/Ball/big_ball_1.png");
                if (!s) s = pf::Sprite::create();
                s->setScale(0.1f);
                s->setColor(pf::Color3B::gray());
                pAimNode->addChild(s);
                vAimDot.push_back(s.get());
                nextFree = vAimDot.size();
                dot = s.get();
            }
            dot->setPosition(path[i].point + path[i].dir * (kDotSpacing * static_cast<float>(j)));
            dot->setVisible(true);
        }
    }
}

void GamePlayTest::MoveControl(float dx) {
    tagData& d = m_data;
    if (!d.pControl) return;
    const float w = d.pControl->getContentSize().width;
    const float px = d.pControl->getPositionX();
    const float py = d.pControl->getPositionY();
    const float ox = g_v2Origin.x;
    const float sw = g_szScreen.width;
    const float delta = 1.3f * dx;
    float x = px + delta;
    // Up to a third of the paddle may pass either edge. With w = 120, ox = 0 and sw = 640, x stays
    // between 20 and 620, so the paddle's ends reach -40 and 680.
    if (delta + (px - w / 2) < -w / 3 + ox)
        x = -w / 3 + w / 2 + ox;
    else if (delta + (px + w / 2) > w / 3 + (sw - ox))
        x = (w / 3 + (sw - ox)) - w / 2;
    d.pControl->setPosition(x, py);  // the sprite moves its body along
    if (!d.bLaunched) {
        // Until the launch the ball rides along, at the same height above the paddle as ResetBall
        // gives it.
        for (const ItemPtr& ball : d.vBall)
            if (ball->pNode) ball->pNode->setPosition(x, py + (d.v2BallRest.y - d.v2Launch.y));
    }
}

void GamePlayTest::ResetBall() {
    tagData& d = m_data;
    pf::PhysicsSprite* ball = CreateBall(d.v2BallRest, d.szBall);
    if (cpBody* body = ball->getBody()) cpBodySetVelocity(body, cpvzero);
    if (d.pControl) d.pControl->setPosition(d.v2Launch);
    d.bLaunched = false;
    m_fKeyAim = kStraightUp;
    d.bTouching = false;
    for (const ItemPtr& prop : d.vProp) {
        prop->bDead = true;
        prop->bCaught = false;
        if (prop->pNode) prop->pNode->setVisible(false);
    }
    if (!d.bInfiniteLife) {
        d.nLives -= 1;
        UpdateLife();
    }
    // Zero lives still plays on: going from 1 to 0 continues with the new ball, and going from 0
    // to -1 loses the round.
    if (d.nLives >= 0 || d.bWin || d.bLose) return;
    d.bLose = true;

    if (game_dialogs::IsVideoReady() && d.nReliveCt <= 0) {
        // Counted when offered, not when accepted, so declining uses up the offer as well.
        d.nReliveCt += 1;
        // The action belongs to this node, so a strong pointer in its callback would make the node
        // keep itself alive.
        std::weak_ptr<pf::Node> self = shared_from_this();
        runAction(pf::Sequence::create({pf::DelayTime::create(0.1f), pf::CallFunc::create([self]() {
                                            if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock()))
                                                game_dialogs::ShowRelive(*s);
                                        })}));
        // Leaves before UpdateLoseCt, so no loss is recorded here while the relive is on offer.
        return;
    }
    DataManager::GetInstance()->UpdateLoseCt(1, MODE_CURRENT, -1, -1);
    std::weak_ptr<pf::Node> self = shared_from_this();
    runAction(pf::Sequence::create({pf::DelayTime::create(0.2f), pf::CallFunc::create([self]() {
                                        if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock()))
                                            game_dialogs::ShowLose(*s);
                                    })}));
}

void GamePlayTest::ReliveCallBack(int code) {
    if (code == 90) {
        game_dialogs::ReplaceReliveByLose(*this);
    } else if (code == 91) {
        std::weak_ptr<pf::Node> self = shared_from_this();
        game_dialogs::RequestVideo([self](bool ok) {
            auto s = std::static_pointer_cast<GamePlayTest>(self.lock());
            if (!s || !ok || !s->m_data.bLose) return;
            // Watched to the end, the relive is the player's: also when they gave up
            // while the answer was on its way, the lose dialog makes way for the round.
            s->m_data.bLose = false;
            // Either dialog may be up when the answer arrives, so both are closed.
            game_dialogs::HideRelive();
            UIManager::GetInstance()->CloseAtOnce(UI_LOSE);
        });
    }
}
