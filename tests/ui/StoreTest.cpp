// The store: its two pages, gold packs credited only on the host's answer, free
// gold for videos within the day's allowance, ball skins for gold or a video,
// and the press that is no click because the list was dragged.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Helpers.h"
#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "data/ItemType.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Clock.h"
#include "platform/input/Events.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteFrame.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/StoreDlg.h"
#include "ui/UIManager.h"

namespace {

using namespace dlgtest;

std::string FrameOf(const pf::Node* node) {
    auto* button = dynamic_cast<const pf::Button*>(node);
    return button && button->getNormalFrame() ? button->getNormalFrame()->name : std::string("<none>");
}

int Gold() {
    return DataManager::GetInstance()->GetPropCt(ITEM_GOLD);
}

}  // namespace

class StoreTest : public dlgtest::DialogTest {
protected:
    // Every test starts with a host that has a video to show; the one about the store without
    // videos boots a second time to replace this state.
    void SetUp() override { Boot(true); }
    // Hides the base fixture's Boot, which takes the full options, so that one has to be called by
    // its qualified name; without it the call would look for a match in this class.
    void Boot(bool video) {
        test::DriverOptions options;
        options.hostVideo = video;
        DialogTest::Boot(options);
    }
    // Clears the codes before opening, so what a test finds there was reported by this store and
    // not by an earlier one. It also replaces `dlg`, which Child and Tap go through, and which is
    // null if the dialog shown is no StoreDlg; tests therefore assert the result first.
    StoreDlg* Open() {
        codes.clear();
        dlg = dynamic_cast<StoreDlg*>(UIManager::GetInstance()->ShowUI(
            scene, UI_STORE, true, [this](int code) { codes.push_back(code); }));
        Frames(60);  // entrance over
        return dlg;
    }
    // Dereferences `dlg` unchecked, so it may be used only between a successful Open and the
    // moment the store is hidden.
    pf::Node* Child(const std::string& path) const { return dlg->GetContentRoot()->getChildByPath(path); }
    // Plays a whole press at the node's centre as it stands now: down, a frame, up, a frame. It
    // does not scroll, so a row further down a list has to be brought into view first. The
    // assertions return without a value, which is why this helper is void.
    void Tap(const std::string& path) {
        pf::Node* node = Child(path);
        ASSERT_NE(node, nullptr) << path;
        ASSERT_TRUE(node->isVisible()) << path;
        const pf::Vec2 at = driver->centreOf(node);
        driver->touchDown(at);
        Frames(1);
        driver->touchUp(at);
        Frames(1);
    }
    void Frames(int n) { driver->step(n, kFrame); }
    // UpdatePropCt takes a change and not a total, so the difference to the present amount is
    // passed: to reach 50 from 250 it adds -200.
    void SetGold(int gold) { DataManager::GetInstance()->UpdatePropCt(ITEM_GOLD, gold - Gold()); }

    StoreDlg* dlg = nullptr;
};

TEST_F(StoreTest, LayoutHoldsEveryChildTheStoreLooksUp) {
    ASSERT_NE(Open(), nullptr);
    std::vector<std::string> paths = {
        "bg/Text",    "bg/BtnGold/Text",      "BtnTabGold/Text",          "BtnTabBall/Text",
        "BtnClose",   "PageGold/BtnAim/Text", "PageGold/BtnGem/Tag/Text", "PageGold/BtnGem/BtnBuy/Limit/Num",
        "PageBall/40"};
    // Seven rows, each with a title and a buy button: the one paid with a video and the six packs
    // paid with money.
    for (const std::string row : {"BtnGem", "BtnGemFromMoney1", "BtnGemFromMoney2", "BtnGemFromMoney3",
                                  "BtnGemFromMoney4", "BtnGemFromMoney5", "BtnGemFromMoney6"}) {
        paths.push_back("PageGold/" + row + "/Title");
        paths.push_back("PageGold/" + row + "/BtnBuy");
    }
    // Four nodes for each of the 39 skins, 156 paths in all. The layout also holds an item 40,
    // which has no entry in the catalogue and so has to stay hidden.
    for (int n = 1; n <= 39; ++n)
        for (const char* leaf : {"Ball", "BtnBuy/Select", "BtnBuy/Num", "BtnBuy/Gold"})
            paths.push_back("PageBall/" + std::to_string(n) + "/" + leaf);
    for (const std::string& path : paths) EXPECT_NE(Child(path), nullptr) << path;
    EXPECT_EQ(dlg->GetCatalogue().size(), 39u);
    EXPECT_FALSE(Child("PageBall/40")->isVisible());
}

