// The store from every place that opens it, walked with taps: the home
// scene's gold, shop and ball buttons, the level map by way of a level's prop
// selection, a round's shop and ball buttons, and the buy prop dialog when the
// gold runs short. Its close button always leads back to a usable screen; a
// round stays frozen exactly while the store covers it; closing the store from
// level 11 on may offer free gold for a video.
#include <string>

#include "scenes/SelectLevel.h"
#include "tests/flows/FlowFixture.h"
#include "ui/StoreDlg.h"

namespace flows {
namespace {

class StoreFlows : public FlowTest {
protected:
    StoreDlg* Store() const { return dynamic_cast<StoreDlg*>(d->dialog(UI_STORE)); }
    void ExpectPage(eShopTab tab) {
        ASSERT_NE(Store(), nullptr);
        EXPECT_EQ(Store()->GetTab(), tab);
        EXPECT_EQ(ShownIn(UI_STORE, "PageGold"), tab == SHOP_TAB_GOLD);
        EXPECT_EQ(ShownIn(UI_STORE, "PageBall"), tab == SHOP_TAB_BALL);
    }
    void CloseStore() {
        TapInAndSettle(UI_STORE, "BtnClose");
        EXPECT_FALSE(Open(UI_STORE)) << "the close button must close the store";
    }
    /// Plays a shipped level without the tutorial and the prop selection.
    void StartRound(int level = 3) {
        test::DriverOptions o;
        o.level = level;
        Boot(o);
        ASSERT_NE(d->game(), nullptr);
        Launch();
        ASSERT_TRUE(d->launched());
    }
    bool RoundFrozen() {
        const float bar = d->timeBar();
        const bool moved = BallMoves();
        return !moved && d->timeBar() == bar;
    }
};

struct HomeOpener {
    const char* button;
    eShopTab tab;
};

TEST_F(StoreFlows, HomeButtonsOpenTheirPageAndCloseLeadsBackHome) {
    Boot();
    HelloWorld* home = Home();
    ASSERT_NE(home, nullptr);
    const HomeOpener openers[] = {
        {"Top/BtnGold", SHOP_TAB_GOLD}, {"Buttom/BtnShop", SHOP_TAB_GOLD}, {"Buttom/BtnBall", SHOP_TAB_BALL}};
    for (const HomeOpener& o : openers) {
        SCOPED_TRACE(o.button);
        TapAndSettle(o.button);
        ExpectPage(o.tab);
        CloseStore();
        EXPECT_EQ(Home(), home);
    }
    // The home scene takes touches again.
    TapAndSettle("BtnLevel");
    EXPECT_NE(dynamic_cast<SelectLevel*>(d->scene()), nullptr);
}

TEST_F(StoreFlows, TheStoreTabsTurnThePageBothWays) {
    Boot();
    TapAndSettle("Top/BtnGold");
    TapInAndSettle(UI_STORE, "BtnTabBall");
    ExpectPage(SHOP_TAB_BALL);
    TapInAndSettle(UI_STORE, "BtnTabGold");
    ExpectPage(SHOP_TAB_GOLD);
}

TEST_F(StoreFlows, ARoundIsFrozenExactlyWhileTheStoreIsOpen) {
    const HomeOpener openers[] = {{"Top/BtnShop", SHOP_TAB_GOLD}, {"Top/BtnBall", SHOP_TAB_BALL}};
    for (const HomeOpener& o : openers) {
        SCOPED_TRACE(o.button);
        StartRound();
        ASSERT_TRUE(BallMoves());
        TapAndSettle(o.button);
        ExpectPage(o.tab);
        EXPECT_TRUE(RoundFrozen()) << "balls and the time bar must wait under the store";
        CloseStore();
        EXPECT_FALSE(d->game()->GetData().bPause);
        EXPECT_TRUE(BallMoves()) << "the round goes on once the store is closed";
    }
}

TEST_F(StoreFlows, BuyPropShortOfGoldBuysGoldInTheStoreThenBuysTheProp) {
    StartRound();
    SetStock(ITEM_PROP_ADD3, 0);
    SetStock(ITEM_GOLD, 5);
    d->game()->UpdatePropCt();
    TapAndSettle("BtnAdd3");
    ASSERT_TRUE(Open(UI_BUY_PROP));
    TapInAndSettle(UI_BUY_PROP, "BtnBuy");
    ASSERT_TRUE(Open(UI_STORE)) << "5 gold do not pay 30: the store opens";
    EXPECT_EQ(Stock(ITEM_GOLD), 5);

    TapInAndSettle(UI_STORE, "PageGold/BtnGemFromMoney1/BtnBuy");
    ASSERT_TRUE(d->answerPurchase(EVENT_GOLD_1, true));
    d->run(4.f);  // the coins fly to the store's counter
    EXPECT_EQ(Stock(ITEM_GOLD), 205);
    EXPECT_EQ(TextOf(d->findIn(UI_STORE, "bg/BtnGold/Text")), "205");

    CloseStore();
    ASSERT_TRUE(Open(UI_BUY_PROP)) << "the buy prop dialog waits under the store";
    EXPECT_EQ(TextOf(d->findIn(UI_BUY_PROP, "BtnGold/Text")), "205");
    EXPECT_TRUE(RoundFrozen()) << "the buy prop dialog still holds the round";

    TapInAndSettle(UI_BUY_PROP, "BtnBuy");
    EXPECT_FALSE(Open(UI_BUY_PROP));
    EXPECT_EQ(Stock(ITEM_GOLD), 175);
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), 2) << "three bought, one used at once on the flying ball";
    EXPECT_TRUE(BallMoves());
}

