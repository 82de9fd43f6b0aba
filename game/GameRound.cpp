// Round flow: starting the round, the per-frame update with the time bar and
// the skip button, stars, hearts and the win check.
#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GameDialogs.h"
#include "game/GamePlayTest.h"
#include "game/HastySpace.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "platform/core/Actions.h"
#include "platform/render/DrawNode.h"
#include "platform/render/PhysicsSprite.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Widget.h"

namespace {
constexpr float kSkipDelay = 20.f;        // seconds of flight before skipping is offered
constexpr float kTimeBarDrain = 0.5f;     // percent per second of flight
constexpr float kTimeBarStep = 0.05f;     // smallest change of the bar, percent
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
    // The free start-prop offer from level 11 on comes with the offer dialogs.
}

void GamePlayTest::update(float dt) {
    tagData& d = m_data;
    if (d.bLose || d.bPause || !d.bLaunched) return;
    UpdatePhyWorld(dt);

    if (d.fVideoSkipTm <= kSkipDelay) {
        d.fVideoSkipTm += dt;
        if (d.fVideoSkipTm > kSkipDelay && d.pBtnVideoSkip && !d.pBtnVideoSkip->isVisible() &&
            d.vBall.size() <= 9 && d.vBrick.size() <= 14)
            d.pBtnVideoSkip->setVisible(true);
    }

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
    // Drawn into the prop selection dialog's preview area, which comes with that dialog.
}
