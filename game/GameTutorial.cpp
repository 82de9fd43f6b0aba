// The overlays that teach the two gestures on the first two levels: a dimmer,
// a line of text and the scene's hand sliding where the finger should go (in
// hard mode under the mode's name).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "i18n/LanguageManager.h"
#include "platform/render/Fonts.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kGuideBg = "GuideBg";
constexpr const char* kGuideTx = "GuideTx";
constexpr const char* kGuideMode = "GuideMode";
// The buttons that stand beside the paddle's line on the scene itself.
const char* const kSideButtons[] = {"BtnAdd3", "BtnSplit3", "BtnVideoSkip"};
constexpr float kGuideGap = 12.f;      // between the text and a button or the screen's edge, design units
constexpr float kGuideBottom = 6.f;    // the lowest the text may reach above the screen's bottom edge
constexpr float kHandGap = 2.f;        // between the hand's picture and the text, design units
constexpr float kHandMinScale = 0.5f;  // a smaller hand is no longer seen as one at a glance
constexpr float kModeAbove = 180.f;    // the mode's name at least this far above the launch point

// The box node covers with its children (a prop button's count hangs out of
// it), in the scene's space.
pf::Rect BoxInScene(const pf::Node& scene, const pf::Node& node) {
    const pf::Size s = node.getContentSize();
    const pf::Vec2 corners[4] = {{0.f, 0.f}, {s.width, 0.f}, {0.f, s.height}, {s.width, s.height}};
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
    for (int i = 0; i < 4; ++i) {
        const pf::Vec2 p = scene.convertToNodeSpace(node.convertToWorldSpace(corners[i]));
        x0 = i ? std::min(x0, p.x) : p.x;
        y0 = i ? std::min(y0, p.y) : p.y;
        x1 = i ? std::max(x1, p.x) : p.x;
        y1 = i ? std::max(y1, p.y) : p.y;
    }
    for (const auto& child : node.getChildren()) {
        if (!child->isVisible()) continue;
        const pf::Rect c = BoxInScene(scene, *child);
        x0 = std::min(x0, c.getMinX());
        y0 = std::min(y0, c.getMinY());
        x1 = std::max(x1, c.getMaxX());
        y1 = std::max(y1, c.getMaxY());
    }
    return pf::Rect(x0, y0, x1 - x0, y1 - y0);
}

// The guide's text stays centred where the guide puts it, at its table's size.
// A line longer than the room between the buttons beside it (mirrored about
// its centre, within the screen) wraps onto more lines in that width, and a
// text that would then reach below the screen is lifted just enough.
void FitGuideText(pf::Text& text, const pf::Node& scene) {
    const pf::Vec2 at = text.getPosition();
    const pf::Size line = text.getAutoRenderSize();
    float half = std::min(at.x, g_szScreen.width - at.x) - kGuideGap;
    for (const char* name : kSideButtons) {
        const pf::Node* button = scene.getChildByName(name);
        if (!button || !button->isVisible()) continue;
        const pf::Rect box = BoxInScene(scene, *button);
        // Only what stands beside two lines of text around its centre.
        if (box.getMaxY() < at.y - line.height || box.getMinY() > at.y + line.height) continue;
        if (box.getMaxX() <= at.x)
            half = std::min(half, at.x - box.getMaxX() - kGuideGap);
        else if (box.getMinX() >= at.x)
            half = std::min(half, box.getMinX() - at.x - kGuideGap);
    }
    const float width = 2.f * half;
    if (width <= 0.f || line.width + LanguageManager::kFitMargin <= width) return;

    const pf::Size wrapped = pf::measureText(text.getFontName(), text.getFontSize(), text.getString(), width);
    text.ignoreContentAdaptWithSize(false);
    text.setContentSize(pf::Size(width, wrapped.height));
    const float lowest = kGuideBottom + 0.5f * wrapped.height;
    if (at.y < lowest) text.setPositionY(lowest);
}

