/*
 * Gives scenes their shared behaviour: input, refreshes on entry, answers to popup codes, and the
 * coin flight that shows gold being gained. Keys go to the focus first and reach the scene's
 * handlers only if it declines them. GoldSplash settles the stored gold at once and lets the
 * landing coins count the shown number up; GoldSplashStop cuts that short and restores the
 * counter. Closing the store stops the coins, refreshes the gold and may schedule the free-gold
 * offer. Callbacks that may run late hold the scene weakly and check it before use.
 */
#include "app/SceneBase.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <string>

#include "app/Helpers.h"
#include "app/ScreenFit.h"
#include "app/TouchListener.h"
#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "platform/core/Actions.h"
#include "platform/core/Ease.h"
#include "platform/core/Random.h"
#include "platform/input/EventDispatcher.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/FreePropDlg.h"
#include "ui/UIManager.h"

namespace {

constexpr int kCoinZ = 10;      // coins fly above everything
constexpr int kContainerZ = 9;  // the gold counter rises just below them
// In units per second: a stretch of 250 units takes 0.5 s.
constexpr float kHandSpeed = 500.f;
constexpr int kFreeGoldFromLevel = 11;  // the free-gold offer starts with this playable level
constexpr int kFreeGold = 20;
constexpr float kFreeGoldDelay = 0.3f;    // seconds after the store closed
constexpr int kCodeFreeGoldGranted = 75;  // the free prop dialog credited its reward

// The shared state of one GoldSplash call; the last closure to go frees it.
struct SplashState {
    // Coins landed so far; the one that brings this up to total runs the completion.
    int arrived = 0;
    int total = 0;
    // The nodes are held weakly because the counter may be gone before a coin lands; an arrival
    // then skips what is missing.
    std::weak_ptr<pf::Node> container;
    std::weak_ptr<pf::Node> targetText;
    std::weak_ptr<pf::Node> btnGold;
    pf::Vec2 baseScale{1.f, 1.f};  // the container's own scale, which each bounce returns to
    std::function<void()> done;
};

// Reaches the container and its direct children; nodes deeper down keep their order.
void SetGlobalZTree(pf::Node* container, float z) {
    container->setGlobalZOrder(z);
    for (const auto& child : container->getChildren()) child->setGlobalZOrder(z);
}

// A null node, or one that is no Widget, is passed over.
void SetTouchEnabled(pf::Node* node, bool on) {
    if (auto* w = dynamic_cast<pf::Widget*>(node)) w->setTouchEnabled(on);
}

// The number a counter text shows (within int), and a way to show another.
int ReadNumber(pf::Node* node) {
    // Stays empty for a node of neither type and then reads as 0, as does text that does not start
    // with a number. "3000000000" does not fit an int and is held at INT_MAX.
    std::string text;
    if (auto* b = dynamic_cast<pf::BitmapText*>(node)) text = b->getString();
    if (auto* t = dynamic_cast<pf::Text*>(node)) text = t->getString();
    const long long n = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

void ShowNumber(pf::Node* node, int value) {
    if (auto* b = dynamic_cast<pf::BitmapText*>(node))
        b->setString(to_stringEx(value));
    else if (auto* t = dynamic_cast<pf::Text*>(node))
        t->setString(to_stringEx(value));
}

}  // namespace

bool SceneBase::init() {
    if (!pf::Scene::init()) return false;
    UIManager::GetInstance()->ResetUI();  // the previous scene's dialogs died with it
    // Arrows, Tab and Enter move and press the focus of the top layer (a dialog,
    // a host screen or this scene) before the scene sees them.
    pf::Focus::getInstance().attach();
    auto keys = pf::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](pf::KeyCode key, pf::Event* e) {
        if (!pf::Focus::getInstance().handleKey(key, true)) onKeyPressed(key, e);
    };
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* e) {
        if (!pf::Focus::getInstance().handleKey(key, false)) onKeyReleased(key, e);
    };
    // Tied to this scene's place in the graph, so the raw this in both handlers does not outlive
    // the scene.
    pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, this);

    ListenToTouches(this, false);
    return true;
}

// Runs after init, when the labels built there exist. The counts follow UpdateLanguage so that the
// numbers they write are not overwritten by re-applied texts.
void SceneBase::onEnter() {
    pf::Scene::onEnter();
    pf::Focus::getInstance().setSceneFocus(this, FocusWhenBare());
    UpdateLanguage();
    UpdatePropCt();
    UpdateGold();
}