TEST_F(StoreTest, TabsShowOnePageAndSwapTheTabImages) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(dlg->GetTab(), SHOP_TAB_GOLD);
    EXPECT_TRUE(Child("PageGold")->isVisible());
    EXPECT_FALSE(Child("PageBall")->isVisible());
    EXPECT_EQ(FrameOf(Child("BtnTabGold")), "ShopTabActive.png");
    EXPECT_EQ(FrameOf(Child("BtnTabBall")), "ShopTabHide.png");

    // Cleared after the store is open, so the single event counted below comes from the press on
    // the ball tab.
    driver->clearHostLog();
    Tap("BtnTabBall");
    EXPECT_EQ(dlg->GetTab(), SHOP_TAB_BALL);
    EXPECT_FALSE(Child("PageGold")->isVisible());
    EXPECT_TRUE(Child("PageBall")->isVisible());
    EXPECT_EQ(FrameOf(Child("BtnTabGold")), "ShopTabHide.png");
    EXPECT_EQ(FrameOf(Child("BtnTabBall")), "ShopTabActive.png");
    EXPECT_EQ(driver->hostCalls("SetAdjustEvent"), 1) << "opening the ball page is reported";

    Tap("BtnTabGold");
    EXPECT_EQ(dlg->GetTab(), SHOP_TAB_GOLD);
    EXPECT_TRUE(Child("PageGold")->isVisible());
    // The codes were last emptied in Open, so this covers both tab presses. Close then reports 9,
    // and that is the whole list.
    EXPECT_TRUE(codes.empty()) << "tabs report nothing";

    Tap("BtnClose");
    EXPECT_EQ(codes, std::vector<int>{9});
}

TEST_F(StoreTest, BallPageIsShorterAndItsItemsKeepTheirPlaceFromTheTop) {
    ASSERT_NE(Open(), nullptr);
    auto* page = dynamic_cast<pf::ScrollView*>(Child("PageBall"));
    ASSERT_NE(page, nullptr);
    // The layout's inner container is 350 taller; the items moved down with its
    // top, so item 1 still sits 30 below the top and the last row at the bottom.
    const float top = page->getInnerContainerSize().height;
    pf::Node* first = Child("PageBall/1");
    // Positions count upwards from the bottom of the container, so an item's upper edge is its
    // position plus its height. With the container 3520 high, a gap of 30 puts that edge at 3490.
    EXPECT_FLOAT_EQ(top - (first->getPositionY() + first->getContentSize().height), 30.f);
    EXPECT_FLOAT_EQ(Child("PageBall/37")->getPositionY(), 250.f);
    EXPECT_FLOAT_EQ(top, 3520.f);
}

TEST_F(StoreTest, TheWheelScrollsTheBallListUnderThePointerOnly) {
    ASSERT_NE(Open(), nullptr);
    Tap("BtnTabBall");
    auto* page = dynamic_cast<pf::ScrollView*>(Child("PageBall"));
    ASSERT_NE(page, nullptr);
    // The position at rest is the reference for every later check. It grows as the list is
    // scrolled down, because the container moves up under the fixed page.
    const float top = page->getInnerContainerPosition().y;
    const pf::Vec2 over = driver->centreOf(page);
    // Towards the player: further down the list, a notch at a time.
    driver->wheel(over, -1.f);
    Frames(30);
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top + pf::kScrollPerNotch);
    driver->wheel(over, -2.f);
    Frames(30);
    // The notches add up: one from before and two now make three, measured from the start and not
    // from the last stop.
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top + 3.f * pf::kScrollPerNotch);
    // Five notches back against three gone down, so two are left over; the list has to stop at the
    // top and not run past it.
    driver->wheel(over, 5.f);
    Frames(30);
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top) << "back up, and no further than the top";
    // Over the tabs, off the list, the wheel moves nothing and reaches nothing behind the dialog.
    driver->wheel(driver->centreOf(Child("BtnTabGold")), -1.f);
    Frames(30);
    EXPECT_FLOAT_EQ(page->getInnerContainerPosition().y, top);
    // Enough notches reach the end of the list.
    for (int i = 0; i < 40; ++i) driver->wheel(over, -1.f);
    Frames(60);
    pf::Node* last = Child("PageBall/39");
    ASSERT_NE(last, nullptr);
    // The page's own origin is its lower left corner, and y grows upwards. The last item's centre
    // lying above that corner means it has been scrolled up into the page.
    EXPECT_GT(driver->centreOf(last).y, page->convertToWorldSpace(pf::Vec2()).y) << "the last row is in view";
    // Closing by a normal press shows that the wheel left no touch or scroll behind that would
    // swallow it.
    Tap("BtnClose");
    EXPECT_EQ(codes, std::vector<int>{9});
}