TEST_F(StoreFlows, FromTheLevelMapByWayOfThePropSelection) {
    Boot();
    Unlock(6);
    SetStock(ITEM_PROP_FIRE_BALL, 0);
    TapAndSettle("BtnLevel");
    auto* map = dynamic_cast<SelectLevel*>(d->scene());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(d->tapNode(map->GetLevelButton(6)));
    d->step(2);
    Settle();
    ASSERT_NE(d->game(), nullptr);
    ASSERT_TRUE(Open(UI_PROP)) << "level 6 opens with the prop selection";
    TapInAndSettle(UI_PROP, "3");  // the fire ball's slot, with an empty stock
    ASSERT_TRUE(Open(UI_BUY_PROP));
    TapInAndSettle(UI_BUY_PROP, "BtnGold");
    ASSERT_TRUE(Open(UI_STORE));
    CloseStore();
    EXPECT_TRUE(Open(UI_BUY_PROP));
    TapInAndSettle(UI_BUY_PROP, "BtnClose");
    EXPECT_FALSE(Open(UI_BUY_PROP));
    TapInAndSettle(UI_PROP, "BtnContinue");
    EXPECT_FALSE(Open(UI_PROP));
    Launch();
    EXPECT_TRUE(BallMoves()) << "the round starts after the detour through the store";
}

struct FreeGoldCase {
    int unlock;
    bool video;
    bool offered;
};

class FreeGoldAfterTheStore : public StoreFlows, public testing::WithParamInterface<FreeGoldCase> {};

TEST_P(FreeGoldAfterTheStore, IsOfferedFromLevelElevenWithAVideoReady) {
    const FreeGoldCase& c = GetParam();
    test::DriverOptions o;
    o.hostVideo = c.video;
    Boot(o);
    Unlock(c.unlock);
    TapAndSettle("Top/BtnGold");
    CloseStore();
    EXPECT_EQ(Open(UI_FREE_PROP), c.offered);
    if (!c.offered) return;
    EXPECT_EQ(TextOf(d->findIn(UI_FREE_PROP, "Prop/Reward")), "×20");
    const int gold = Stock(ITEM_GOLD);
    TapInAndSettle(UI_FREE_PROP, "BtnClaim");
    ASSERT_TRUE(d->answerVideo(true));
    d->run(4.f);
    EXPECT_EQ(Stock(ITEM_GOLD), gold + 20);
    EXPECT_FALSE(Open(UI_FREE_PROP));
    EXPECT_EQ(TextOf(d->find("Top/BtnGold/Text")), std::to_string(gold + 20));

    // The next close within ten minutes makes no second offer.
    TapAndSettle("Top/BtnGold");
    CloseStore();
    EXPECT_FALSE(Open(UI_FREE_PROP));
}

INSTANTIATE_TEST_SUITE_P(Unlocks, FreeGoldAfterTheStore,
                         testing::Values(FreeGoldCase{10, true, false}, FreeGoldCase{11, false, false},
                                         FreeGoldCase{11, true, true}),
                         [](const testing::TestParamInfo<FreeGoldCase>& info) {
                             return "Level" + std::to_string(info.param.unlock) +
                                    (info.param.video ? "Video" : "NoVideo");
                         });

TEST_F(StoreFlows, TheFreeGoldOfferHoldsTheRoundWhileItIsOpen) {
    test::DriverOptions o;
    o.hostVideo = true;
    o.level = 3;
    Boot(o);
    DataManager::GetInstance()->UpdateUnlockLevel(10);  // level 11 is playable
    Launch();
    TapAndSettle("Top/BtnShop");
    CloseStore();
    ASSERT_TRUE(Open(UI_FREE_PROP));
    EXPECT_TRUE(RoundFrozen());
    d->run(2.f);  // its close button shows after two seconds
    TapInAndSettle(UI_FREE_PROP, "BtnClose");
    EXPECT_FALSE(Open(UI_FREE_PROP));
    EXPECT_TRUE(BallMoves());
}

}  // namespace
}  // namespace flows