void SceneBase::onKeyPressed(pf::KeyCode, pf::Event*) {}
void SceneBase::onKeyReleased(pf::KeyCode, pf::Event*) {}
bool SceneBase::onTouchBegan(pf::Touch* touch, pf::Event*) {
    return touch->getId() <= 0;
}
void SceneBase::onTouchMoved(pf::Touch*, pf::Event*) {}
void SceneBase::onTouchEnded(pf::Touch*, pf::Event*) {}
void SceneBase::onTouchCancelled(pf::Touch*, pf::Event*) {}
void SceneBase::EventCB(int, bool) {}

// Code 9 closes the store, 24 to 63 only refresh the gold shown, and 64 closes the settings. Other
// codes do nothing here.
void SceneBase::CallBackPopUI(int code) {
    if (code == 9) {
        // Coins stop before the refresh below; one landing after it would add its value to a
        // number that already includes it.
        GoldSplashStop();
        UIManager::GetInstance()->HideUI(UI_STORE, false);
        // Stopped coins never reach the counter; it shows what the store holds.
        UpdateGold();
        TryFreeGoldOffer();
    } else if (code >= 24 && code <= 63) {
        UpdateGold();
    } else if (code == 64) {
        UIManager::GetInstance()->HideUI(UI_SET, true);  // the settings' close button
    }
}

void SceneBase::TryFreeGoldOffer() {
    DataManager& dm = *DataManager::GetInstance();
    // Unlock level 10 gets no offer, 11 can. The host is asked for a video only once the level and
    // the offer rule both agree.
    if (dm.GetUnlockLevel(MODE_CURRENT, -1) < kFreeGoldFromLevel || !dm.IsRewardOfferAllowed(REWARD_GOLD) ||
        !EventManager::_obj().IsVideoReady())
        return;
    // Marked before the delay, so closing the store again within those 0.3 s is judged with this
    // offer already on record.
    dm.MarkRewardOffered(REWARD_GOLD);
    std::weak_ptr<pf::Node> self = weak_from_this();
    auto open = [self]() {
        auto scene = std::static_pointer_cast<SceneBase>(self.lock());
        if (!scene) return;
        KeshAdSDK::setAdjustEvent(host_config::FreeGoldOfferToken());
        PopDlgBase* dlg =
            UIManager::GetInstance()->ShowUI(scene.get(), UI_FREE_PROP, false, [self](int code) {
                // The scene may be gone when the dialog answers. The grant is still reported and
                // the dialog hidden; only the scene's own refresh and unfreezing are skipped.
                auto s = std::static_pointer_cast<SceneBase>(self.lock());
                if (code == kCodeFreeGoldGranted) {
                    KeshAdSDK::setAdjustEvent(host_config::FreeGoldGrantedToken());
                    if (s) s->UpdateGold();
                }
                UIManager::GetInstance()->HideUI(UI_FREE_PROP, false);
                if (s) s->OnOwnDialog(false);
            });
        auto* offer = dynamic_cast<FreePropDlg*>(dlg);
        if (!offer) return;  // another free offer is on screen already
        offer->SetFreeGold(kFreeGold);
        // Reached only when this call opened the dialog, so the true has its matching false in the
        // callback above.
        scene->OnOwnDialog(true);
    };
    runAction(pf::Sequence::create({pf::DelayTime::create(kFreeGoldDelay), pf::CallFunc::create(open)}));
}

void SceneBase::UpdateGold() {
    if (m_pGoldText) m_pGoldText->setString(to_stringEx(DataManager::GetInstance()->GetPropCt(ITEM_GOLD)));
}

// Splits amount into coin values that add up to it exactly. 100 gives 15 coins of 6 and one of 10,
// 350 gives 17 of 20 and one of 10, and 1010 gives 20 of 50 and one of 10.
std::vector<int> SceneBase::SplitGoldCoins(int amount) {
    // Every amount flies coins, zero too: the completion (counter refresh, the
    // gold button and done) runs only when the last coin arrives.
    std::vector<int> coins;
    int count = 0, value = 0;
    // The three bands keep a flight between 15 and 21 coins, however large the amount.
    if (amount <= 299) {
        count = 15;
        value = amount / 15;
    } else if (amount <= 419) {
        count = amount / 20;
        value = 20;
    } else {
        count = 20;
        value = amount / 20;
    }
    coins.assign(static_cast<size_t>(count), value);
    // Integer division drops a remainder; it flies as one extra coin so that the counter does not
    // end short.
    const int rest = amount - count * value;
    if (rest != 0) coins.push_back(rest);
    return coins;
}