TEST_F(StoreTest, GoldPackIsCreditedOnlyOnTheHostsYes) {
    // The event is the number under which the driver answers the purchase, the code is what the
    // store reports to its opener. They are separate lists: the first pack has event 9 and code
    // 16, and event 14 of the last pack has nothing to do with code 14 of the free video.
    struct Case {
        const char* row;
        int event;
        int gold;
        int code;
    };
    const Case cases[] = {{"BtnGemFromMoney1", 9, 200, 16},   {"BtnGemFromMoney2", 10, 500, 17},
                          {"BtnGemFromMoney3", 11, 1330, 18}, {"BtnGemFromMoney4", 12, 2850, 19},
                          {"BtnGemFromMoney5", 13, 7700, 20}, {"BtnGemFromMoney6", 14, 20000, 21}};
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        auto* page = dynamic_cast<pf::ScrollView*>(Child("PageGold"));
        ASSERT_NE(page, nullptr);
        // Bring the row into view before pressing it.
        pf::Node* row = Child(std::string("PageGold/") + c.row);
        // The distance the list can scroll: the height of the container less that of the page.
        // When everything fits it is zero or less, and the test below then uses 0 percent instead
        // of dividing by it.
        const float h = page->getInnerContainerSize().height - page->getContentSize().height;
        // Aims the row's position at the middle of the page. With a container of 1200, a page of
        // 800 and a row at 500, the distance is 400 and the result 100 * (1200 - 500 - 400) / 400
        // = 75 percent: 300 is scrolled away, and the row, 700 from the top, lies 400 down the
        // page.
        page->jumpToPercentVertical(h > 0 ? 100.f *
                                                (page->getInnerContainerSize().height - row->getPositionY() -
                                                 page->getContentSize().height / 2) /
                                                h
                                          : 0.f);
        Frames(1);
        // Reset for each pack so that credits do not pile up over the rows. Starting from 50 and
        // not from zero also tells adding the pack from setting the amount to it.
        SetGold(50);
        codes.clear();
        // A cancelled purchase changes nothing.
        Tap(std::string("PageGold/") + c.row + "/BtnBuy");
        ASSERT_TRUE(driver->answerPurchase(c.event, false));
        Frames(2);
        EXPECT_EQ(Gold(), 50);
        EXPECT_TRUE(codes.empty());
        // A confirmed one credits the pack once the host answers.
        Tap(std::string("PageGold/") + c.row + "/BtnBuy");
        EXPECT_EQ(Gold(), 50) << "nothing before the answer";
        ASSERT_TRUE(driver->answerPurchase(c.event, true));
        Frames(2);
        EXPECT_EQ(Gold(), 50 + c.gold);
        // The list was emptied before the cancelled purchase, so exactly one code means that only
        // the confirmed one reported.
        EXPECT_EQ(codes, std::vector<int>{c.code});
    }
}

TEST_F(StoreTest, PurchaseAnsweredAfterTheStoreClosedIsStillCredited) {
    ASSERT_NE(Open(), nullptr);
    // With nothing in hand at the start, the 500 at the end is exactly the second pack. It is read
    // from DataManager, because `dlg` must not be used once the store is hidden.
    SetGold(0);
    Tap("PageGold/BtnGemFromMoney2/BtnBuy");
    UIManager::GetInstance()->HideUI(UI_STORE, false);
    Frames(2);
    ASSERT_TRUE(driver->answerPurchase(10, true));
    Frames(2);
    EXPECT_EQ(Gold(), 500);
}

