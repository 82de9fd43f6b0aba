// The scene base: refresh on entering, the single finger, the coin flight to
// the gold counter and its stop, the store's result codes, and the tutorial hand.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Widget.h"
#include "tests/support/Driver.h"

namespace {

// A scene with the home scene's kind of gold counter: a text and a "BtnGold"
// in a box near the top right corner.
class CoinScene : public SceneBase {
public:
    static std::shared_ptr<CoinScene> create() { return pf::make<CoinScene>(); }
    bool init() override {
        if (!SceneBase::init()) return false;
        auto box = pf::Node::create();
        box->setPosition(560.f, 1200.f);
        auto text = pf::BitmapText::create();
        text->setPosition(40.f, 10.f);
        box->addChild(text);
        auto button = pf::Widget::create();
        button->setName("BtnGold");
        button->setTouchEnabled(true);
        box->addChild(button);
        addChild(box);
        container = box.get();
        gold = text.get();
        btnGold = button.get();
        // The base class counts in this label; the raw pointers beside it let the tests read what
        // happens to the counter's parts.
        m_pGoldText = text.get();
        return true;
    }
    // Both refreshes only write down their names, so a test can check their order.
    void UpdateLanguage() override { calls.push_back("language"); }
    void UpdatePropCt() override { calls.push_back("props"); }
    void onTouchMoved(pf::Touch*, pf::Event*) override { ++moves; }

    pf::Node* container = nullptr;
    pf::BitmapText* gold = nullptr;
    pf::Widget* btnGold = nullptr;
    std::vector<std::string> calls;
    int moves = 0;
};

// Looks at direct children only and adds each comparison as 0 or 1.
int Coins(const pf::Node& scene) {
    int n = 0;
    for (const auto& child : scene.getChildren()) n += child->getName() == "Splash";
    return n;
}

}  // namespace

class SceneBaseTest : public testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<test::Driver>();
        ASSERT_TRUE(driver->started());
        // The argument is a change, not a total: with 30 stored it adds 70, so each test starts at
        // 100.
        DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, 100 - Gold());
        auto s = CoinScene::create();
        scene = s.get();
        SwitchScene(s);
        // One frame lets the switch take effect before the running scene is compared.
        driver->step(1);
        ASSERT_EQ(driver->scene(), scene);
    }
    void TearDown() override { driver.reset(); }
    // The stored gold, as against the number on the counter that Shown reads: the two differ while
    // coins fly.
    static int Gold() { return DataManager::GetInstance()->GetPropCt(ITEM_GOLD); }
    int Shown() const { return std::stoi(scene->gold->getString()); }

    std::unique_ptr<test::Driver> driver;
    CoinScene* scene = nullptr;
};

TEST_F(SceneBaseTest, EnteringRefreshesTextsThenPropsThenGold) {
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"language", "props"}));
    EXPECT_EQ(scene->gold->getString(), "100");
}

TEST_F(SceneBaseTest, OnlyTheFirstFingerIsTaken) {
    pf::Touch first(0, {100.f, 100.f}), second(1, {100.f, 100.f}), mouse(-1, {100.f, 100.f});
    EXPECT_TRUE(scene->onTouchBegan(&first, nullptr));
    EXPECT_TRUE(scene->onTouchBegan(&mouse, nullptr));
    EXPECT_FALSE(scene->onTouchBegan(&second, nullptr));
    // Through the scene's own listener: a refused finger's moves never arrive.
    driver->touchDown({300.f, 300.f}, 1);
    driver->touchMove({310.f, 300.f}, 1);
    driver->touchUp({310.f, 300.f}, 1);
    EXPECT_EQ(scene->moves, 0);
    driver->touchDown({300.f, 300.f}, 0);
    driver->touchMove({310.f, 300.f}, 0);
    driver->touchUp({310.f, 300.f}, 0);
    EXPECT_EQ(scene->moves, 1);
}

// Coins times value plus extra is the amount: 330 is 16 coins of 20 and one of 10.
struct SplitCase {
    int amount;
    int coins;  // of the common value
    int value;
    int extra;  // the one more coin carrying the rest, 0 = none
};

class GoldCoins : public testing::TestWithParam<SplitCase> {};

TEST_P(GoldCoins, SplitAsTheAmountAsks) {
    const SplitCase& c = GetParam();
    std::vector<int> expected(static_cast<size_t>(c.coins), c.value);
    if (c.extra) expected.push_back(c.extra);
    EXPECT_EQ(SceneBase::SplitGoldCoins(c.amount), expected);
}