// The hand sweeps its line right above (level 1) or below (level 2) the text;
// a text of two lines would reach under its picture. The hand keeps its points
// and only its picture shrinks, about the fingertip, until it clears the text.
void ClearHandOfText(pf::Node& hand, const pf::Text& text) {
    hand.setScale(1.f);
    const pf::Rect box = hand.getBoundingBox();
    const pf::Vec2 point = hand.getPosition();
    const float textMid = text.getPositionY(), textHalf = 0.5f * text.getContentSize().height;
    float scale = 1.f;
    if (point.y > textMid) {
        const float below = point.y - box.getMinY();  // how far the picture hangs under its point
        if (below > 0.f) scale = (point.y - (textMid + textHalf) - kHandGap) / below;
    } else {
        const float above = box.getMaxY() - point.y;
        if (above > 0.f) scale = ((textMid - textHalf) - kHandGap - point.y) / above;
    }
    hand.setScale(std::clamp(scale, kHandMinScale, 1.f));
}

}  // namespace

void GamePlayTest::GuideTutorial(bool remove) {
    if (remove) {
        // Every touch lands here; once the overlay is gone these find nothing.
        if (getChildByName(kGuideBg)) removeChildByName(kGuideBg);
        if (getChildByName(kGuideTx)) removeChildByName(kGuideTx);
        if (getChildByName(kGuideMode)) removeChildByName(kGuideMode);
        GuideMoveYoyo({}, true);
        return;
    }

    const int level = DataManager::GetInstance()->GetCurLevel();
    if (level != 1 && level != 2) return;
    const bool below = level == 1;  // level 1 drags below the paddle, level 2 aims above it
    const pf::Vec2 l = m_data.v2Launch;

    auto dimmer = pf::LayerColor::create(pf::Color4B(0, 0, 0, 130), g_szScreen.width, g_szScreen.height);
    dimmer->setPosition(pf::Vec2(0.f, 0.f));
    dimmer->setName(kGuideBg);
    addChild(dimmer, 50);

    auto text = pf::Text::create("", "", 30.f);
    text->setPosition(pf::Vec2(l.x + 0.f, below ? l.y - 160.f : l.y + 180.f));
    text->setName(kGuideTx);
    if (!below) text->setTextColor(pf::Color4B(255, 255, 255, 255));
    addChild(text, 51);
    const char* key = below ? "guide_buttom" : "guide_top";
    LanguageManager::SetLocalText(text.get(), key);
    FitGuideText(*text, *this);

    const float y = below ? l.y - 50.f : l.y + 110.f;
    GuideMoveYoyo({pf::Vec2(l.x - 150.f, y), pf::Vec2(l.x + 150.f, y)}, false);
    if (pf::Sprite* hand = GetGuideHand()) ClearHandOfText(*hand, *text);
    if (DataManager::GetInstance()->GetGameMode() == MODE_HARD) ShowGuideMode(*text);
}

// The same gestures teach hard mode, under its name, so the player knows which
// mode this is. The name is a caption of its own in the open field above the
// guide, the ball and the launch point: as one more line of the guide it would
// meet the hand on a short screen, where level 1's text already sits on the
// bottom edge.
void GamePlayTest::ShowGuideMode(const pf::Text& guide) {
    auto mode = pf::Text::create("", "", 30.f);
    mode->setName(kGuideMode);
    mode->setTextColor(guide.getTextColor());
    LanguageManager::SetLocalText(mode.get(), "hard_level");
    const float half = 0.5f * mode->getContentSize().height;
    const pf::Vec2 l = m_data.v2Launch;
    float y = l.y + kModeAbove;
    y = std::max(y, guide.getPositionY() + 0.5f * guide.getContentSize().height + kGuideGap + half);
    for (const ItemPtr& ball : m_data.vBall)
        if (ball && ball->pNode)
            y = std::max(y, BoxInScene(*this, *ball->pNode).getMaxY() + kGuideGap + half);
    mode->setPosition(pf::Vec2(l.x, y));
    addChild(mode, 51);
}
