// Paths a player walks around a round that once left it frozen or cost a
// reward: the free-gold detour out of the prop selection, Back over the
// round's store while bought coins fly, the prop buttons while the ball waits
// on the paddle, a ball skin unlocked by video in the round's store, and a tap
// meant for the relive dialog's video button just as its ring runs out.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "tests/flows/CrawlLevels.h"
#include "tests/flows/FlowFixture.h"
#include "tests/support/LevelFiles.h"
#include "ui/StoreDlg.h"

namespace flows {
namespace {

class RoundFlows : public FlowTest {
protected:
    /// Level 12 with levels 1 to 12 open and a video ready: the prop selection
    /// comes first, and a store closed from here may offer free gold.
    void BootLevel12WithVideo() {
        test::DriverOptions o;
        o.level = 12;
        o.hostVideo = true;
        Boot(o);
        DataManager::GetInstance()->UpdateUnlockLevel(11);
        ASSERT_NE(d->game(), nullptr);
        Settle();
        ASSERT_TRUE(Open(UI_PROP));
    }
    /// A shipped level without the prop selection, its ball launched.
    void StartRound(int level = 3) {
        test::DriverOptions o;
        o.level = level;
        o.hostVideo = true;
        Boot(o);
        ASSERT_NE(d->game(), nullptr);
        Launch();
        ASSERT_TRUE(d->launched());
    }
    /// The round runs: a launched ball moves and the time bar drains within a second.
    bool RoundRuns() {
        if (!d->launched()) Launch();
        const auto before = d->balls();
        const float bar = d->timeBar();
        d->run(1.f);
        const auto after = d->balls();
        return !before.empty() && !after.empty() && before.front().position != after.front().position &&
               d->timeBar() < bar;
    }
    int Coins() const {
        int n = 0;
        for (const auto& child : d->scene()->getChildren()) n += child->getName() == "Splash" ? 1 : 0;
        return n;
    }
};

// Every way out of the detour: the free-gold offer closed or claimed, the buy
// prop dialog closed by its button or by Back.
struct Detour {
    const char* name;
    bool claimGold;  // watch the free-gold video instead of closing the offer
    bool backOutOfBuy;
};

TEST_F(RoundFlows, TheFreeGoldDetourOutOfThePropSelectionLeavesTheRoundPlayable) {
    const Detour detours[] = {{"offer closed, buy closed", false, false},
                              {"offer claimed, buy closed", true, false},
                              {"offer closed, buy left by Back", false, true}};
    for (const Detour& t : detours) {
        SCOPED_TRACE(t.name);
        BootLevel12WithVideo();
        SetStock(ITEM_PROP_FIRE_BALL, 0);
        TapInAndSettle(UI_PROP, "3");  // the fire ball's slot, stock empty: the buy dialog
        ASSERT_TRUE(Open(UI_BUY_PROP));
        TapInAndSettle(UI_BUY_PROP, "BtnGold");
        ASSERT_TRUE(Open(UI_STORE));
        TapInAndSettle(UI_STORE, "BtnClose");
        d->run(2.f);  // the offer's close button shows after 2 s
        ASSERT_TRUE(Open(UI_FREE_PROP)) << "closing the store from level 11 on offers free gold";
        const int gold = Stock(ITEM_GOLD);
        if (t.claimGold) {
            ASSERT_TRUE(d->tapIn(UI_FREE_PROP, "BtnClaim"));
            ASSERT_TRUE(d->answerVideo(true));
            Settle();
            EXPECT_EQ(Stock(ITEM_GOLD), gold + 20);
        } else {
            TapInAndSettle(UI_FREE_PROP, "BtnClose");
        }
        EXPECT_FALSE(Open(UI_FREE_PROP));
        ASSERT_TRUE(Open(UI_BUY_PROP));
        if (t.backOutOfBuy) {
            d->pressBack();
            Settle();
        } else {
            TapInAndSettle(UI_BUY_PROP, "BtnClose");
        }
        EXPECT_FALSE(Open(UI_BUY_PROP));
        TapInAndSettle(UI_PROP, "BtnContinue");
        EXPECT_FALSE(d->game()->GetData().bPause) << "nothing covers the round any more";
        EXPECT_TRUE(RoundRuns()) << "the launched ball must fly and the time bar drain";
    }
}

TEST_F(RoundFlows, BackOverTheRoundStoreStopsTheBoughtCoinsAsItsCloseButtonDoes) {
    const char* closers[] = {"BtnClose", "Back"};
    for (const char* closer : closers) {
        SCOPED_TRACE(closer);
        StartRound();
        TapAndSettle("Top/BtnShop");
        const int gold = Stock(ITEM_GOLD);
        ASSERT_TRUE(d->tapIn(UI_STORE, "PageGold/BtnGemFromMoney2/BtnBuy"));
        ASSERT_TRUE(d->answerPurchase(EVENT_GOLD_2, true));
        d->run(0.5f);
        ASSERT_GT(Coins(), 0) << "the bought gold flies to the store's counter";
        if (std::string(closer) == "Back")
            d->pressBack();
        else
            ASSERT_TRUE(d->tapIn(UI_STORE, "BtnClose"));
        d->step(2);
        EXPECT_FALSE(Open(UI_STORE));
        EXPECT_EQ(Coins(), 0) << "no coin of the closed store may fly over the field";
        EXPECT_EQ(Stock(ITEM_GOLD), gold + 500) << "the purchase is kept";
        EXPECT_TRUE(RoundRuns());
    }
}

// The prop buttons beside the paddle, pressed while the ball waits on it.
struct WaitingProp {
    const char* button;
    eItemType prop;
    size_t ballsAfterLaunch;  // the launched ball and what the prop made of it
};

TEST_F(RoundFlows, APropButtonPressedWhileTheBallWaitsUsesThePropAndDoesNotLaunch) {
    const WaitingProp props[] = {{"BtnAdd3", ITEM_PROP_ADD3, 4}, {"BtnSplit3", ITEM_PROP_SPLIT, 4}};
    for (const WaitingProp& p : props) {
        SCOPED_TRACE(p.button);
        test::DriverOptions o;
        o.level = 3;
        Boot(o);
        SetStock(p.prop, 2);
        d->game()->UpdatePropCt();
        ASSERT_FALSE(d->launched());
        ASSERT_TRUE(d->tap(p.button));
        d->step(2);
        EXPECT_FALSE(d->launched()) << "a tap on a prop button is not a launch";
        EXPECT_EQ(Stock(p.prop), 1) << "the prop is used";
        EXPECT_EQ(TextOf(d->find(std::string(p.button) + "/Text")), "\u00d71");
        Launch();
        d->step(2);
        EXPECT_EQ(d->balls().size(), p.ballsAfterLaunch) << "the used prop acts on the launched ball";
        for (const test::BallView& b : d->balls()) EXPECT_GT(b.velocity.length(), 0.f);
    }
}

TEST_F(RoundFlows, APropUsedWhileTheBallWaitsGoesBackToTheStockWhenTheRoundIsLeftUnlaunched) {
    const char* leaves[] = {"BtnHome", "BtnReplay"};
    for (const char* leave : leaves) {
        SCOPED_TRACE(leave);
        test::DriverOptions o;
        o.level = 3;
        Boot(o);
        SetStock(ITEM_PROP_ADD3, 2);
        d->game()->UpdatePropCt();
        ASSERT_TRUE(d->tap("BtnAdd3"));
        ASSERT_EQ(Stock(ITEM_PROP_ADD3), 1);
        TapAndSettle("Top/BtnPause");
        TapInAndSettle(UI_PAUSE, leave);
        EXPECT_EQ(Stock(ITEM_PROP_ADD3), 2) << "the prop never acted";
    }
}

// How the player leaves the round's store right after the skin video's answer.
struct StoreLeave {
    const char* how;  // "BtnClose" or "Back"
    int frames;       // frames between the host's answer and the leaving
};

TEST_F(RoundFlows, ASkinUnlockedByVideoInTheRoundsStoreReachesTheBallHoweverSoonTheStoreCloses) {
    const StoreLeave leaves[] = {{"Back", 0}, {"BtnClose", 0},  {"Back", 1},  {"BtnClose", 2},
                                 {"Back", 6}, {"BtnClose", 11}, {"Back", 13}, {"BtnClose", 30}};
    constexpr int kSkin = 2;  // skins 2 to 6 cost a video
    for (const StoreLeave& l : leaves) {
        SCOPED_TRACE(std::string(l.how) + " " + std::to_string(l.frames) + " frames after the answer");
        StartRound();
        TapAndSettle("Top/BtnBall");
        ASSERT_TRUE(Open(UI_STORE));
        ASSERT_TRUE(d->tapIn(UI_STORE, "PageBall/2/BtnBuy"));
        ASSERT_TRUE(d->answerVideo(true));
        d->step(l.frames);
        if (std::string(l.how) == "Back")
            d->pressBack();
        else
            ASSERT_TRUE(d->tapIn(UI_STORE, "BtnClose"));
        Settle();
        EXPECT_FALSE(Open(UI_STORE));
        DataManager* dm = DataManager::GetInstance();
        EXPECT_TRUE(dm->GetBallBuyState(kSkin)) << "the watched video's skin is the player's";
        EXPECT_EQ(dm->GetBallDefualtUsed(), kSkin);
        auto* ball = dynamic_cast<pf::Sprite*>(d->game()->GetData().vBall.front()->pNode);
        ASSERT_NE(ball, nullptr);
        ASSERT_NE(ball->getSpriteFrame(), nullptr);
        EXPECT_EQ(ball->getSpriteFrame()->name, std::to_string(kSkin) + ".png")
            << "the ball wears the new skin";
        EXPECT_TRUE(RoundRuns());
    }
}

TEST_F(RoundFlows, ATapMeantForReviveAsTheRingRunsOutStartsNoSkipVideo) {
    auto files = std::make_shared<test::LevelFiles>();
    files->writeLevel(1, test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}));
    // Seconds after the ring ran out: the lose dialog is rising, its video button popping in.
    const float moments[] = {0.f, 0.3f, 0.8f, 1.2f};
    for (float late : moments) {
        SCOPED_TRACE(std::to_string(late) + " s after the ring ran out");
        test::DriverOptions o;
        o.level = 1;
        o.hostVideo = true;
        o.extraAssetRoots.push_back(files->root());
        Boot(o);
        LoseEveryLife(*d, [this](test::Driver&) { Launch(); });
        d->run(0.3f);
        ASSERT_TRUE(Open(UI_RELIVE));
        const pf::Vec2 revive = d->centreOf(d->findIn(UI_RELIVE, "BtnRelive"));
        while (Open(UI_RELIVE)) d->step(1);
        ASSERT_TRUE(Open(UI_LOSE));
        d->run(late);
        d->clearHostLog();
        d->touchDown(revive);
        d->step(1);
        d->touchUp(revive);
        d->step(2);
        EXPECT_EQ(d->hostCalls("play_Video"), 0)
            << "the tap was meant for Revive, not for skipping the level";
        EXPECT_TRUE(Open(UI_LOSE));
    }
    // Once it has shown for a moment the video button does its job.
    Settle();
    ASSERT_TRUE(d->tapIn(UI_LOSE, "BtnSkip"));
    d->step(2);
    EXPECT_EQ(d->hostCalls("play_Video"), 1);
}

}  // namespace
}  // namespace flows