// The store is credited before any coin flies, so a stopped flight or a scene change costs the
// animation but no gold. In those cases done does not run, so nothing that must happen may depend
// on it.
void SceneBase::GoldSplash(int amount, pf::Node* target, pf::Vec2 from, std::function<void()> done,
                           bool credit) {
    // MatchFloat's slack grows with its inputs, to about 4e31 beside FLT_MAX, so the marker
    // matches itself while an ordinary x stays far outside.
    const pf::Vec2 start =
        MatchFloat(from.x, FLT_MAX) ? pf::Vec2(g_szScreen.width / 2, g_szScreen.height / 2) : from;
    pf::Vec2 end(g_szScreen.width, g_szScreen.height);
    if (!target) target = m_pGoldText;

    auto state = std::make_shared<SplashState>();
    state->done = std::move(done);
    if (credit) DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, amount);
    if (target && target->getParent()) {
        pf::Node* container = target->getParent();
        // Coins are children of the scene, not of the counter's container, so the target's place
        // is converted to world coordinates.
        end = container->convertToWorldSpace(target->getPosition());
        state->container = container->getSharedPtr();
        state->targetText = target->getSharedPtr();
        // A splash still bouncing this container has it mid-bounce: keep the scale it started from.
        if (m_splashContainer.lock().get() != container) {
            m_splashContainer = container->getSharedPtr();
            m_splashBaseScale = pf::Vec2(container->getScaleX(), container->getScaleY());
        }
        // Taken from the scene's record, not from the container: at the low point of a bounce the
        // container stands at 0.8 of its scale, and a second splash would take that as full size.
        state->baseScale = m_splashBaseScale;
        SetGlobalZTree(container, kContainerZ);
        // The gold button is off during the flight; the last arrival or GoldSplashStop turns it on
        // again.
        if (pf::Node* btn = container->getChildByName("BtnGold")) {
            SetTouchEnabled(btn, false);
            state->btnGold = btn->getSharedPtr();
        }
    } else {
        // With no counter to aim at, a hidden node at (width, height) takes the container's part,
        // so arrivals follow the same path.
        auto holder = pf::Node::create();
        holder->setPosition(end);
        holder->setVisible(false);
        addChild(holder);
        state->container = holder;
    }

    const std::vector<int> coins = SplitGoldCoins(amount);
    state->total = static_cast<int>(coins.size());
    pf::Size coinSize(30.f, 30.f);
    if (auto tex = pf::TextureCache::getInstance().addImage("img/Gold.png")) coinSize = tex->getContentSize();
    const float n = static_cast<float>(coins.size());
    const float w = coinSize.width, h = coinSize.height;
    std::weak_ptr<pf::Node> self = weak_from_this();

    for (size_t i = 0; i < coins.size(); ++i) {
        auto coin = pf::Sprite::create("img/Gold.png");
        // A missing image still flies as an empty sprite. Skipping the coin would leave arrived
        // short of total, and the completion would not run.
        if (!coin) coin = pf::Sprite::create();
        const float u1 = pf::Random::rand01(), u2 = pf::Random::rand01();
        // Scatters the coins around start: 15 coins 30 wide spread 45 units to either side, and a
        // height of 30 gives 7.5 up or down.
        const pf::Vec2 at(start.x - n * w / 10 + u1 * n * w / 5, start.y - h / 4 + u2 * h / 2);
        coin->setPosition(at);
        // GoldSplashStop finds the coins by this name.
        coin->setName("Splash");
        coin->setGlobalZOrder(kCoinZ);
        coin->setScale(0.f);
        coin->setOpacity(0);
        coin->setVisible(true);
        addChild(coin);

        // Each coin hovers 30 to 80 units up or down, at random, until its flight begins.
        const float bob = (pf::Random::rand01() < 0.5f ? 1.f : -1.f) * (30.f + 50.f * pf::Random::rand01());
        auto hover = pf::RepeatForever::create(pf::Sequence::create(
            {pf::MoveTo::create(0.7f, at + pf::Vec2(0.f, bob)), pf::MoveTo::create(0.7f, at)}));
        coin->runAction(hover);

        const int value = coins[i];
        // The coin's own actions hold the closures below, so they keep the coin raw and its hover
        // weak; strong references would form a cycle and keep the coin alive.
        pf::Node* coinRaw = coin.get();
        std::weak_ptr<pf::Action> hoverRef = hover;
        auto arrive = [self, state, value, coinRaw]() {
            auto scene = std::static_pointer_cast<SceneBase>(self.lock());
            if (!scene) return;
            coinRaw->removeFromParent();
            if (auto c = state->container.lock()) {
                // The bounce is relative: a counter laid out at another scale keeps it.
                const pf::Vec2 base = state->baseScale;
                // Coins land about as fast as a bounce lasts, so the previous bounce may still be
                // running. It is stopped and the scale reset before the next one starts. This ends
                // every action on the container, not just the bounce.
                c->stopAllActions();
                c->setScaleX(base.x);
                c->setScaleY(base.y);
                c->runAction(pf::Sequence::create({pf::ScaleTo::create(0.05f, base.x * 0.8f, base.y * 0.8f),
                                                   pf::ScaleTo::create(0.05f, base.x, base.y)}));
            }
            // Counted at arrival, not at the end of the bounce: the next coin's
            // bounce stops the container's actions and must not lose the count.
            // Gold stops at the end of int, and so does the counter counting up to it.
            if (auto t = state->targetText.lock())
                ShowNumber(t.get(), AddClamped(ReadNumber(t.get()), value));
            // Earlier coins leave here. The last one restores the counter's draw order and button,
            // then UpdateGold replaces the counted number with the stored one before done runs.
            if (++state->arrived < state->total) return;
            if (auto c = state->container.lock()) SetGlobalZTree(c.get(), 0);
            if (auto b = state->btnGold.lock()) SetTouchEnabled(b.get(), true);
            scene->UpdateGold();
            if (state->done) state->done();
        };
        const float i_f = static_cast<float>(i);
        // Coin i waits 0.05 * i s, hovers for 0.05 * (i + 1) + 0.7 s while it fades and grows in,
        // then flies for 0.8 s. Coin 0 lands at 1.55 s and each later one 0.1 s after the one
        // before. The hover is stopped before the flight because both move the coin.
        coin->runAction(pf::Sequence::create(
            {pf::DelayTime::create(0.05f * i_f),
             pf::Spawn::create({pf::FadeIn::create(0.5f), pf::ScaleTo::create(0.5f, 1.f),
                                pf::Sequence::create({pf::DelayTime::create(0.05f * (i_f + 1.f) + 0.7f),
                                                      pf::CallFunc::create([coinRaw, hoverRef]() {
                                                          if (auto a = hoverRef.lock())
                                                              coinRaw->stopAction(a.get());
                                                      }),
                                                      pf::EaseBackIn::create(pf::MoveTo::create(0.8f, end)),
                                                      pf::CallFunc::create(arrive)})})}));
    }
}

