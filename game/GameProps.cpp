// Props: when they drop from destroyed bricks, what each does when caught or
// used from the stock, the props chosen before a round and the stock buttons.
#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_unsafe.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <random>
#include <utility>

#include "app/Helpers.h"
#include "audio/AudioManager.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "game/ItemFilters.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Actions.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/ui/Text.h"
#include "ui/BuyPropDlg.h"
#include "ui/UIManager.h"

namespace {

// Decides which prop falls from a broken brick and carries out what a prop does. CreateProp waits
// out a drawn delay, picks a kind and adds a falling item to vProp; TriggerProp holds the effects
// of split, add three, protect and life. PropBtnClick takes one from the stock and either triggers
// it at once or queues it in vPropOnLaunch, which TriggerPropsOnLaunch empties. Props chosen
// before the round go another way: UpdateStartProps applies them straight to the first ball, the
// paddle or the lives. The paths share the round's state in m_data.
constexpr float kPropSide = 30.f;  // the body's side, design units
// Drawn larger than its body, so each kind reads at a glance on a small phone.
constexpr float kPropPictureSide = 56.f;
constexpr int64_t kLifeDropInterval = 30;  // seconds between two life drops
constexpr float kProtectHold = 3.f;        // seconds at full width
constexpr float kProtectShrink = 5.f;      // seconds to shrink away
constexpr const char* kProtectKey = "ms";
constexpr double kPi = 3.14159265358979323846;

// The centred box of w × h as the shape's only outline.
void SetBoxVerts(cpShape* shape, cpFloat w, cpFloat h) {
    cpVect verts[4] = {cpv(-w / 2, -h / 2), cpv(w / 2, -h / 2), cpv(w / 2, h / 2), cpv(-w / 2, h / 2)};
    // Chipmunk swaps the outline without refreshing the space's index, so callers reindex a shape
    // that is already in a space.
    cpPolyShapeSetVerts(shape, 4, verts, cpTransformIdentity);
}

// The wait between two drops for a level lost `lost` times, in seconds.
float DrawPropWait(const std::vector<std::array<int32_t, 3>>& rules, int lost) {
    // A rule is {losses, shortest wait, longest wait}, and this one draw places the wait between
    // the last two: {2, 5, 9} with r = 0.5 gives 7 seconds.
    const float r = pf::Random::rand01();
    auto between = [r](const std::array<int32_t, 3>& rule) {
        // In 64 bits: a hostile rule of INT_MIN and INT_MAX must not overflow the span.
        const int64_t span = static_cast<int64_t>(rule[2]) - rule[1];
        return static_cast<float>(rule[1]) + static_cast<float>(span) * r;
    };
    // Without rules the wait lies between 1 and 4 seconds. Leaving here also guarantees that
    // near[0] exists further down.
    if (rules.empty()) return 1.f + 3.f * r;
    for (const auto& rule : rules)
        if (rule[0] == lost) return between(rule);
    // No exact rule: the nearest; of two equally near, the one for more losses.
    std::vector<std::pair<int64_t, size_t>> near;
    near.reserve(rules.size());
    // The distance keeps its sign, since a negative one marks a rule for more losses than the
    // player has; the sort looks only at its size.
    for (size_t i = 0; i < rules.size(); ++i) near.emplace_back(static_cast<int64_t>(lost) - rules[i][0], i);
    std::sort(near.begin(), near.end(),
              [](const auto& a, const auto& b) { return std::llabs(a.first) < std::llabs(b.first); });
    size_t pick = near[0].second;
    // For 3 losses and rules for 2 and 4 the distances are 1 and -1: equal in size, so the smaller
    // number, -1, wins and the rule for 4 is used.
    if (near.size() >= 2 && std::llabs(near[0].first) == std::llabs(near[1].first) &&
        near[1].first < near[0].first)
        pick = near[1].second;
    return between(rules[pick]);
}

}  // namespace

