// Paths on the home screen that once misled the player: Back over the free
// gold offered after the store (its close button shows late, so Back is the
// natural way out), the lucky wheel's countdown during a free spin and its
// paid spin answered after the wheel was closed, and the coin flight of a
// purchase with the gold counter near its end.
#include <climits>
#include <cstdlib>
#include <string>

#include "tests/flows/FlowFixture.h"

namespace flows {
namespace {

class HomeFlows : public FlowTest {
protected:
    /// Main levels 1 to 16 open and a video ready: the side offers and the free gold show.
    void BootHome() {
        test::DriverOptions o;
        o.hostVideo = true;
        Boot(o);
        d->host().setExitHandler([this] { ++exits_; });
        Unlock(16);
        ASSERT_NE(Home(), nullptr);
    }
    int exits_ = 0;
};

TEST_F(HomeFlows, BackOverTheFreeGoldOfferClosesItOnceItsCloseButtonShowsAndNeverQuits) {
    BootHome();
    TapAndSettle("Buttom/BtnShop");
    TapInAndSettle(UI_STORE, "BtnClose");
    ASSERT_TRUE(Open(UI_FREE_PROP)) << "from level 11 on, the closed store offers free gold";
    ASSERT_FALSE(ShownIn(UI_FREE_PROP, "BtnClose")) << "its close button shows only after 2 s";
    d->pressBack();
    d->step(2);
    EXPECT_EQ(exits_, 0) << "Back over a dialog is never the home screen's exit";
    EXPECT_TRUE(Open(UI_FREE_PROP)) << "no close button yet: nothing to press";

    d->run(2.f);
    ASSERT_TRUE(ShownIn(UI_FREE_PROP, "BtnClose"));
    const int gold = Stock(ITEM_GOLD);
    d->pressBack();
    Settle();
    EXPECT_FALSE(Open(UI_FREE_PROP)) << "Back does what the close button does";
    EXPECT_EQ(Stock(ITEM_GOLD), gold);
    EXPECT_EQ(exits_, 0);

    // On the bare home screen Back stays the host's exit: the stand-in asks first.
    d->pressBack();
    d->step(2);
    EXPECT_EQ(d->hostCalls("on_Exit"), 1);
    TapAndSettle("HostOverlay/yes");
    EXPECT_EQ(exits_, 1);
}

TEST_F(HomeFlows, TheWheelShowsNoCountdownDuringAFreeSpinSoonAfterTheLastSpin) {
    BootHome();
    TapAndSettle("BtnTurntable");
    TapInAndSettle(UI_TURNTABLE, "BtnFree");
    d->run(8.f);  // the wheel stops and shows its reward
    ASSERT_TRUE(Open(UI_REWARD));
    TapInAndSettle(UI_REWARD, "BtnSkip");
    TapInAndSettle(UI_TURNTABLE, "BtnClose");
    ASSERT_FALSE(Open(UI_TURNTABLE));

    // Opened again within the half hour: one free spin, the video spin counting down.
    TapAndSettle("BtnTurntable");
    ASSERT_TRUE(ShownIn(UI_TURNTABLE, "BtnAgain")) << "the video spin counts down";
    ASSERT_TRUE(d->tapIn(UI_TURNTABLE, "BtnFree"));
    for (int frame = 0; frame < 120; ++frame) {
        d->step(1);
        ASSERT_FALSE(ShownIn(UI_TURNTABLE, "BtnAgain")) << "frame " << frame << " of the spin";
        ASSERT_FALSE(ShownIn(UI_TURNTABLE, "BtnClose")) << "frame " << frame << " of the spin";
    }
}

TEST_F(HomeFlows, AWatchedWheelVideoSpinsTheWheelEvenIfItWasClosedBeforeTheAnswer) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "left by Back" : "left by its close button");
        BootHome();
        TapAndSettle("BtnTurntable");
        ASSERT_TRUE(d->tapIn(UI_TURNTABLE, "BtnAgain")) << "never spun: the video spin is offered";
        d->step(2);
        ASSERT_TRUE(d->closeHostScreen());  // the ad has closed; its answer is on the way
        if (byBack)
            d->pressBack();
        else
            ASSERT_TRUE(d->tapIn(UI_TURNTABLE, "BtnClose"));
        d->step(1);
        d->hostAnswersVideo();
        d->run(10.f);  // the wheel turns, stops and shows its segment's reward
        EXPECT_TRUE(Open(UI_REWARD)) << "the paid-for spin is the player's";
        EXPECT_GT(DataManager::GetInstance()->GetLastTurntableTime(), 0);
    }
}

// Where the gold stands when a purchase's coins fly to the store's counter.
struct NearTheEnd {
    int below;  // gold is INT_MAX minus this
    const char* pack;
    eEventType purchase;
};

TEST_F(HomeFlows, ThePurchasedCoinsCountUpToTheTopOfTheCounterAndNoFurther) {
    const NearTheEnd cases[] = {{0, "PageGold/BtnGemFromMoney1/BtnBuy", EVENT_GOLD_1},
                                {5, "PageGold/BtnGemFromMoney1/BtnBuy", EVENT_GOLD_1},
                                {150, "PageGold/BtnGemFromMoney2/BtnBuy", EVENT_GOLD_2}};
    for (const NearTheEnd& c : cases) {
        SCOPED_TRACE(c.below);
        BootHome();
        SetStock(ITEM_GOLD, INT_MAX - c.below);
        Home()->UpdateGold();
        TapAndSettle("Top/BtnGold");
        ASSERT_TRUE(d->tapIn(UI_STORE, c.pack));
        ASSERT_TRUE(d->answerPurchase(c.purchase, true));
        for (int frame = 0; frame < 300; ++frame) {
            d->step(1);
            const std::string shown = TextOf(d->findIn(UI_STORE, "bg/BtnGold/Text"));
            const long long n = std::atoll(shown.c_str());
            ASSERT_TRUE(n >= 0 && n <= INT_MAX) << "frame " << frame << ": the counter shows " << shown;
        }
        EXPECT_EQ(Stock(ITEM_GOLD), INT_MAX);
        EXPECT_EQ(TextOf(d->findIn(UI_STORE, "bg/BtnGold/Text")), std::to_string(INT_MAX));
    }
}

}  // namespace
}  // namespace flows
