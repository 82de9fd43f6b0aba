/*
 * Builds full-screen covers from plain nodes and reports through a callback how the player left
 * them. Both screens follow one path: MakeCover adds a dark widget to the parent, labels and
 * buttons go onto it, TakeBack claims the Back key, and SetZ raises the finished tree. A button or
 * Back first calls Close, which hides the cover, and then the callback. Visibility is the shared
 * flag that stops a second answer while the hidden cover still waits to be removed.
 */
#include "host/HostOverlay.h"

#include <cmath>
#include <utility>

#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"
#include "platform/render/Label.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Widget.h"

namespace host_overlay {

namespace {

// Above the game's dialogs and notices.
constexpr float kOverlayZ = 10000.f;

// Raises the node and its whole subtree. Nodes added later are not reached, so both screens call
// this once everything is in place.
void SetZ(pf::Node* node) {
    node->setGlobalZOrder(kOverlayZ);
    for (const auto& child : node->getChildren()) SetZ(child.get());
}

std::shared_ptr<pf::Widget> MakeCover(pf::Node* parent) {
    const pf::Size size = pf::Director::getInstance().getVisibleSize();
    auto cover = pf::Widget::create();
    cover->setName("HostOverlay");
    cover->setContentSize(size);
    cover->setPosition(size.width / 2, size.height / 2);
    cover->setTouchEnabled(true);
    cover->addChild(pf::LayerColor::create(pf::Color4B(0, 0, 0, 220), size.width, size.height));
    parent->addChild(cover);
    return cover;
}

std::shared_ptr<pf::Label> AddLabel(pf::Node* cover, const std::string& name, const std::string& text,
                                    float size, float y) {
    auto label = pf::Label::create(text, std::string(), size);
    label->setName(name);
    label->setTextColor(pf::Color4B(255, 255, 255, 255));
    label->setPosition(cover->getContentSize().width / 2, y);
    cover->addChild(label);
    return label;
}

std::shared_ptr<pf::Button> AddButton(pf::Widget* cover, const std::string& name, const std::string& title,
                                      pf::Vec2 at, std::function<void()> pressed) {
    auto button = pf::Button::create();
    button->setName(name);
    button->setContentSize(pf::Size(160.f, 56.f));
    button->addChild(pf::LayerColor::create(pf::Color4B(70, 110, 200, 255), 160.f, 56.f));
    // A label child of our own: the title would sit under the colour layer.
    auto label = pf::Label::create(title, std::string(), 26.f);
    label->setTextColor(pf::Color4B(255, 255, 255, 255));
    label->setPosition(80.f, 28.f);
    button->addChild(label);
    button->setPosition(at);
    // The cover's tree owns this button and its listener, so a strong pointer here would form a
    // cycle and keep the cover alive.
    std::weak_ptr<pf::Node> weakCover = cover->getSharedPtr();
    button->addTouchEventListener([weakCover, pressed](pf::Widget*, pf::Widget::TouchEventType type) {
        if (type != pf::Widget::TouchEventType::ENDED) return;
        auto node = std::static_pointer_cast<pf::Widget>(weakCover.lock());
        // A closed cover stays in the tree for a moment, hidden. This test and the same one in
        // TakeBack let only the first press report.
        if (!node || !node->isVisible()) return;
        // The cover is hidden before the callback runs, so whatever the callback opens or changes
        // finds this screen already closed.
        Close(node.get());
        pressed();
    });
    cover->addChild(button);
    return button;
}

// The phone's host screens take the Back key themselves (it closes a video,
// cancels a purchase); the game under them never sees it.
void TakeBack(pf::Node* cover, std::function<void()> back) {
    auto listener = pf::EventListenerKeyboard::create();
    std::weak_ptr<pf::Node> weak = cover->getSharedPtr();
    // Gives the cover only for the Back key while the cover is visible, else null. The strong
    // pointer it returns also keeps the cover alive until the handler is done.
    auto taken = [weak](pf::KeyCode key) {
        auto node = weak.lock();
        return key == pf::KeyCode::KEY_BACK && node && node->isVisible() ? node : nullptr;
    };
    // The answer comes on release, but the press is stopped as well, so that the game does not see
    // half of a Back key stroke.
    listener->onKeyPressed = [taken](pf::KeyCode key, pf::Event* event) {
        if (taken(key)) event->stopPropagation();
    };
    listener->onKeyReleased = [taken, back](pf::KeyCode key, pf::Event* event) {
        auto node = taken(key);
        if (!node) return;
        event->stopPropagation();
        Close(node.get());
        back();
    };
    pf::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, cover);
}

// Rounds up, so 4.2 s left reads "Reward in 5 s" and a countdown of 0 s is not shown: from zero
// down the text says the reward is earned.
std::string CountdownText(float left) {
    if (left <= 0.f) return "Reward earned";
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

}  // namespace

// With a null parent nothing is shown and done is not called; the null result is the only sign.
std::shared_ptr<pf::Node> ShowVideo(pf::Node* parent, float seconds, std::function<void(bool watched)> done) {
    if (!parent) return nullptr;
    auto cover = MakeCover(parent);
    const pf::Size size = cover->getContentSize();
    AddLabel(cover.get(), "Title", "Rewarded video", 40.f, size.height * 0.62f);
    auto countdown = AddLabel(cover.get(), "Countdown", CountdownText(seconds), 30.f, size.height * 0.52f);
    // One counter shared by the countdown, the button and Back. They read it when pressed, not
    // when built: a 5 s video closed after 3 s has 2 s left and reports false.
    auto left = std::make_shared<float>(seconds);
    AddButton(cover.get(), "close", "close", pf::Vec2(size.width / 2, size.height * 0.36f),
              [left, done]() { done(*left <= 0.f); });
    TakeBack(cover.get(), [left, done]() { done(*left <= 0.f); });
    std::weak_ptr<pf::Label> weakLabel = countdown;
    cover->schedule(
        [left, weakLabel](float dt) {
            // The step that reaches zero has already set the final text, so later frames leave
            // counter and label alone.
            if (*left <= 0.f) return;
            *left -= dt;
            if (auto label = weakLabel.lock()) label->setString(CountdownText(*left));
        },
        0.f, "countdown");
    SetZ(cover.get());
    return cover;
}

// Only confirm reports true; cancel and Back both report false. As with the video, a null parent
// returns null without calling done.
std::shared_ptr<pf::Node> ShowPurchase(pf::Node* parent, int number, std::function<void(bool ok)> done) {
    if (!parent) return nullptr;
    auto cover = MakeCover(parent);
    const pf::Size size = cover->getContentSize();
    AddLabel(cover.get(), "Title", "Purchase", 40.f, size.height * 0.62f);
    AddLabel(cover.get(), "Product", "Product " + std::to_string(number), 30.f, size.height * 0.52f);
    AddButton(cover.get(), "confirm", "confirm", pf::Vec2(size.width * 0.3f, size.height * 0.36f),
              [done]() { done(true); });
    AddButton(cover.get(), "cancel", "cancel", pf::Vec2(size.width * 0.7f, size.height * 0.36f),
              [done]() { done(false); });
    TakeBack(cover.get(), [done]() { done(false); });
    SetZ(cover.get());
    return cover;
}

void Close(pf::Node* overlay) {
    if (!overlay) return;
    // Gives each scheduled removal its own key, so two overlays closed in the same frame do not
    // share one.
    static unsigned counter = 0;
    overlay->setVisible(false);
    if (auto* widget = dynamic_cast<pf::Widget*>(overlay)) widget->setTouchEnabled(false);
    // Touches arrive inside the dispatch loop; the tree goes away next frame.
    std::weak_ptr<pf::Node> weak = overlay->getSharedPtr();
    // Runs once. The weak pointer makes it do nothing if the overlay was destroyed together with
    // its scene in the meantime.
    pf::Director::getInstance().getScheduler().schedule(
        [weak](float) {
            if (auto node = weak.lock()) node->removeFromParent();
        },
        nullptr, 0.f, 0, 0.f, "HostOverlayClose" + std::to_string(++counter));
}

}  // namespace host_overlay