// Most calls may end without a prop, because the wait since the last drop must be over first. The
// wait is drawn once and kept across calls until a drop uses it up, so many bricks breaking
// together do not redraw it.
void GamePlayTest::CreateProp(pf::Vec2 position) {
    tagData& d = m_data;
    if (!pSpace) return;
    const int64_t now = DataManager::GetTimestamps();
    // A negative wait means that none has been drawn since the last drop.
    if (d.fPropWait < 0.f)
        d.fPropWait = DrawPropWait(d.vPropTime, DataManager::GetInstance()->GetLoseCt(MODE_CURRENT, -1, -1));
    // The difference is a whole number, so a wait of 2.4 is over only when it reaches 3.
    if (static_cast<float>(now - d.nPropDropTm) < d.fPropWait) return;
    d.nPropDropTm = now;

    int lifeCount = 0;
    bool protectFalling = false;
    for (const ItemPtr& prop : d.vProp) {
        if (prop->nType == ITEM_PROP_LIFE) ++lifeCount;
        if (prop->nType == ITEM_PROP_PROTECT) protectFalling = true;
    }
    // Protect must stay last: a count of 2 then leaves it out while a border is falling or already
    // showing.
    eItemType candidates[3] = {ITEM_PROP_SPLIT, ITEM_PROP_ADD3, ITEM_PROP_PROTECT};
    int count = 2;
    if (!protectFalling && !(d.pProtect && d.pProtect->isVisible())) count = 3;
    auto anyCandidate = [&]() { return candidates[pf::Random::randInt(0, count - 1)]; };

    eItemType kind;
    // Lives still falling count as owned. With a cap of 3, two lives and one on its way, no
    // further life is dropped.
    if (lifeCount + d.nLives >= d.nLifeCap || d.bInfiniteLife) {
        kind = anyCandidate();
    } else if (now - d.nLifeDropTm >= kLifeDropInterval) {
        kind = ITEM_PROP_LIFE;
        // Only a life that really drops restarts the interval. It keeps running while the player
        // is at the cap, so a life can come with the first drop after one is lost.
        d.nLifeDropTm = now;
    } else {
        kind = anyCandidate();
    }

    auto sprite =
        pf::PhysicsSprite::createWithSpriteFrameName(DataManager::GetInstance()->GetSpriteFromProp(kind));
    // A kind whose picture is not found still falls, as an empty sprite of the same size, because
    // the body needs a node.
    if (!sprite) sprite = pf::PhysicsSprite::create();
    sprite->setContentSize(pf::Size(kPropPictureSide, kPropPictureSide));
    addChild(sprite, 1);

    cpBody* body = cpBodyNew(item_filter::kPhysicsInfinity, item_filter::kPhysicsInfinity);
    cpBodySetPosition(body, cpv(position.x, position.y));
    // The body starts at rest; the fall comes from update(), which lowers the prop's node by 100
    // units a second.
    cpBodySetVelocity(body, cpvzero);
    cpSpaceAddBody(pSpace, body);
    // The radius is 30 * 0.5 + 1 = 16, while the picture reaches 28 from its centre, so the
    // picture's rim overlaps things before the shape touches them.
    cpShape* shape = cpCircleShapeNew(body, kPropSide * 0.5f + 1.f, cpvzero);
    item_filter::AddShape(pSpace, shape, kind);
    AddItem(sprite.get(), body, position, kind, d.vProp);
    // Makes the next call draw a fresh wait, by the loss count of that moment.
    d.fPropWait = -1.f;
}