// The rows hold the turning points. Up to 300 there are 15 coins of growing value; from there the
// value stays at 20 and the coins grow to 20, as in 419 = 20 x 20 + 19; from 420 the value grows
// again. An amount below 15 leaves 15 coins of 0 and goes whole into the extra one.
INSTANTIATE_TEST_SUITE_P(Amounts, GoldCoins,
                         testing::Values(SplitCase{15, 15, 1, 0}, SplitCase{16, 15, 1, 1},
                                         SplitCase{20, 15, 1, 5}, SplitCase{299, 15, 19, 14},
                                         SplitCase{300, 15, 20, 0}, SplitCase{330, 16, 20, 10},
                                         SplitCase{419, 20, 20, 19}, SplitCase{420, 20, 21, 0},
                                         SplitCase{500, 20, 25, 0}, SplitCase{2850, 20, 142, 10},
                                         SplitCase{7, 15, 0, 7}, SplitCase{0, 15, 0, 0}));

TEST_F(SceneBaseTest, CounterCountsUpCoinByCoinToTheStoredGold) {
    int done = 0;
    // Twenty splits into 15 coins of 1 and one of 5. An x of FLT_MAX gives no start point of its
    // own. While the coins fly, the button takes no touches and its box is raised to order 9.
    scene->GoldSplash(20, nullptr, pf::Vec2(FLT_MAX, 0.f), [&done] { ++done; });
    // The gold is stored at once; the counter waits for the coins.
    EXPECT_EQ(Gold(), 120);
    EXPECT_EQ(Shown(), 100);
    EXPECT_EQ(Coins(*scene), 16);
    EXPECT_FALSE(scene->btnGold->isTouchEnabled());
    EXPECT_FLOAT_EQ(scene->container->getGlobalZOrder(), 9.f);
    // Coins start from around the screen's centre.
    for (const auto& child : scene->getChildren())
        if (child->getName() == "Splash") {
            EXPECT_NEAR(child->getPositionY(), g_szScreen.height / 2, 60.f);
        }

    std::vector<int> shown;
    // Runs 4 s, past the last landing at 0.1 x 15 + 1.55 = 3.05 s. The steps are shorter than the
    // 0.1 s between landings, so each coin shows up as its own value.
    for (int f = 0; f < 400; ++f) {
        driver->step(1, 0.01f);
        if (Shown() != (shown.empty() ? 100 : shown.back())) shown.push_back(Shown());
    }
    // Coin i lands 0.1 i + 1.55 s after the call: fifteen of 1, then the 5.
    std::vector<int> expected;
    for (int i = 1; i <= 15; ++i) expected.push_back(100 + i);
    expected.push_back(120);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Coins(*scene), 0);
    EXPECT_TRUE(scene->btnGold->isTouchEnabled());
    EXPECT_FLOAT_EQ(scene->container->getGlobalZOrder(), 0.f);
}

TEST_F(SceneBaseTest, FirstCoinLandsAfterItsFlight) {
    scene->GoldSplash(15, nullptr, pf::Vec2(FLT_MAX, 0.f), nullptr);
    // Stops just before the landing at 0.75 + 0.8 = 1.55 s; the next run ends at 1.6 s, before
    // coin 1 lands at 1.65 s.
    driver->run(1.5f, 0.01f);
    EXPECT_EQ(Shown(), 100) << "coin 0 starts its 0.8 s flight 0.75 s after the call";
    driver->run(0.1f, 0.01f);
    EXPECT_EQ(Shown(), 101);
    EXPECT_EQ(Coins(*scene), 14);
}

TEST_F(SceneBaseTest, StoppedCoinsNeverArrive) {
    int done = 0;
    scene->GoldSplash(300, nullptr, pf::Vec2(200.f, 300.f), [&done] { ++done; });
    // The 15 coins are worth 20 each; landings at 1.55, 1.65, 1.75, 1.85 and 1.95 s bring the
    // counter from 100 to 200.
    driver->run(2.f, 0.01f);  // coins 0 to 4 have landed
    EXPECT_EQ(Shown(), 200);
    scene->GoldSplashStop();
    EXPECT_EQ(Coins(*scene), 0);
    driver->run(5.f, 0.01f);
    EXPECT_EQ(Shown(), 200) << "a stopped coin adds nothing";
    EXPECT_EQ(done, 0) << "the completion never runs";
    EXPECT_EQ(Gold(), 400) << "the gold itself was stored at the call";
}

TEST_F(SceneBaseTest, ClosingTheStoreStopsTheCoinsAndShowsTheStoredGold) {
    scene->GoldSplash(50, nullptr, pf::Vec2(FLT_MAX, 0.f), nullptr);
    driver->step(10);
    // Unlike GoldSplashStop alone, which leaves the counter where it was, this also brings it to
    // the stored 150.
    scene->CallBackPopUI(9);
    EXPECT_EQ(Coins(*scene), 0);
    EXPECT_EQ(Shown(), 150) << "the stopped coins' gold was stored; the counter must not lag behind";
    driver->run(4.f);
    EXPECT_EQ(Shown(), 150);
}

