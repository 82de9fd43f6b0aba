// The overlays that teach the two gestures on the first two levels: a dimmer,
// a line of text and the scene's hand sliding where the finger should go.
#include <memory>
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "i18n/LanguageManager.h"
#include "platform/render/LayerColor.h"
#include "platform/ui/Text.h"

namespace {

constexpr const char* kGuideBg = "GuideBg";
constexpr const char* kGuideTx = "GuideTx";
const pf::Size kGuideTextBox(460.f, 80.f);  // design units

}  // namespace

void GamePlayTest::GuideTutorial(bool remove) {
    if (remove) {
        // Every touch lands here; once the overlay is gone these find nothing.
        if (getChildByName(kGuideBg)) removeChildByName(kGuideBg);
        if (getChildByName(kGuideTx)) removeChildByName(kGuideTx);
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
    // A box between the prop buttons on the left and its mirror on the right: a
    // long line wraps inside it instead of running under them or off the screen.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(kGuideTextBox);
    text->setPosition(pf::Vec2(l.x + 0.f, below ? l.y - 160.f : l.y + 180.f));
    text->setName(kGuideTx);
    if (!below) text->setTextColor(pf::Color4B(255, 255, 255, 255));
    addChild(text, 51);
    LanguageManager::SetLocalText(text.get(), below ? "guide_buttom" : "guide_top");

    const float y = below ? l.y - 50.f : l.y + 110.f;
    GuideMoveYoyo({pf::Vec2(l.x - 150.f, y), pf::Vec2(l.x + 150.f, y)}, false);
}
