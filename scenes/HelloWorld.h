#pragma once
// The home scene: continue the main levels, open the level maps, and reach the
// store, the settings and the reward offers. Rebuilt from scratch on every visit.
#include <memory>
#include <utility>
#include <vector>

#include "app/SceneBase.h"
#include "platform/ui/Widget.h"
#include "ui/UIType.h"

class HelloWorld : public SceneBase {
public:
    static std::shared_ptr<HelloWorld> create();
    static std::shared_ptr<HelloWorld> createScene() { return create(); }

    bool init() override;

    /// Bound to every button of the scene: a touch ending on it runs BtnClick.
    void touchEvent(pf::Widget* sender, pf::Widget::TouchEventType type);
    /// Acts on the button's name.
    void BtnClick(pf::Widget* button);
    /// Packs the visible side buttons into their group's slots.
    void UpdateListBtn();

    void onKeyReleased(pf::KeyCode key, pf::Event* event) override;
    void CallBackPopUI(int code) override;
    void UpdateLanguage() override;

    /// The home video paid out: records its time, credits a drawn amount, hides the offer.
    void HomeVideoReward();
    /// The novice gift bought: five of each prop, 400 gold, and the offer gone for good.
    void NoviceGiftBought();
    /// The daily reward dialog over the scene with reward x multiplier, the claim recorded.
    void ShowDailyReward(std::pair<int, int> reward, int multiplier);
    /// The double daily claim: a video, then the reward dialog with twice the day's reward.
    void ClaimDailyDouble();
    /// The home video's amount for a player holding gold: one of twelve candidates,
    /// the low ones weighted double above 299 gold, the high ones otherwise.
    static int DrawHomeVideoGold(int gold);

    /// The side buttons in list order with their home positions (exposed for tests).
    const std::vector<std::pair<pf::Node*, pf::Vec2>>& GetListBtn() const { return m_vListBtn; }

private:
    void BindButton(pf::Node* node);
    void StartRedDot(pf::Node* button);
    void HideRedDot(pf::Node* button);
    void ShowUI(eUIType type, bool animate);

    // Side buttons and their home positions, in the order gift, daily, turntable, video.
    std::vector<std::pair<pf::Node*, pf::Vec2>> m_vListBtn;
};
