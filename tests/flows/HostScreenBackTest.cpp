// The Back key while the host's video or purchase screen covers the game. On a
// phone that screen is the host's own and takes the key: Back closes the video
// (no reward before it has run out) and cancels the purchase. The game under it
// never sees the key: the store stays open, no pause dialog rises, the app does
// not ask to quit, and nothing is credited.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/flows/FlowFixture.h"

namespace flows {
namespace {

class HostScreenBack : public FlowTest {
protected:
    void TearDown() override {
        FlowTest::TearDown();
        if (!save_.empty()) std::filesystem::remove_all(save_);
    }
    void StartRoundWithVideo() {
        test::DriverOptions o;
        o.level = 3;
        o.hostVideo = true;
        Boot(o);
        ASSERT_NE(d->game(), nullptr);
        Launch();
        ASSERT_TRUE(d->launched());
    }
    /// A second start of an install, so the daily button shows.
    void SecondStartWithVideo() {
        save_ =
            (std::filesystem::temp_directory_path() / ("bf_hostback_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(save_);
        test::DriverOptions o;
        o.saveDir = save_;
        o.hostVideo = true;
        Boot(o);
        Boot(o);
        ASSERT_NE(Home(), nullptr);
    }
    /// Back pressed and released over the host's screen, then time for any answer to come.
    void PressBackOverTheHostScreen() {
        ASSERT_TRUE(d->host().coversGame()) << "the host's screen is not up";
        d->clearHostLog();
        d->pressBack();
        d->step(2);
        EXPECT_FALSE(d->host().coversGame()) << "Back leaves the host's screen up";
        EXPECT_EQ(d->hostCalls("on_Exit"), 0)
            << "the Back key reached the home scene under the host's screen";
        d->run(DesktopHostChannel::kVideoSeconds + 1.f);
    }

    std::string save_;
};

struct StoreRow {
    const char* row;  // the store row whose buy button raises the host's screen
    bool video;       // a video (else a purchase)
};

TEST_F(HostScreenBack, InARoundBackClosesTheHostScreenAndLeavesTheStoreAndTheRoundAsTheyWere) {
    const StoreRow rows[] = {{"PageGold/BtnGem/BtnBuy", true}, {"PageGold/BtnGemFromMoney1/BtnBuy", false}};
    for (const StoreRow& r : rows) {
        SCOPED_TRACE(r.row);
        StartRoundWithVideo();
        TapAndSettle("Top/BtnShop");
        ASSERT_TRUE(Open(UI_STORE));
        const int gold = Stock(ITEM_GOLD);
        ASSERT_TRUE(d->tapIn(UI_STORE, r.row));
        d->step(2);
        EXPECT_EQ(d->host().isVideoPlaying(), r.video);
        EXPECT_EQ(d->host().isPurchasePending(EVENT_GOLD_1), !r.video);

        PressBackOverTheHostScreen();
        EXPECT_FALSE(d->host().isPurchasePending(EVENT_GOLD_1));
        EXPECT_TRUE(Open(UI_STORE)) << "the store cannot be closed while the host's screen is up";
        EXPECT_FALSE(Open(UI_PAUSE)) << "the round's Back opened the pause dialog under the host's screen";
        EXPECT_EQ(Stock(ITEM_GOLD), gold) << "an aborted video or a cancelled purchase credits nothing";
        EXPECT_FALSE(BallMoves()) << "the round waits under the store";

        // The store still answers its own close button and gives the round back.
        TapInAndSettle(UI_STORE, "BtnClose");
        EXPECT_FALSE(Open(UI_STORE));
        EXPECT_TRUE(BallMoves());
    }
}

TEST_F(HostScreenBack, OnTheHomeSceneBackDuringTheDoubleClaimVideoNeitherQuitsNorClaims) {
    SecondStartWithVideo();
    DataManager* dm = DataManager::GetInstance();
    const int claims = dm->GetClaimDayRewardCt();
    TapAndSettle("BtnDayReward");
    ASSERT_TRUE(Open(UI_DAILY));
    ASSERT_TRUE(d->tapIn(UI_DAILY, "BtnClaim2"));
    d->step(2);
    ASSERT_TRUE(d->host().isVideoPlaying());

    PressBackOverTheHostScreen();
    EXPECT_NE(Home(), nullptr);
    EXPECT_FALSE(Open(UI_REWARD)) << "no reward for a video closed before its end";
    EXPECT_EQ(dm->GetClaimDayRewardCt(), claims) << "the day stays open";

    // Back on the bare home scene still hands leaving the app to the host.
    d->pressBack();
    d->step(1);
    EXPECT_EQ(d->hostCalls("on_Exit"), 1);
}

}  // namespace
}  // namespace flows
