/*
 * Builds the full-screen covers that stand for the host's own screens and hands the player's
 * choice to a callback. Each Show function makes a cover under the given parent, adds texts and
 * buttons, binds the Back key and raises the whole tree with SetZ at the end; with no parent it
 * returns null and the callback does not run. A button or Back hides the cover through Close and
 * then calls back, and since both ignore a hidden cover, one overlay gives at most one answer. The
 * scheduler removes the tree afterwards.
 */
#include "host/HostOverlay.h"

#include <cmath>
#include <utility>

#include "host/PackTable.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/input/EventDispatcher.h"
#include "platform/input/Events.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace host_overlay {

namespace {

// Above the game's dialogs and notices.
constexpr float kOverlayZ = 10000.f;
// The face the words of a page sit on, design units: opaque, so nothing of the
// game shows through them.
constexpr float kCardWidth = 600.f;
constexpr float kCardHeight = 440.f;
const pf::Color4B kCardColor(34, 42, 70, 255);
const pf::Color4B kBackdrop(0, 0, 0, 200);  // the game, dimmed, around the card
// Paired buttons stand 140 either side of the card's middle: with a width of 220 each spans 30 to
// 250 from it, which leaves 60 between them and 50 to the edge of the 600 wide card.
constexpr float kButtonWidth = 220.f;
constexpr float kButtonHeight = 76.f;

// The global order is set node by node down the tree, so this has to run after the last child is
// added; a node added later would keep its own order.
void SetZ(pf::Node* node) {
    node->setGlobalZOrder(kOverlayZ);
    for (const auto& child : node->getChildren()) SetZ(child.get());
}

std::shared_ptr<pf::Widget> MakeCover(pf::Node* parent, const pf::Color4B& shade) {
    const pf::Size size = pf::Director::getInstance().getVisibleSize();
    auto cover = pf::Widget::create();
    cover->setName("HostOverlay");
    cover->setContentSize(size);
    cover->setPosition(size.width / 2, size.height / 2);
    cover->setTouchEnabled(true);
    cover->addChild(pf::LayerColor::create(shade, size.width, size.height));
    parent->addChild(cover);
    return cover;
}

// A cover with the card in its middle; returns the card's lower edge.
std::shared_ptr<pf::Widget> MakeCardCover(pf::Node* parent, float& cardBottom) {
    auto cover = MakeCover(parent, kBackdrop);
    const pf::Size size = cover->getContentSize();
    auto card = pf::LayerColor::create(kCardColor, kCardWidth, kCardHeight);
    card->setName("Card");
    // On a visible height of 1280 this is (1280 - 440) / 2 = 420, and callers lay out their texts
    // and buttons upward from it.
    cardBottom = (size.height - kCardHeight) / 2;
    card->setPosition((size.width - kCardWidth) / 2, cardBottom);
    cover->addChild(card);
    return cover;
}

// A text of the table's key (or text, when given) fitted to a box of width x
// height centred on (x, y).
std::shared_ptr<pf::Text> AddText(pf::Node* cover, const std::string& name, const std::string& key,
                                  const std::string& text, float width, float height, pf::Vec2 at) {
    auto label = pf::Text::create();
    label->setName(name);
    label->setTextColor(pf::Color4B(255, 255, 255, 255));
    label->setContentSize(pf::Size(width, height));
    label->setPosition(at);
    LanguageManager::SetLocalText(label.get(), key, text);
    cover->addChild(label);
    return label;
}

std::shared_ptr<pf::Button> AddButton(pf::Widget* cover, const std::string& name, const std::string& key,
                                      const pf::Color4B& color, pf::Vec2 at, std::function<void()> pressed) {
    auto button = pf::Button::create();
    button->setName(name);
    button->setContentSize(pf::Size(kButtonWidth, kButtonHeight));
    button->addChild(pf::LayerColor::create(color, kButtonWidth, kButtonHeight));
    // A text child of our own: the title would sit under the colour layer.
    AddText(button.get(), "Text", key, std::string(), kButtonWidth - 16.f, kButtonHeight - 20.f,
            pf::Vec2(kButtonWidth / 2, kButtonHeight / 2));
    button->setPosition(at);
    // Held weakly, because the cover owns the button and the button owns this listener; a strong
    // pointer would close a ring and none of the three would be freed.
    std::weak_ptr<pf::Node> weakCover = cover->getSharedPtr();
    button->addTouchEventListener([weakCover, pressed](pf::Widget*, pf::Widget::TouchEventType type) {
        if (type != pf::Widget::TouchEventType::ENDED) return;
        auto node = std::static_pointer_cast<pf::Widget>(weakCover.lock());
        // Close hides the cover at once but leaves it in the tree until a later scheduler run, so
        // a hidden cover means an answer was already given or the overlay was replaced.
        if (!node || !node->isVisible()) return;
        // Closed first, since pressed may put up a new overlay or end the run.
        Close(node.get());
        pressed();
    });
    cover->addChild(button);
    return button;
}

const pf::Color4B kPrimary(70, 110, 200, 255);
const pf::Color4B kSecondary(96, 100, 116, 255);

// The phone's host screens take the Back key themselves (it closes a video,
// cancels a purchase); the game under them never sees it.
void TakeBack(pf::Node* cover, std::function<void()> back) {
    auto listener = pf::EventListenerKeyboard::create();
    std::weak_ptr<pf::Node> weak = cover->getSharedPtr();
    auto taken = [weak](pf::KeyCode key) {
        auto node = weak.lock();
        return key == pf::KeyCode::KEY_BACK && node && node->isVisible() ? node : nullptr;
    };
    listener->onKeyPressed = [taken](pf::KeyCode key, pf::Event* event) {
        // The press is swallowed but closes nothing. If it closed the cover, the release that
        // follows would find it hidden and pass on to the game.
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

// Whole seconds left, shown; 0 once the reward is earned.
int SecondsLeft(float left) {
    // Rounded up, so 4.2 shows as 5 and 0.3 as 1; the result is 0 exactly when left <= 0, the same
    // test that decides whether the video counts as watched.
    return left <= 0.f ? 0 : static_cast<int>(std::ceil(left));
}

void ShowCountdown(pf::Text* label, int seconds) {
    const LanguageKey& k = LanguageKey::obj();
    if (seconds <= 0) {
        LanguageManager::SetLocalText(label, k.host_video_done);
    } else {
        LanguageManager::SetLocalText(
            label, k.host_video_wait,
            LanguageManager::FormatNumber(LanguageManager::GetStringByKey(k.host_video_wait), seconds));
    }
}

// What the player is asked to pay for, as the store's own page names it.
std::string ProductText(int number) {
    const LanguageKey& k = LanguageKey::obj();
    const tagPack* pack = pack_table::Find(number);
    // The gift flag is tested before the gold amount, so a gift pack is named as a gift whatever
    // nGold holds. A number outside the pack table is shown as the number itself.
    if (pack && pack->bNoviceGift) return LanguageManager::GetStringByKey(k.novice_gift);
    if (pack)
        return LanguageManager::FormatNumber(LanguageManager::GetStringByKey(k.host_product_gold),
                                             pack->nGold);
    return LanguageManager::FormatNumber(LanguageManager::GetStringByKey(k.host_product), number);
}

}  // namespace

std::shared_ptr<pf::Node> ShowVideo(pf::Node* parent, float seconds, std::function<void(bool watched)> done) {
    if (!parent) return nullptr;
    const LanguageKey& k = LanguageKey::obj();
    // A video fills the screen: nothing of the game shows.
    auto cover = MakeCover(parent, pf::Color4B(0, 0, 0, 255));
    const pf::Size size = cover->getContentSize();
    AddText(cover.get(), "Title", k.host_video, std::string(), 600.f, 70.f,
            pf::Vec2(size.width / 2, size.height * 0.62f));
    auto countdown = AddText(cover.get(), "Countdown", k.host_video_wait, std::string(), 600.f, 56.f,
                             pf::Vec2(size.width / 2, size.height * 0.52f));
    ShowCountdown(countdown.get(), SecondsLeft(seconds));
    // The countdown and both ways of closing share this one value, so the answer is judged at the
    // moment of closing: of 5 seconds, closing after 3 leaves 2 and reports false.
    auto left = std::make_shared<float>(seconds);
    AddButton(cover.get(), "close", k.host_close, kSecondary, pf::Vec2(size.width / 2, size.height * 0.36f),
              [left, done]() { done(*left <= 0.f); });
    TakeBack(cover.get(), [left, done]() { done(*left <= 0.f); });
    std::weak_ptr<pf::Text> weakLabel = countdown;
    cover->schedule(
        [left, weakLabel](float dt) {
            // After the end the value stays put and the text for a finished video remains until
            // the player closes it; the countdown does not close the overlay by itself.
            if (*left <= 0.f) return;
            const int before = SecondsLeft(*left);
            *left -= dt;
            const int now = SecondsLeft(*left);
            // The text is set again only when the whole second changes: 4.01 less 0.02 is 3.99, so
            // 5 becomes 4, while a step from 4.5 to 4.48 touches nothing.
            if (auto label = weakLabel.lock(); label && now != before) ShowCountdown(label.get(), now);
        },
        0.f, "countdown");
    SetZ(cover.get());
    return cover;
}

std::shared_ptr<pf::Node> ShowPurchase(pf::Node* parent, int number, std::function<void(bool ok)> done) {
    if (!parent) return nullptr;
    const LanguageKey& k = LanguageKey::obj();
    float bottom = 0.f;
    auto cover = MakeCardCover(parent, bottom);
    const float mid = cover->getContentSize().width / 2;
    AddText(cover.get(), "Title", k.host_purchase, std::string(), kCardWidth - 60.f, 64.f,
            pf::Vec2(mid, bottom + kCardHeight - 70.f));
    // The text is passed ready made, because the wording of the key alone lacks the number that
    // ProductText fills in.
    AddText(cover.get(), "Product", k.host_product, ProductText(number), kCardWidth - 60.f, 56.f,
            pf::Vec2(mid, bottom + kCardHeight * 0.52f));
    AddButton(cover.get(), "confirm", k.buy, kPrimary, pf::Vec2(mid - 140.f, bottom + 80.f),
              [done]() { done(true); });
    AddButton(cover.get(), "cancel", k.host_cancel, kSecondary, pf::Vec2(mid + 140.f, bottom + 80.f),
              [done]() { done(false); });
    TakeBack(cover.get(), [done]() { done(false); });
    SetZ(cover.get());
    return cover;
}

std::shared_ptr<pf::Node> ShowPage(pf::Node* parent, const std::string& titleKey, const std::string& bodyKey,
                                   const std::string& body, std::function<void()> done) {
    if (!parent) return nullptr;
    const LanguageKey& k = LanguageKey::obj();
    float bottom = 0.f;
    auto cover = MakeCardCover(parent, bottom);
    const float mid = cover->getContentSize().width / 2;
    AddText(cover.get(), "Title", titleKey, std::string(), kCardWidth - 60.f, 64.f,
            pf::Vec2(mid, bottom + kCardHeight - 70.f));
    // An empty body lets the text of bodyKey show; the rank page passes a body because its number
    // has to be filled in first.
    AddText(cover.get(), "Body", bodyKey, body, kCardWidth - 60.f, 150.f,
            pf::Vec2(mid, bottom + kCardHeight * 0.5f));
    AddButton(cover.get(), "close", k.host_close, kPrimary, pf::Vec2(mid, bottom + 80.f), done);
    TakeBack(cover.get(), done);
    SetZ(cover.get());
    return cover;
}

std::shared_ptr<pf::Node> ShowQuestion(pf::Node* parent, const std::string& questionKey,
                                       std::function<void(bool yes)> done) {
    if (!parent) return nullptr;
    const LanguageKey& k = LanguageKey::obj();
    float bottom = 0.f;
    auto cover = MakeCardCover(parent, bottom);
    const float mid = cover->getContentSize().width / 2;
    AddText(cover.get(), "Question", questionKey, std::string(), kCardWidth - 60.f, 150.f,
            pf::Vec2(mid, bottom + kCardHeight * 0.62f));
    AddButton(cover.get(), "yes", k.yes, kSecondary, pf::Vec2(mid - 140.f, bottom + 80.f),
              [done]() { done(true); });
    AddButton(cover.get(), "no", k.no, kPrimary, pf::Vec2(mid + 140.f, bottom + 80.f),
              [done]() { done(false); });
    // Back means no, so leaving takes a press on the yes button.
    TakeBack(cover.get(), [done]() { done(false); });
    SetZ(cover.get());
    return cover;
}

void Close(pf::Node* overlay) {
    if (!overlay) return;
    static unsigned counter = 0;
    overlay->setVisible(false);
    if (auto* widget = dynamic_cast<pf::Widget*>(overlay)) widget->setTouchEnabled(false);
    // Touches arrive inside the dispatch loop; the tree goes away next frame.
    std::weak_ptr<pf::Node> weak = overlay->getSharedPtr();
    // Close may run twice for one cover, from the button and again from the caller's callback, so
    // each removal gets its own key. The weak pointer lets a removal do nothing if the cover was
    // destroyed first.
    pf::Director::getInstance().getScheduler().schedule(
        [weak](float) {
            if (auto node = weak.lock()) node->removeFromParent();
        },
        nullptr, 0.f, 0, 0.f, "HostOverlayClose" + std::to_string(++counter));
}

}  // namespace host_overlay
