// The guide of levels 1 and 2: a dimmer, a text and the hand over the
// gesture's area at every start of those levels, gone with the first touch.
#include <algorithm>
#include <string>
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "i18n/LanguageManager.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace {

using test::Brick;
using test::LevelJson;

// One brick under a grey floor: nothing ends the round by itself.
std::string SealedLevel() {
    std::vector<std::string> items = {Brick(0, 0)};
    for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
    return LevelJson(9, 9, items);
}

struct GuideCase {
    int level;
    bool shown;
    const char* key;
    float textDy;  // from the launch point
    float handDy;
};

}  // namespace

class TutorialTest : public GameFixture {
protected:
    pf::Node* Dimmer() { return Game().getChildByName("GuideBg"); }
    pf::Text* GuideText() { return Game().getChildByName<pf::Text>("GuideTx"); }
    bool HandShown() {
        pf::Sprite* hand = Game().GetGuideHand();
        return hand && hand->isVisible();
    }
};

class TutorialLevels : public TutorialTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(TutorialLevels, ShowsTheGuideOfTheLevel) {
    const GuideCase& c = GetParam();
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    Boot(SealedLevel(), c.level);
    if (!c.shown) {
        EXPECT_EQ(Dimmer(), nullptr);
        EXPECT_EQ(Game().getChildByName("GuideTx"), nullptr);
        EXPECT_FALSE(HandShown());
        return;
    }
    const pf::Vec2 l = Data().v2Launch;

    auto* dimmer = dynamic_cast<pf::LayerColor*>(Dimmer());
    ASSERT_NE(dimmer, nullptr) << "level " << c.level << " has no dimmer";
    EXPECT_EQ(dimmer->getLocalZOrder(), 50);
    EXPECT_EQ(dimmer->getOpacity(), 130);
    EXPECT_EQ(dimmer->getPosition(), pf::Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(dimmer->getContentSize().width, g_szScreen.width);
    EXPECT_FLOAT_EQ(dimmer->getContentSize().height, g_szScreen.height);

    pf::Text* text = GuideText();
    ASSERT_NE(text, nullptr) << "level " << c.level << " has no text";
    EXPECT_EQ(text->getLocalZOrder(), 51);
    EXPECT_FLOAT_EQ(text->getPosition().x, l.x);
    EXPECT_FLOAT_EQ(text->getPosition().y, l.y + c.textDy);
    EXPECT_EQ(text->getString(), LanguageManager::GetStringByKey(c.key));
    EXPECT_FALSE(text->getString().empty());
    if (c.level == 2) {
        EXPECT_EQ(text->getTextColor(), pf::Color4B(255, 255, 255, 255));
    } else {
        EXPECT_EQ(text->getTextColor(), pf::Text::create()->getTextColor()) << "level 1 keeps the default";
    }

    // The hand starts at the left end and has begun its sweep by now.
    ASSERT_TRUE(HandShown());
    const pf::Vec2 hand = Game().GetGuideHand()->getPosition();
    EXPECT_FLOAT_EQ(hand.y, l.y + c.handDy);
    EXPECT_GE(hand.x, l.x - 150.f);
    EXPECT_LT(hand.x, l.x);
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialLevels,
                         testing::Values(GuideCase{1, true, "guide_buttom", -160.f, -50.f},
                                         GuideCase{2, true, "guide_top", 180.f, 110.f},
                                         GuideCase{3, false, "", 0.f, 0.f}));

// The first touch ends the guide whatever it does: a drag of the paddle on
// level 1, an aim on level 2. Later touches find nothing and break nothing.
TEST_F(TutorialTest, AnyTouchRemovesTheGuide) {
    struct Touch {
        int level;
        float dy;  // from the launch point
    };
    for (const Touch t : {Touch{1, -120.f}, Touch{2, 200.f}}) {
        SCOPED_TRACE("level " + std::to_string(t.level));
        for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
        Boot(SealedLevel(), t.level);
        ASSERT_NE(Dimmer(), nullptr);
        const pf::Vec2 at = driver->launchPoint() + pf::Vec2(40.f, t.dy);
        driver->touchDown(at);
        EXPECT_EQ(Dimmer(), nullptr);
        EXPECT_EQ(GuideText(), nullptr);
        EXPECT_FALSE(HandShown());
        driver->touchMove(at + pf::Vec2(30.f, 0.f));
        driver->touchUp(at + pf::Vec2(30.f, 0.f));
        driver->step(30);
        EXPECT_FALSE(HandShown()) << "the hand stays hidden once the guide is gone";

        driver->touchDown(at);
        driver->touchUp(at);
        driver->step();
        EXPECT_EQ(Dimmer(), nullptr);
        EXPECT_FALSE(HandShown());
        driver.reset();
    }
}

// The hand sweeps the whole line below (level 1) or above (level 2) the
// paddle and never leaves it.
TEST_F(TutorialTest, HandSlidesBackAndForthAlongItsLine) {
    for (const GuideCase& c : {GuideCase{1, true, "", 0.f, -50.f}, GuideCase{2, true, "", 0.f, 110.f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
        Boot(SealedLevel(), c.level);
        const pf::Vec2 l = Data().v2Launch;
        pf::Sprite* hand = Game().GetGuideHand();
        ASSERT_NE(hand, nullptr);
        float lo = hand->getPosition().x, hi = lo;
        int turns = 0;
        float last = lo, dir = 0.f;
        for (int frame = 0; frame < 240; ++frame) {  // 4 s: at least one full sweep there and back
            driver->step();
            const pf::Vec2 p = hand->getPosition();
            EXPECT_NEAR(p.y, l.y + c.handDy, 0.01f) << "frame " << frame;
            EXPECT_GE(p.x, l.x - 150.f - 0.01f);
            EXPECT_LE(p.x, l.x + 150.f + 0.01f);
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
            const float d = p.x - last;
            if (d != 0.f) {
                if (dir != 0.f && (d > 0.f) != (dir > 0.f)) ++turns;
                dir = d;
            }
            last = p.x;
        }
        EXPECT_NEAR(lo, l.x - 150.f, 0.5f);
        EXPECT_NEAR(hi, l.x + 150.f, 0.5f);
        EXPECT_GE(turns, 2) << "the hand goes back and forth, not once across";
        driver.reset();
    }
}

// Nothing records that the guide was seen: replaying level 1 shows it again.
TEST_F(TutorialTest, ReplayShowsTheGuideAgain) {
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    Boot(SealedLevel(), 1);
    driver->touchDown(driver->launchPoint() + pf::Vec2(0.f, -120.f));
    driver->touchUp(driver->launchPoint() + pf::Vec2(0.f, -120.f));
    ASSERT_EQ(Dimmer(), nullptr);
    GamePlayTest* before = driver->game();
    Game().CallBackPopUI(1);  // the win dialog's replay
    driver->step(2);
    ASSERT_NE(driver->game(), nullptr);
    ASSERT_NE(driver->game(), before);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 1);
    EXPECT_NE(Dimmer(), nullptr);
    EXPECT_NE(GuideText(), nullptr);
    EXPECT_TRUE(HandShown());
}