// Ends the flight without its completion: done does not run and the counter's number is not
// refreshed, so the caller calls UpdateGold itself.
void SceneBase::GoldSplashStop() {
    const auto& kids = getChildren();
    // Walked from the back because each removal shortens the list; the indices still to come keep
    // their nodes.
    for (size_t i = kids.size(); i-- > 0;) {
        pf::Node* child = kids[i].get();
        if (child->getName() != "Splash") continue;
        child->stopAllActions();
        child->removeFromParent();
    }
    // Coins stopped mid-bounce would leave the counter shrunk or grown for good.
    if (auto c = m_splashContainer.lock()) {
        c->stopAllActions();
        c->setScaleX(m_splashBaseScale.x);
        c->setScaleY(m_splashBaseScale.y);
        SetGlobalZTree(c.get(), 0);
        if (pf::Node* btn = c->getChildByName("BtnGold")) SetTouchEnabled(btn, true);
    }
    // Forgotten so that the next GoldSplash reads the container's scale afresh.
    m_splashContainer.reset();
}

// Hiding keeps the hand for later use. Empty points without hide stop a hand already made where it
// is and leave its visibility alone.
void SceneBase::GuideMoveYoyo(const std::vector<pf::Vec2>& points, bool hide) {
    if (!m_pHand) {
        // Nothing to hide, or no place to put a hand, so none is made.
        if (hide || points.empty()) return;
        auto hand = pf::Sprite::create("img/Hand.png");
        if (!hand) hand = pf::Sprite::create();
        hand->setAnchorPoint(pf::Vec2(0.2f, 0.8f));
        hand->setPosition(points.front());
        addChild(hand, 52);
        m_pHand = hand.get();
    }
    m_pHand->stopAllActions();
    if (hide) {
        m_pHand->setVisible(false);
        return;
    }
    if (points.empty()) return;
    m_pHand->setVisible(true);
    m_pHand->setPosition(points.front());
    // Points A, B, C give A-B-C, a pause, C-B-A and a pause, which ends where the next round
    // starts, so the loop has no jump. A single point adds no moves, and the two pauses alone keep
    // the hand resting there.
    std::vector<pf::ActionPtr> steps;
    for (size_t i = 1; i < points.size(); ++i)
        steps.push_back(pf::MoveTo::create(points[i].distance(points[i - 1]) / kHandSpeed, points[i]));
    steps.push_back(pf::DelayTime::create(0.1f));
    for (size_t i = points.size(); i-- > 1;)
        steps.push_back(pf::MoveTo::create(points[i].distance(points[i - 1]) / kHandSpeed, points[i - 1]));
    steps.push_back(pf::DelayTime::create(0.1f));
    m_pHand->runAction(pf::RepeatForever::create(pf::Sequence::create(std::move(steps))));
}