// Reads nothing of the item but its nType, which is why the stock buttons can pass a bare item
// without node or body. Kinds without a case here do nothing.
void GamePlayTest::TriggerProp(const ItemPtr& item) {
    if (!item) return;
    tagData& d = m_data;
    AudioManager& audio = AudioManager::GetInstance();
    // True only above nBallMax and asked after a ball is added, so a split can end one ball over
    // it.
    auto overCap = [&d]() { return d.vBall.size() > static_cast<size_t>(d.nBallMax); };

    switch (item->nType) {
        case ITEM_PROP_SPLIT: {
            audio.PlaySound(AUDIO_PROP_ADD);
            // The cap may stop the split halfway; shuffling first leaves it to chance which balls
            // were split by then.
            std::shuffle(d.vBall.begin(), d.vBall.end(), pf::Random::engine());
            // A quarter, a half and three quarters of a turn from the ball's own course, each
            // varied by up to 30 degrees. A ball flying at 45 degrees gets companions near 135,
            // 225 and 315.
            const double offsets[3] = {kPi / 2, kPi, 3 * kPi / 2};
            // Only the balls in play now split; those made here are appended behind them.
            for (size_t i = d.vBall.size(); i-- > 0;) {
                // Holds a copy of the pointer, not a reference into vBall: CreateBall appends to
                // that vector and may move its storage.
                const ItemPtr ball = d.vBall[i];
                if (ball->bDead || !ball->pNode || !ball->pBody) continue;
                const pf::Vec2 p = ball->pNode->getPosition();
                // A ball at rest normalises to the zero vector, which gives the angle 0, so its
                // companions still get a direction.
                const cpVect v = cpvnormalize(cpBodyGetVelocity(ball->pBody));
                const double theta = std::atan2(v.y, v.x);
                for (double offset : offsets) {
                    std::uniform_real_distribution<double> spread(theta + offset - kPi / 6,
                                                                  theta + offset + kPi / 6);
                    const double a = spread(pf::Random::engine());
                    pf::PhysicsSprite* made = CreateBall(p, d.szBall);
                    if (cpBody* body = made->getBody())
                        cpBodySetVelocity(body, cpvmult(cpv(std::cos(a), std::sin(a)), d.fBallSpeed));
                    if (overCap()) return;
                }
            }
            break;
        }
        case ITEM_PROP_ADD3: {
            audio.PlaySound(AUDIO_PROP_ADD);
            if (!d.pControl) break;
            // Takes the paddle's current x but the resting ball's height, so the new balls start
            // where a waiting ball would sit.
            const pf::Vec2 at(d.pControl->getPositionX(), d.v2BallRest.y);
            for (double degrees : {45.0, 90.0, 135.0}) {
                const double a = degrees * kPi / 180.0;
                pf::PhysicsSprite* made = CreateBall(at, d.szBall);
                if (cpBody* body = made->getBody())
                    cpBodySetVelocity(body,
                                      cpvmult(cpvnormalize(cpv(std::cos(a), std::sin(a))), d.fBallSpeed));
            }
            break;
        }
        case ITEM_PROP_PROTECT: {
            audio.PlaySound(AUDIO_PROP_ADD);
            pf::PhysicsSprite* border = d.pProtect;
            if (!border) break;
            // A border that is still up starts over. Without this the old sequence would go on
            // shrinking it and hide it before the new time is over.
            border->stopAllActions();
            border->unscheduleAllCallbacks();
            border->setScale(1.f);
            border->setPosition(d.v2Launch.x, d.v2Launch.y - 16.f);
            // CreateProp reads this flag too and offers no second protect while it is set.
            border->setVisible(true);
            // The actions belong to the border, so they never outlive it.
            border->runAction(pf::Sequence::create({pf::DelayTime::create(kProtectHold),
                                                    pf::ScaleTo::create(kProtectShrink, 0.f, 1.f),
                                                    pf::CallFunc::create([border]() {
                                                        border->stopAllActions();
                                                        border->unscheduleAllCallbacks();
                                                        border->setVisible(false);
                                                        // Hiding only stops the drawing, so the border is
                                                        // also moved far away from the field.
                                                        border->setPosition(-99999.f, -99999.f);
                                                    })}));
            // The shape follows the shrinking sprite, once a frame, outside the step.
            border->schedule(
                [this, border](float) {
                    cpShape* shape = FirstShape(border->getBody());
                    if (!shape || !pSpace) return;
                    // A box of no width has no outline; the border is hidden by then anyway.
                    const cpFloat w = std::max(0.01f, border->getScaleX() * m_data.szProtect.width);
                    // Only the width follows the scale, as the action shrinks the border across
                    // and not in height: at scale 0.5 a width of 720 becomes 360.
                    SetBoxVerts(shape, w, m_data.szProtect.height);
                    // Refreshes the shape's place in the index, so that collisions are looked up
                    // with the new width.
                    if (cpSpaceContainsShape(pSpace, shape)) cpSpaceReindexShape(pSpace, shape);
                },
                0.f, kProtectKey);
            break;
        }
        case ITEM_PROP_LIFE:
            audio.PlaySound(AUDIO_LIFE_ADD);
            // With infinite lives the sound still plays, but nothing is counted.
            if (!d.bInfiniteLife) {
                d.nLives += 1;
                UpdateLife();
            }
            break;
        default:
            break;
    }
}