TEST_F(SceneBaseTest, SplashWithoutTargetFliesToTheCorner) {
    // This scene sets no gold counter, yet the coins must still fly, vanish and run the
    // completion.
    auto plain = pf::make<SceneBase>();
    SwitchScene(plain);
    driver->step(1);
    int done = 0;
    plain->GoldSplash(16, nullptr, pf::Vec2(300.f, 300.f), [&done] { ++done; });
    EXPECT_EQ(Gold(), 116);
    driver->run(4.f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Coins(*plain), 0);
}

TEST_F(SceneBaseTest, StoreResultsRefreshTheGoldCounter) {
    struct Case {
        int code;
        bool refresh;
    };
    for (const Case& c :
         {Case{23, false}, Case{24, true}, Case{63, true}, Case{64, false}, Case{70, false}}) {
        // A false 0 on the counter makes a refresh visible, as the stored gold is 100. The pairs
        // 23, 24 and 63, 64 mark the edges between codes that refresh and codes that do not.
        scene->gold->setString("0");
        scene->CallBackPopUI(c.code);
        EXPECT_EQ(scene->gold->getString(), c.refresh ? "100" : "0") << "code " << c.code;
    }
}

class GuideHandTest : public SceneBaseTest {
protected:
    // Needs an earlier GuideMoveYoyo with a path, as the hand is null before that.
    pf::Vec2 HandAt() const { return scene->GetGuideHand()->getPosition(); }
};

TEST_F(GuideHandTest, TracesThePathThereAndBackAtFiveHundredUnitsPerSecond) {
    const std::vector<pf::Vec2> path = {{100.f, 100.f}, {600.f, 100.f}, {600.f, 350.f}};
    scene->GuideMoveYoyo(path, false);
    pf::Sprite* hand = scene->GetGuideHand();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getLocalZOrder(), 52);
    EXPECT_EQ(hand->getAnchorPoint(), pf::Vec2(0.2f, 0.8f));
    // Out 1 s and 0.5 s, a 0.1 s pause, back 0.5 s and 1 s, a 0.1 s pause: 3.2 s a round.
    struct Sample {
        float t;
        pf::Vec2 at;
    };
    // At 1.85 s the way back has run for 0.25 s since 1.6 s, 125 units down from 350 to 225. The
    // last two lie 0.5 s into the second and third rounds, at 3.2 + 0.5 and 6.4 + 0.5.
    const Sample samples[] = {
        {0.f, {100.f, 100.f}},   {0.5f, {350.f, 100.f}},  {1.f, {600.f, 100.f}},  {1.25f, {600.f, 225.f}},
        {1.55f, {600.f, 350.f}}, {1.85f, {600.f, 225.f}}, {2.6f, {350.f, 100.f}}, {3.15f, {100.f, 100.f}},
        {3.7f, {350.f, 100.f}},  {6.9f, {350.f, 100.f}},
    };
    float now = 0.f;
    for (const Sample& s : samples) {
        // Runs only the time since the last sample, so the samples must stand in rising order.
        driver->run(s.t - now, 0.01f);
        now = s.t;
        EXPECT_NEAR(HandAt().x, s.at.x, 0.6f) << "at " << s.t << " s";
        EXPECT_NEAR(HandAt().y, s.at.y, 0.6f) << "at " << s.t << " s";
    }
}

TEST_F(GuideHandTest, HideStopsItAndShowRestartsIt) {
    scene->GuideMoveYoyo({}, true);
    EXPECT_EQ(scene->GetGuideHand(), nullptr) << "hiding a hand never shown makes none";
    scene->GuideMoveYoyo({{100.f, 100.f}, {600.f, 100.f}}, false);
    driver->run(0.5f, 0.01f);
    scene->GuideMoveYoyo({}, true);
    // Taken halfway along the path; if the movement went on unseen, the position would change
    // during the next second.
    const pf::Vec2 stopped = HandAt();
    EXPECT_FALSE(scene->GetGuideHand()->isVisible());
    driver->run(1.f, 0.01f);
    EXPECT_EQ(HandAt(), stopped);
    scene->GuideMoveYoyo({{200.f, 200.f}}, false);
    EXPECT_TRUE(scene->GetGuideHand()->isVisible());
    driver->run(1.f, 0.01f);
    EXPECT_EQ(HandAt(), pf::Vec2(200.f, 200.f)) << "a single point keeps the hand still";
}