TEST_F(StoreTest, GoldCounterKeepsItsSizeAfterTheCoinsLand) {
    ASSERT_NE(Open(), nullptr);
    pf::Node* counter = Child("bg/BtnGold");
    ASSERT_NE(counter, nullptr);
    // Taken before any purchase, while nothing animates the counter, so these are the sizes it has
    // to come back to.
    const float sx = counter->getScaleX(), sy = counter->getScaleY();
    auto* text = dynamic_cast<pf::BitmapText*>(Child("bg/BtnGold/Text"));
    ASSERT_NE(text, nullptr);
    const int shown = std::atoi(text->getString().c_str());
    // Two purchases, the second while the first one's coins still bounce the counter.
    Tap("PageGold/BtnGemFromMoney2/BtnBuy");
    ASSERT_TRUE(driver->answerPurchase(10, true));
    // The length of this run places the second purchase inside the first one's bounce; a scale
    // remembered at that moment would be the enlarged one. If the timing of the coins changes,
    // this number has to follow.
    driver->run(1.32f, kFrame);
    Tap("PageGold/BtnGemFromMoney1/BtnBuy");
    ASSERT_TRUE(driver->answerPurchase(9, true));
    driver->run(6.f, kFrame);
    EXPECT_FLOAT_EQ(counter->getScaleX(), sx);
    EXPECT_FLOAT_EQ(counter->getScaleY(), sy);
    // Starts from the number shown at opening and adds 500 and 200 for the two packs, so a coin
    // counted twice or lost where the two flights overlap would show.
    EXPECT_EQ(text->getString(), std::to_string(shown + 700)) << "the counter counts every coin once";

    // Coins stopped mid-bounce leave the counter at its own size too.
    Tap("PageGold/BtnGemFromMoney1/BtnBuy");
    ASSERT_TRUE(driver->answerPurchase(9, true));
    // Steps one frame at a time until the scale leaves its resting value, and gives up after 200
    // frames. The assertion after it tells the two ways out apart, so the stop is known to fall
    // within a bounce.
    for (int i = 0; i < 200 && counter->getScaleX() == sx; ++i) Frames(1);
    ASSERT_NE(counter->getScaleX(), sx) << "the first coin is bouncing the counter";
    // No frame is stepped before the checks, so the size has to be restored inside this call and
    // cannot be left to a running animation.
    scene->GoldSplashStop();
    EXPECT_FLOAT_EQ(counter->getScaleX(), sx);
    EXPECT_FLOAT_EQ(counter->getScaleY(), sy);
}

TEST_F(StoreTest, FreeGoldVideosStopAtTheDaysAllowance) {
    DataManager* data = DataManager::GetInstance();
    ASSERT_EQ(data->GetStoreVideoLimit(), 5);
    ASSERT_NE(Open(), nullptr);
    SetGold(0);
    // Each pass reads the counter before the press and the results after it. In the second pass it
    // shows 6 - 2 = 4, and after the video there are 2 * 20 = 40 gold and 5 - 2 = 3 videos left.
    for (int watched = 1; watched <= 5; ++watched) {
        SCOPED_TRACE(watched);
        auto* num = dynamic_cast<pf::BitmapText*>(Child("PageGold/BtnGem/BtnBuy/Limit/Num"));
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(num->getString(), std::to_string(6 - watched));
        codes.clear();
        Tap("PageGold/BtnGem/BtnBuy");
        ASSERT_TRUE(driver->answerVideo(true));
        Frames(2);
        EXPECT_EQ(Gold(), 20 * watched);
        EXPECT_EQ(data->GetStoreVideoLimit(), 5 - watched);
        EXPECT_EQ(codes, std::vector<int>{14});
    }
    EXPECT_FALSE(Child("PageGold/BtnGem")->isVisible()) << "no videos left today";
    // An aborted video earns nothing (checked on a fresh day's allowance).
    pf::Clock::advance(24 * 3600.0);
    EXPECT_EQ(data->GetStoreVideoLimit(), 5);
    // The row was hidden when the allowance ran out; opening the store anew is what the test uses
    // to see it return with the new day.
    UIManager::GetInstance()->HideUI(UI_STORE, false);
    Frames(2);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Child("PageGold/BtnGem")->isVisible());
    Tap("PageGold/BtnGem/BtnBuy");
    ASSERT_TRUE(driver->answerVideo(false));
    Frames(2);
    // Still the five rewards of 20 from the day before. The allowance is untouched too, so an
    // aborted video costs the player none of the day's five.
    EXPECT_EQ(Gold(), 100);
    EXPECT_EQ(data->GetStoreVideoLimit(), 5);
    EXPECT_TRUE(codes.empty());
}