// Turns the balls from first to last, both included, into fire balls, and stops early where vBall
// ends. Picture, nType, collision type and filter have to change together, or the physics would
// treat the ball as another kind than the game does.
void GamePlayTest::ChangeBallType(int first, int last, eItemType) {
    if (first > last || first < 0) return;
    tagData& d = m_data;
    const std::string frame = DataManager::GetInstance()->GetSpriteFromProp(ITEM_PROP_FIRE_BALL);
    for (int i = first; i <= last && static_cast<size_t>(i) < d.vBall.size(); ++i) {
        const ItemPtr& ball = d.vBall[static_cast<size_t>(i)];
        auto* sprite = dynamic_cast<pf::Sprite*>(ball->pNode);
        if (sprite) {
            sprite->setSpriteFrame(frame);
            sprite->setContentSize(
                pf::Size(d.szBall.width - d.v2Gap.x + 7.f, d.szBall.height - d.v2Gap.y + 7.f));
        }
        ball->nType = ITEM_FIRE_BALL;
        if (cpShape* shape = FirstShape(ball->pBody)) {
            cpShapeSetCollisionType(shape, ITEM_FIRE_BALL);
            cpShapeSetFilter(shape, item_filter::For(ITEM_FIRE_BALL));
        }
        if (sprite) {
            if (auto fire = pf::ParticleSystem::create("plist/fire_ball.plist")) {
                // The flames burn about the ball's middle: the centre of the sprite's own box,
                // not (szBall - gap) from its corner, which sat them up and to the right.
                const pf::Size box = sprite->getContentSize();
                fire->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
                fire->setPosition(0.5f * box.width, 0.5f * box.height);
                fire->setPositionType(pf::ParticlePositionType::RELATIVE);
                // As a child of the sprite the fire moves with the ball and goes when it goes; the
                // order -1 draws it behind.
                sprite->addChild(fire, -1);
            }
        }
    }
}

// May run more than once in a round, as it does after the free prop offer. The paddle and infinite
// life stay in the list and are applied again, which changes nothing the second time.
void GamePlayTest::UpdateStartProps() {
    tagData& d = m_data;
    for (size_t i = 0; i < vStartProp.size();) {
        switch (vStartProp[i]) {
            case ITEM_PROP_FIRE_BALL:
                ChangeBallType(0, 0, ITEM_PROP_FIRE_BALL);
                // Acts once: a lost fire ball comes back as a normal one.
                vStartProp.erase(vStartProp.begin() + static_cast<std::ptrdiff_t>(i));
                // Skips the ++i below, because the erase has moved the next prop into place i.
                continue;
            case ITEM_PROP_CONTROL_ADD:
                if (d.pControl) {
                    d.pControl->setSpriteFrame("ControlAdd2.png");
                    d.pControl->setContentSize(d.szControlAdd);
                    if (cpShape* shape = FirstShape(d.pControl->getBody())) {
                        // The body's outline must grow with the picture, or balls would pass
                        // through the paddle's new ends.
                        SetBoxVerts(shape, d.szControlAdd.width, d.szControlAdd.height);
                        if (pSpace && cpSpaceContainsShape(pSpace, shape)) cpSpaceReindexShape(pSpace, shape);
                    }
                }
                break;
            case ITEM_PROP_INFINITE_LIFE:
                // From here on CreateProp drops no lives, and a caught one adds nothing.
                d.bInfiniteLife = true;
                UpdateLife();
                break;
            default:
                break;
        }
        ++i;
    }
}

