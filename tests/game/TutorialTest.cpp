// The guide of levels 1 and 2: a dimmer, a text and the hand over the
// gesture's area at every start of those levels, gone with the first touch.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "i18n/LanguageManager.h"
#include "platform/render/Label.h"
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

// What the player reads at the start of levels 1 and 2 at each screen shape and
// in the longest languages: the text at its table's size, centred on the
// launch point, clear of the prop buttons and their counts, on screen and
// clear of the sweeping hand, which keeps its points.
struct GuideLook {
    int level;
    int frameW, frameH;
    const char* lang;
    bool hard;  // hard mode's guide has its name as one more line
};

class TutorialLook : public TutorialTest, public testing::WithParamInterface<GuideLook> {
protected:
    // node's box in the scene's space, children included (a button's count hangs out of it).
    pf::Rect BoxInScene(const pf::Node& node) {
        const pf::Size s = node.getContentSize();
        pf::Vec2 lo = Game().convertToNodeSpace(node.convertToWorldSpace(pf::Vec2()));
        pf::Vec2 hi = Game().convertToNodeSpace(node.convertToWorldSpace(pf::Vec2(s.width, s.height)));
        for (const auto& child : node.getChildren()) {
            const pf::Rect c = BoxInScene(*child);
            lo = pf::Vec2(std::min(lo.x, c.getMinX()), std::min(lo.y, c.getMinY()));
            hi = pf::Vec2(std::max(hi.x, c.getMaxX()), std::max(hi.y, c.getMaxY()));
        }
        return pf::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    // Where the text's glyphs are drawn (the label draws in its widget's space), in the scene's space.
    pf::Rect TextInScene(const pf::Text& text) {
        const pf::Rect r = text.getLabel()->getTextRect();
        const pf::Vec2 lo = Game().convertToNodeSpace(text.convertToWorldSpace(r.origin));
        const pf::Vec2 hi = Game().convertToNodeSpace(
            text.convertToWorldSpace(r.origin + pf::Vec2(r.size.width, r.size.height)));
        return pf::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
};

TEST_P(TutorialLook, TextStaysClearOfTheButtonsAndTheHand) {
    const GuideLook& c = GetParam();
    for (int n = 1; n <= 5; ++n) files.writeLevel(n, SealedLevel());
    test::DriverOptions o;
    o.width = c.frameW;
    o.height = c.frameH;
    o.lang = c.lang;
    if (c.hard) o.mode = "hard";
    Boot(SealedLevel(), c.level, o);
    const pf::Vec2 l = Data().v2Launch;
    pf::Text* text = GuideText();
    ASSERT_NE(text, nullptr);
    const std::string key = c.level == 1 ? "guide_buttom" : "guide_top";
    EXPECT_GE(text->getFontSize(), std::stof(LanguageManager::GetFontSizeByKey(key)) - 1.f)
        << "the table's size, wrapped rather than shrunk";

    const pf::Rect drawn = TextInScene(*text);
    EXPECT_NEAR(drawn.getMidX(), l.x, 1.f) << "centred on the launch point";
    EXPECT_GE(drawn.getMinX(), 0.f);
    EXPECT_LE(drawn.getMaxX(), g_szScreen.width);
    EXPECT_GE(drawn.getMinY(), 0.f) << "inside the screen";
    for (const char* name : {"BtnAdd3", "BtnSplit3"}) {
        const pf::Node* button = Game().getChildByName(name);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(BoxInScene(*button).intersectsRect(drawn))
            << name << " or its count lies under the text";
    }

    pf::Sprite* hand = Game().GetGuideHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->getPositionY(), l.y + (c.level == 1 ? -50.f : 110.f)) << "the hand keeps its line";
    EXPECT_GE(hand->getScale(), 0.5f);
    // The hand sweeps sideways only: no height of its picture may meet the text.
    const pf::Rect h = hand->getBoundingBox();
    EXPECT_TRUE(h.getMinY() >= drawn.getMaxY() || h.getMaxY() <= drawn.getMinY())
        << "hand " << h.getMinY() << ".." << h.getMaxY() << ", text " << drawn.getMinY() << ".."
        << drawn.getMaxY();

    // Hard mode's name: above all of the guide, the ball waiting on the paddle and the
    // hand's whole sweep, and under the round's header.
    auto* mode = Game().getChildByName<pf::Text>("GuideMode");
    ASSERT_EQ(mode != nullptr, c.hard);
    if (!mode) return;
    const pf::Rect name = TextInScene(*mode);
    EXPECT_NEAR(name.getMidX(), l.x, 1.f);
    EXPECT_GE(name.getMinY(), std::max(drawn.getMaxY(), h.getMaxY()));
    ASSERT_FALSE(Data().vBall.empty());
    EXPECT_GE(name.getMinY(), BoxInScene(*Data().vBall.front()->pNode).getMaxY())
        << "the name lies over the ball";
    const pf::Node* top = driver->find("Top");
    ASSERT_NE(top, nullptr);
    EXPECT_LE(name.getMaxY(), BoxInScene(*top).getMinY()) << "the name reaches under the header";
}

std::vector<GuideLook> GuideLooks() {
    std::vector<GuideLook> cases;
    for (int level : {1, 2})
        for (auto [w, h] : {std::pair{450, 800}, std::pair{450, 975}, std::pair{600, 800}})
            for (const char* lang : {"en", "de", "ru", "ja"})
                for (bool hard : {false, true}) cases.push_back({level, w, h, lang, hard});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialLook, testing::ValuesIn(GuideLooks()),
                         [](const testing::TestParamInfo<GuideLook>& info) {
                             const GuideLook& c = info.param;
                             return std::string(c.hard ? "Hard" : "") + "Level" + std::to_string(c.level) +
                                    "_" + std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + "_" +
                                    c.lang;
                         });