TEST_F(StoreTest, WithoutAVideoThePacksStartAtTheTop) {
    Boot(false);
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(Child("PageGold/BtnGem")->isVisible());
    auto* page = dynamic_cast<pf::ScrollView*>(Child("PageGold"));
    ASSERT_NE(page, nullptr);
    const float height = page->getInnerContainerSize().height;
    EXPECT_GE(height, page->getContentSize().height);
    for (int i = 0; i < 6; ++i) {
        pf::Node* row = Child("PageGold/BtnGemFromMoney" + std::to_string(i + 1));
        // The rows stand 158 apart, the first one 94 below the top of the container: row 0 lies at
        // height - 94, row 5 at height - 884. With the video row hidden the first pack takes that
        // first place, so no gap is left above it.
        EXPECT_FLOAT_EQ(row->getPositionY(), height - 94.f - 158.f * static_cast<float>(i)) << i;
    }
    // The aim line's row is the next one, not drawn over the last pack.
    EXPECT_FLOAT_EQ(Child("PageGold/BtnAim")->getPositionY(), height - 94.f - 158.f * 6.f);
}

TEST_F(StoreTest, SkinsForGold) {
    struct Case {
        int gold;
        int goldAfter;
        bool owned;
        eShopTab tab;
    };
    // The skin costs 100. With 99 nothing is bought and the store turns to the gold page; exactly
    // 100 is enough and leaves 0; 250 leaves 150.
    const Case cases[] = {
        {99, 99, false, SHOP_TAB_GOLD}, {100, 0, true, SHOP_TAB_BALL}, {250, 150, true, SHOP_TAB_BALL}};
    DataManager* data = DataManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        // The round before may have bought and chosen skin 7, so both are taken back. This comes
        // before Open, so that the store opens on the state being tested.
        data->SetBallBuyState(7, false);
        data->SetBallDefualtUsed(1);
        SetGold(c.gold);
        ASSERT_NE(Open(), nullptr);
        dlg->SwitchTab(SHOP_TAB_BALL);
        EXPECT_EQ(FrameOf(Child("PageBall/7/BtnBuy")), "ShopBallPrice.png");
        EXPECT_TRUE(Child("PageBall/7/BtnBuy/Num")->isVisible());
        Tap("PageBall/7/BtnBuy");
        EXPECT_EQ(Gold(), c.goldAfter);
        EXPECT_EQ(data->GetBallBuyState(7), c.owned);
        EXPECT_EQ(data->GetBallDefualtUsed(), c.owned ? 7 : 1);
        EXPECT_EQ(dlg->GetTab(), c.tab);
        // The skins pressed in these tests report their number plus 23: 7 gives 30 here, and 1, 3
        // and 8 give 24, 26 and 31 below.
        EXPECT_EQ(codes, std::vector<int>{30}) << "reported whatever the outcome";
        // Only a purchase changes what is shown: the gold text has to drop to the new amount at
        // once, and the button's caption has to become the one for the skin in use.
        if (c.owned) {
            auto* gold = dynamic_cast<pf::BitmapText*>(Child("bg/BtnGold/Text"));
            ASSERT_NE(gold, nullptr);
            EXPECT_EQ(gold->getString(), to_stringEx(c.goldAfter));
            EXPECT_EQ(dynamic_cast<pf::Text*>(Child("PageBall/7/BtnBuy/Select"))->getString(),
                      LanguageManager::GetStringByKey("select_active"));
        }
        UIManager::GetInstance()->HideUI(UI_STORE, false);
        Frames(2);
    }
}

TEST_F(StoreTest, SkinInUseOrOwnedIsOnlySelected) {
    DataManager* data = DataManager::GetInstance();
    data->SetBallBuyState(8, true);
    data->SetBallDefualtUsed(1);
    SetGold(500);
    ASSERT_NE(Open(), nullptr);
    dlg->SwitchTab(SHOP_TAB_BALL);
    EXPECT_EQ(FrameOf(Child("PageBall/8/BtnBuy")), "ShopBallSelect.png");
    EXPECT_FALSE(Child("PageBall/8/BtnBuy/Num")->isVisible());
    // Three different starting points: a skin already in use, one owned but not in use, and then
    // that same one again now that it is. Each press is reported, none costs gold, and the last
    // choice stands.
    Tap("PageBall/1/BtnBuy");
    Tap("PageBall/8/BtnBuy");
    Tap("PageBall/8/BtnBuy");
    EXPECT_EQ(codes, (std::vector<int>{24, 31, 31}));
    EXPECT_EQ(Gold(), 500);
    EXPECT_EQ(data->GetBallDefualtUsed(), 8);
    EXPECT_TRUE(Child("PageBall/1/BtnBuy/Select")->isVisible());
}

