// Round flow: starting the round, the per-frame update with the time bar and
// the skip button, stars, hearts and the win check.
#include <algorithm>
#include <vector>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "platform/core/Actions.h"
#include "platform/core/Random.h"
#include "platform/render/DrawNode.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Widget.h"
#include "ui/FreePropDlg.h"
#include "ui/PropDlg.h"
#include "ui/UIManager.h"

namespace {
constexpr float kSkipDelay = 20.f;        // seconds of flight before skipping is offered
constexpr size_t kSkipMaxBalls = 9;       // skipping is offered while at most this many balls fly
constexpr size_t kSkipMaxItems = 14;      // and at most this many level items are left
constexpr float kTimeBarDrain = 0.5f;     // percent per second of flight
constexpr float kTimeBarStep = 0.05f;     // smallest change of the bar, percent
constexpr int kCodeFreePropGranted = 75;  // the free prop dialog credited the prop

// From level 11 on, a round started without start props may offer one for a video.
void OfferFreeProp(GamePlayTest* game) {
    DataManager& dm = *DataManager::GetInstance();
    if (dm.GetCurLevel() < 11 || !game->GetStartProps().empty() || !dm.IsRewardOfferAllowed(REWARD_PROP) ||
        !EventManager::_obj().IsVideoReady())
        return;

    KeshAdSDK::setAdjustEvent(host_config::FreePropOfferToken());
    dm.MarkRewardOffered(REWARD_PROP);
    static const std::pair<int, int> kOffers[3] = {
        {ITEM_PROP_INFINITE_LIFE, 1}, {ITEM_PROP_CONTROL_ADD, 1}, {ITEM_PROP_FIRE_BALL, 1}};
    const std::pair<int, int> offer = kOffers[pf::Random::randInt(0, 2)];
    auto* dlg = dynamic_cast<FreePropDlg*>(
        UIManager::GetInstance()->ShowUI(game, UI_FREE_PROP, false, [game, offer](int code) {
            if (code == kCodeFreePropGranted) {
                KeshAdSDK::setAdjustEvent(host_config::FreePropGrantedToken());
                const auto kind = static_cast<eItemType>(offer.first);
                game->GetStartProps().push_back(kind);
                DataManager::GetInstance()->UpdatePropCt(kind, -1);
                game->UpdateStartProps();
            }
            UIManager::GetInstance()->HideUI(UI_FREE_PROP, false);
        }));
    if (dlg) dlg->SetPropType(offer);
}
}  // namespace

void GamePlayTest::InitGame() {
    DataManager& dm = *DataManager::GetInstance();
    const int level = dm.GetCurLevel();
    KeshAdSDK::runGameStart(level);

    // Level-start analytics, once per level ever (level 1 only on the first app start).
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    const int plays = store.getIntegerForKey("vantrelplaycount", 0);
    if ((level == 1 && plays == 1) || (level >= 2 && level <= 10)) {
        const std::string key = "1_lv" + to_stringEx(level) + "_start_lv";
        if (store.getBoolForKey(key, true)) {
            store.setBoolForKey(key, false);
            KeshAdSDK::setAdjustEvent(host_config::LevelStartToken(level));
        }
    }

    GuideTutorial(false);
    m_data.nLives -= 1;
    for (const ItemPtr& item : m_data.vBrick) CreateBrick(item);
    pf::PhysicsSprite* ball = CreateBall(m_data.v2BallRest, m_data.szBall);
    if (cpBody* body = ball ? ball->getBody() : nullptr) cpBodySetVelocity(body, cpvzero);
    CreateControlBody();
    m_data.szProtect = pf::Size(g_szDesign.width, 10.f);
    CreateProtectBody();
    OfferFreeProp(this);
}

void GamePlayTest::update(float dt) {
    KeyHold(dt);
    tagData& d = m_data;
    // Whichever dialog closed last and whoever opened it, the round runs again
    // as soon as no dialog holds it.
    if (d.bPause) ResumeIfUncovered();
    // A video or purchase of the host covers the round: it waits as a phone app
    // waits in the background while the host shows its screen.
    if (d.bLose || d.bPause || !d.bLaunched || KeshAdSDK::hostCoversGame()) return;
    UpdatePhyWorld(dt);

    // Checked every frame once the delay is over: the items may thin out much later.
    if (d.fVideoSkipTm <= kSkipDelay) d.fVideoSkipTm += dt;
    if (d.fVideoSkipTm > kSkipDelay && d.pBtnVideoSkip && !d.pBtnVideoSkip->isVisible() &&
        d.vBall.size() <= kSkipMaxBalls && d.vBrick.size() <= kSkipMaxItems)
        d.pBtnVideoSkip->setVisible(true);

    if (d.bLaunched && !d.bWin && !d.bLose && m_pTimeBar) {
        d.fTimeBarAcc += dt * kTimeBarDrain;
        if (d.fTimeBarAcc >= kTimeBarStep) {
            const float p = m_pTimeBar->getPercent();
            if (p - d.fTimeBarAcc > 0.f) {
                m_pTimeBar->setPercent(p - d.fTimeBarAcc);
                UpdateStars();
            }
            d.fTimeBarAcc = 0.f;
        }
    }

    if (d.bWin) return;
    for (const ItemPtr& prop : d.vProp)
        if (prop->pNode) prop->pNode->setPositionY(prop->pNode->getPositionY() - dt * 100.f);
}

