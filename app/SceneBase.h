#pragma once
// The common base of the three full-screen scenes: input wiring, refresh on
// entering the stage, the gold counter, the coin flight and the tutorial hand.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/Geometry.h"
#include "platform/input/Events.h"
#include "platform/ui/Focus.h"

namespace pf {
class BitmapText;
class Sprite;
}  // namespace pf

class SceneBase : public pf::Scene {
public:
    bool init() override;
    void onEnter() override;

    // Input handlers, wired by init(). Keys the focus takes (arrows, Tab, Enter over
    // a dialog or a focusable screen) never reach them.
    virtual void onKeyPressed(pf::KeyCode key, pf::Event* event);
    virtual void onKeyReleased(pf::KeyCode key, pf::Event* event);
    /// How the scene's own buttons take the keyboard focus while no dialog covers it.
    virtual pf::SceneFocus FocusWhenBare() const { return pf::SceneFocus::ALWAYS; }
    /// Base: takes only the first finger (id 0 or less).
    virtual bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    virtual void onTouchMoved(pf::Touch* touch, pf::Event* event);
    virtual void onTouchEnded(pf::Touch* touch, pf::Event* event);
    virtual void onTouchCancelled(pf::Touch* touch, pf::Event* event);

    /// Result code of a popup this scene opened.
    virtual void CallBackPopUI(int code);
    /// Answer of a host event; base: nothing.
    virtual void EventCB(int event, bool ok);
    /// Re-applies every text of the scene.
    virtual void UpdateLanguage() {}
    /// Refreshes the prop counts the scene shows.
    virtual void UpdatePropCt() {}
    /// The app came back from the background; base: nothing.
    virtual void OnEnterForeground() {}
    /// The skin in use changed; a scene showing balls re-skins them. Base: nothing.
    virtual void UpdateBallSkin() {}

    /// Shows the player's gold in the gold counter, if the scene has one.
    void UpdateGold();
    /// Adds amount gold to the store and flies coins from `from` to target (or the
    /// gold counter); done runs when the last coin arrives. A from.x of FLT_MAX means
    /// the centre of the screen. With credit false the gold is in the store already
    /// (a purchase the event manager credited) and only flies.
    void GoldSplash(int amount, pf::Node* target, pf::Vec2 from, std::function<void()> done,
                    bool credit = true);
    /// Removes every flying coin at once; they never arrive.
    void GoldSplashStop();
    /// Moves the tutorial hand along points back and forth forever, or hides it.
    void GuideMoveYoyo(const std::vector<pf::Vec2>& points, bool hide);

    pf::Node* GetRootNode() const { return m_pRoot; }
    pf::Sprite* GetGuideHand() const { return m_pHand; }

    /// Coin counts and values of one GoldSplash call (exposed for tests).
    static std::vector<int> SplitGoldCoins(int amount);

protected:
    /// A dialog the scene base opens by itself (the free-gold offer) covers the
    /// scene (true) or has gone (false); the game scene freezes its round under it.
    virtual void OnOwnDialog(bool /*covering*/) {}

    pf::Node* m_pRoot = nullptr;            // the scene's layout, owned by the child tree
    pf::BitmapText* m_pGoldText = nullptr;  // home scene only
    pf::Sprite* m_pHand = nullptr;          // tutorial hand, made on first use

private:
    /// After the store closed: 20 gold for a video from level 11 on, when the
    /// reward-offer rule allows a gold offer and a video is ready.
    void TryFreeGoldOffer();

    std::weak_ptr<pf::Node> m_splashContainer;  // the counter the last GoldSplash bounces
    pf::Vec2 m_splashBaseScale{1.f, 1.f};       // its scale before any coin arrived
};