TEST_F(StoreTest, VideoSkinIsOwnedAndReportedWithTheWatchedVideo) {
    DataManager* data = DataManager::GetInstance();
    data->SetBallDefualtUsed(1);
    ASSERT_NE(Open(), nullptr);
    dlg->SwitchTab(SHOP_TAB_BALL);
    EXPECT_EQ(FrameOf(Child("PageBall/3/BtnBuy")), "ShopBallVideo.png");
    // A skin offered for a video shows neither the select image nor its caption until it is owned.
    EXPECT_FALSE(Child("PageBall/3/BtnBuy/Select")->isVisible());

    // An aborted video unlocks nothing and reports nothing: the opener has no new skin to show.
    Tap("PageBall/3/BtnBuy");
    ASSERT_TRUE(driver->answerVideo(false));
    // Longer than the 20 frames the page takes to show a success further down, so a late unlock or
    // report would be caught here.
    Frames(30);
    EXPECT_FALSE(data->GetBallBuyState(3));
    EXPECT_TRUE(codes.empty());

    Tap("PageBall/3/BtnBuy");
    ASSERT_TRUE(driver->answerVideo(true));
    Frames(2);
    EXPECT_TRUE(data->GetBallBuyState(3)) << "owned with the answer, so closing the store cannot lose it";
    EXPECT_EQ(data->GetBallDefualtUsed(), 3);
    EXPECT_EQ(codes, std::vector<int>{26}) << "reported once the skin is the player's";
    Frames(20);  // the page shows it once the host's screen is gone
    EXPECT_EQ(FrameOf(Child("PageBall/3/BtnBuy")), "ShopBallSelect.png");
    // Skin 1 was in use until now; its caption has to fall back to the plain "select", so that two
    // skins never look chosen at the same time.
    EXPECT_EQ(dynamic_cast<pf::Text*>(Child("PageBall/1/BtnBuy/Select"))->getString(),
              LanguageManager::GetStringByKey("select"));
}

TEST_F(StoreTest, DraggingTheListBuysNothing) {
    DataManager* data = DataManager::GetInstance();
    data->SetBallDefualtUsed(1);
    // More than the price of 100, so a release taken for a click would really buy the skin; with
    // too little gold the check below would prove nothing.
    SetGold(500);
    ASSERT_NE(Open(), nullptr);
    dlg->SwitchTab(SHOP_TAB_BALL);
    // Taken once, before the drag, because the button moves along with the list while the finger's
    // path is measured from where it went down.
    const pf::Vec2 at = driver->centreOf(Child("PageBall/7/BtnBuy"));
    driver->touchDown(at);
    // Ten moves of 10 with a frame before each, so the list sees a finger travelling 100 and not
    // one jump between press and release.
    for (int i = 1; i <= 10; ++i) {
        Frames(1);
        driver->touchMove(at + pf::Vec2(0.f, 10.f * static_cast<float>(i)));
    }
    driver->touchUp(at + pf::Vec2(0.f, 100.f));
    Frames(30);
    EXPECT_EQ(Gold(), 500);
    EXPECT_FALSE(data->GetBallBuyState(7));
    EXPECT_TRUE(codes.empty());
}

TEST(StoreLook, BothPagesAtBothShapes) {
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    for (int height : {800, 975}) {
        test::DriverOptions options;
        options.height = height;
        // A video is needed for the row with the free gold to appear in the picture of the gold
        // page.
        options.hostVideo = true;
        test::Driver driver(options);
        ASSERT_TRUE(driver.started());
        driver.run(0.5f);
        auto* store = dynamic_cast<StoreDlg*>(
            UIManager::GetInstance()->ShowUI(driver.scene(), UI_STORE, true, [](int) {}));
        ASSERT_NE(store, nullptr);
        // Both pages are drawn from the one open store, so it is reset only after this loop. The
        // names come out as "store-gold-450x800.png" and "store-ball-450x800.png".
        for (eShopTab tab : {SHOP_TAB_GOLD, SHOP_TAB_BALL}) {
            store->SwitchTab(tab);
            driver.run(1.f);
            const std::string name = std::string(tab == SHOP_TAB_GOLD ? "store-gold" : "store-ball") +
                                     "-450x" + std::to_string(height) + ".png";
            const std::filesystem::path path = dir / name;
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
        }
        // Has to run while the driver still lives: the manager outlasts it and would otherwise
        // carry this store into the next round.
        UIManager::GetInstance()->ResetUI();
    }
}