void GamePlayTest::UpdateStars() {
    if (!pStarBar || !m_pTimeBar) return;
    const float p = m_pTimeBar->getPercent();
    for (int i = 0; i < 3; ++i) {
        pf::Node* marker = pStarBar->getChildByName(to_stringEx(i + 1));
        pf::Node* active = marker ? marker->getChildByName("Active") : nullptr;
        if (active) active->setVisible(p / 100.f >= vStarLine[static_cast<size_t>(i)]);
    }
}

int GamePlayTest::GetLitStars() const {
    int stars = 0;
    for (int i = 1; i <= 3 && pStarBar; ++i) {
        pf::Node* marker = pStarBar->getChildByName(to_stringEx(i));
        pf::Node* active = marker ? marker->getChildByName("Active") : nullptr;
        if (!active || !active->isVisible()) break;
        ++stars;
    }
    return stars;
}

void GamePlayTest::UpdateLife() {
    if (!pHeart) return;
    for (int k = 1; k <= 3; ++k) {
        pf::Node* heart = pHeart->getChildByName(to_stringEx(k));
        pf::Node* active = heart ? heart->getChildByName("Active") : nullptr;
        if (active) active->setVisible(!m_data.bInfiniteLife && m_data.nLives > k - 1);
    }
    if (m_data.bInfiniteLife)
        if (pf::Node* mark = pHeart->getChildByName("InfiniteLife")) mark->setVisible(true);
}

void GamePlayTest::CheckWin() {
    tagData& d = m_data;
    if (d.bWin || d.bLose) return;
    for (const ItemPtr& item : d.vBrick)
        if (item->nType == ITEM_BRICK && !item->bDead) return;
    d.bWin = true;
    // A won round is paused no more: the skip reward may arrive while the pause
    // dialog that the return from the host's video opened is up.
    UIManager::GetInstance()->CloseAtOnce(UI_PAUSE);
    const int stars = std::max(1, GetLitStars());
    DataManager& dm = *DataManager::GetInstance();
    dm.SetLevelStars(stars);
    dm.SetLoseCt(0, MODE_CURRENT, -1, -1);
    std::weak_ptr<pf::Node> self = shared_from_this();
    runAction(pf::Sequence::create({pf::DelayTime::create(0.2f), pf::CallFunc::create([self]() {
                                        if (auto s = std::static_pointer_cast<GamePlayTest>(self.lock()))
                                            game_dialogs::ShowWin(*s);
                                    })}));
}

void GamePlayTest::InitPreviewLayout() {
    auto* dlg = dynamic_cast<PropDlg*>(UIManager::GetInstance()->GetUINode(UI_PROP));
    if (!dlg) return;
    const tagPreviewLayout area = dlg->GetPreviewLayout();
    if (!area.pNode || !(area.szSize.width > 0.f) || !(area.szSize.height > 0.f)) return;
    // The bricks keep their places in the field; the drawing is the box round them,
    // shrunk as the whole field would be (a tall or wide level further, so that it
    // fits) and centred in the area.
    constexpr float kFieldSide = 720.f;
    const float hw = m_data.szCell.width / 2.f;
    const float hh = m_data.szCell.height / 2.f;
    struct Cell {
        pf::Vec2 c;
        pf::Color3B color;
    };
    std::vector<Cell> cells;
    float left = 1e9f, right = -1e9f, top = -1e9f, bottom = 1e9f;
    for (const ItemPtr& item : m_data.vBrick) {
        if (!item || (item->nType != ITEM_BRICK && item->nType != ITEM_GRAY_BRICK)) continue;
        if (item->nRow < 0 || item->nCol < 0 || static_cast<size_t>(item->nRow) >= m_data.vCellPos.size() ||
            static_cast<size_t>(item->nCol) >= m_data.vCellPos[static_cast<size_t>(item->nRow)].size())
            continue;
        const pf::Vec2 c = m_data.vCellPos[static_cast<size_t>(item->nRow)][static_cast<size_t>(item->nCol)];
        cells.push_back({c, item->nType == ITEM_GRAY_BRICK ? pf::Color3B::gray() : item->c3Color});
        left = std::min(left, c.x - hw), right = std::max(right, c.x + hw);
        bottom = std::min(bottom, c.y - hh), top = std::max(top, c.y + hh);
    }
    if (cells.empty()) return;
    const pf::Size box(right - left, top - bottom);
    const float scale = std::min(
        {area.szSize.width / kFieldSide, area.szSize.width / box.width, area.szSize.height / box.height});
    auto draw = pf::DrawNode::create(2.f);
    draw->setAnchorPoint(pf::Vec2(0.5f, 0.5f));
    draw->setContentSize(box);
    for (const Cell& cell : cells)
        draw->drawSolidRect(pf::Vec2(cell.c.x - hw - left, cell.c.y - hh - bottom),
                            pf::Vec2(cell.c.x + hw - left, cell.c.y + hh - bottom),
                            pf::Color4F(cell.color, 1.f));
    draw->setScale(scale);
    draw->setPosition(area.v2Pos);
    area.pNode->addChild(draw);
}