// Shows either the count or the Add sign on each button, so it has to run after every change of
// the stock. The buttons are looked up on the scene itself, where init() moved them.
void GamePlayTest::UpdatePropCt() {
    DataManager& dm = *DataManager::GetInstance();
    const std::pair<const char*, eItemType> buttons[2] = {{"BtnAdd3", ITEM_PROP_ADD3},
                                                          {"BtnSplit3", ITEM_PROP_SPLIT}};
    for (const auto& [name, kind] : buttons) {
        pf::Node* button = getChildByName(name);
        if (!button) continue;
        const int n = dm.GetPropCt(kind);
        pf::Node* add = button->getChildByName("Add");
        auto* text = kind == ITEM_PROP_ADD3 ? pTextAdd3 : pTextSplit3;
        if (add) add->setVisible(n < 1);
        if (text) {
            text->setVisible(n >= 1);
            if (n >= 1) text->setString(LanguageManager::CountCaption(n));
        }
    }
}

void GamePlayTest::PropBtnClick(eItemType kind) {
    DataManager& dm = *DataManager::GetInstance();
    // With no stock the buy prop dialog offers a pack of 3; the round waits for it.
    if (dm.GetPropCt(kind) < 1) {
        // The dialog's callback can come after the scene is gone; a weak pointer keeps it from
        // touching the scene then.
        std::weak_ptr<pf::Node> self = weak_from_this();
        PopDlgBase* dlg = UIManager::GetInstance()->ShowUI(this, UI_BUY_PROP, true, [self, kind](int code) {
            if (code != 72 && code != 73) return;
            UIManager::GetInstance()->HideUI(UI_BUY_PROP, false);
            if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock())) s->BuyPropCallBack(code, kind);
        });
        if (auto* buy = dynamic_cast<BuyPropDlg*>(dlg)) {
            buy->SetPropType({kind, 3});
            // Set only if the dialog really came up. BuyPropCallBack clears it for either answer.
            m_data.bPause = true;
        }
        return;
    }
    // Paid for at the click, even if the prop only waits for the launch; onExit gives back those
    // that never got to act.
    dm.UpdatePropCt(kind, -1);
    UpdatePropCt();
    // While the ball waits on the paddle the prop is kept for the launch, where it acts.
    if (!m_data.bLaunched) {
        vPropOnLaunch.push_back(kind);
        return;
    }
    auto item = std::make_shared<tagItem>();
    item->nType = kind;
    TriggerProp(item);
}

void GamePlayTest::TriggerPropsOnLaunch() {
    // The queue is emptied before the first effect runs, so onExit cannot give back a prop that
    // has been used.
    const std::vector<eItemType> props = std::move(vPropOnLaunch);
    vPropOnLaunch.clear();
    // The order of the clicks counts. From one ball, add three then split gives 4 and then 16, if
    // the cap allows; split first gives 4 and then 7.
    for (eItemType kind : props) {
        auto item = std::make_shared<tagItem>();
        item->nType = kind;
        TriggerProp(item);
    }
}

void GamePlayTest::BuyPropCallBack(int code, eItemType kind) {
    m_data.bPause = false;
    if (code != 73) return;  // 72 closed the dialog without buying
    UpdatePropCt();
    // In flight the click is repeated, so the usual path takes one from the stock and uses it at
    // once. Before the launch the pack just stays in the stock.
    if (m_data.bLaunched) PropBtnClick(kind);
}
