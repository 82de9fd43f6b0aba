// The orders in which a phone delivers a rewarded video's or a purchase's
// answer around the app's trip to the background: the host's screen goes,
// the app is paused and resumed, and "videoOK" or "BuyCoinSuccessd" comes
// before, between or after, twice, or from the host's own thread. Every reward
// the game asked for is credited exactly once, no pause dialog stands under a
// won or lost round, and the round runs once nothing covers it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/render/Sprite.h"
#include "tests/flows/CrawlLevels.h"
#include "tests/flows/FlowFixture.h"
#include "tests/support/LevelFiles.h"
#include "ui/FreePropDlg.h"
#include "ui/RewardDlg.h"

namespace flows {
namespace {

enum class Order {
    PAUSE_RESUME_ANSWER,
    ANSWER_PAUSE_RESUME,
    PAUSE_ANSWER_RESUME,
    ANSWER_TWICE,
    ANSWER_FROM_THREAD
};

const char* Name(Order o) {
    switch (o) {
        case Order::PAUSE_RESUME_ANSWER:
            return "PauseResumeAnswer";
        case Order::ANSWER_PAUSE_RESUME:
            return "AnswerPauseResume";
        case Order::PAUSE_ANSWER_RESUME:
            return "PauseAnswerResume";
        case Order::ANSWER_TWICE:
            return "AnswerTwice";
        case Order::ANSWER_FROM_THREAD:
            return "AnswerFromThread";
    }
    return "?";
}

class PhoneOrders;

/// One reward the player asks the host for: how the player gets to the host's
/// screen, and what they must see and keep once the answers came.
struct Reward {
    const char* name;
    int purchase;  // the product number; 0 for a rewarded video
    void (PhoneOrders::*reach)();
    void (PhoneOrders::*expect)(int answers);
};

class PhoneOrders : public FlowTest, public testing::WithParamInterface<std::tuple<size_t, Order>> {
public:
    static const std::vector<Reward>& Rewards();

    // --- Reaching the host's screen -----------------------------------------------

    void ReachRelive() {
        files_ = std::make_shared<test::LevelFiles>();
        files_->writeLevel(1, test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}));
        test::DriverOptions o = VideoReady();
        o.level = 1;
        o.extraAssetRoots.push_back(files_->root());
        Boot(o);
        LoseEveryLife(*d, [this](test::Driver&) { Launch(); });
        d->run(0.8f);  // the relive dialog has risen; its ring runs for 5 s
        ASSERT_TRUE(Open(UI_RELIVE));
        ASSERT_TRUE(d->tapIn(UI_RELIVE, "BtnRelive"));
    }
    void ReachSkip() {
        StartSealedRound();
        d->run(21.f);  // the skip button shows after 20 s of flight
        ASSERT_TRUE(d->tap("BtnVideoSkip"));
        unlocked_ = DataManager::GetInstance()->GetUnlockLevel(MODE_NORMAL, 1);
    }
    void ReachFreeProp() {
        test::DriverOptions o = VideoReady();
        o.level = 11;
        Boot(o);
        Settle();
        TapInAndSettle(UI_PROP, "BtnContinue");
        auto* offer = dynamic_cast<FreePropDlg*>(d->dialog(UI_FREE_PROP));
        ASSERT_NE(offer, nullptr) << "level 11 without start props offers one for a video";
        offered_ = static_cast<eItemType>(offer->GetKind());
        stock_ = Stock(offered_);
        ASSERT_TRUE(d->tapIn(UI_FREE_PROP, "BtnClaim"));
    }
    void ReachFreeGold() {
        test::DriverOptions o = VideoReady();
        o.level = 3;  // a shipped level: the test level's pack is too short for level 11
        Boot(o);
        DataManager::GetInstance()->UpdateUnlockLevel(15);  // the offer comes from level 11 on
        Launch();
        TapAndSettle("Top/BtnShop");
        TapInAndSettle(UI_STORE, "BtnClose");
        ASSERT_TRUE(Open(UI_FREE_PROP));
        stock_ = Stock(ITEM_GOLD);
        ASSERT_TRUE(d->tapIn(UI_FREE_PROP, "BtnClaim"));
    }
    void ReachStoreSkin() {
        StartSealedRound();
        TapAndSettle("Top/BtnBall");
        ASSERT_TRUE(d->tapIn(UI_STORE, "PageBall/3/BtnBuy"));
    }
    void ReachDailyDouble() {
        test::DriverOptions o = VideoReady();
        o.saveDir = save_.path();
        Boot(o);
        Boot(o);  // the second start shows the daily button
        stock_ = Stock(ITEM_PROP_ADD3);
        TapAndSettle("BtnDayReward");
        ASSERT_TRUE(Open(UI_DAILY));
        ASSERT_TRUE(d->tapIn(UI_DAILY, "BtnClaim2"));
    }
    void ReachPurchase() {
        StartSealedRound();
        TapAndSettle("Top/BtnShop");
        stock_ = Stock(ITEM_GOLD);
        ASSERT_TRUE(d->tapIn(UI_STORE, "PageGold/BtnGemFromMoney1/BtnBuy"));
    }

    // --- What the player sees and keeps ----------------------------------------------

    void ExpectRelive(int) {
        EXPECT_FALSE(Open(UI_RELIVE));
        EXPECT_FALSE(Open(UI_LOSE));
        EXPECT_FALSE(d->lost()) << "the watched video revives the round";
        EXPECT_TRUE(RoundRuns());
    }
    void ExpectSkip(int) {
        EXPECT_TRUE(d->won()) << "the watched video skips the level";
        EXPECT_TRUE(Open(UI_WIN));
        EXPECT_EQ(DataManager::GetInstance()->GetUnlockLevel(MODE_NORMAL, 1), unlocked_ + 1)
            << "the next level opens once";
    }
    void ExpectFreeProp(int) {
        EXPECT_FALSE(Open(UI_FREE_PROP));
        EXPECT_EQ(Stock(offered_), stock_) << "the free prop goes into the round, not into the stock";
        EXPECT_EQ(CountOf(d->game()->GetStartProps(), offered_) + AppliedOnce(), 1) << "granted once";
        EXPECT_TRUE(RoundRuns());
    }
    void ExpectFreeGold(int) {
        EXPECT_FALSE(Open(UI_FREE_PROP));
        EXPECT_EQ(Stock(ITEM_GOLD), stock_ + 20);
        EXPECT_TRUE(RoundRuns());
    }
    void ExpectStoreSkin(int) {
        DataManager* dm = DataManager::GetInstance();
        EXPECT_TRUE(dm->GetBallBuyState(3));
        EXPECT_EQ(dm->GetBallDefualtUsed(), 3);
        TapInAndSettle(UI_STORE, "BtnClose");
        auto* ball = dynamic_cast<pf::Sprite*>(d->game()->GetData().vBall.front()->pNode);
        ASSERT_NE(ball, nullptr);
        EXPECT_EQ(ball->getSpriteFrame() ? ball->getSpriteFrame()->name : "", "3.png");
        EXPECT_TRUE(RoundRuns());
    }
    void ExpectDailyDouble(int) {
        auto* reward = dynamic_cast<RewardDlg*>(d->dialog(UI_REWARD));
        ASSERT_NE(reward, nullptr) << "the doubled reward shows";
        EXPECT_EQ(reward->GetMultiplier(), 2);
        TapInAndSettle(UI_REWARD, "BtnSkip");
        EXPECT_EQ(Stock(ITEM_PROP_ADD3), stock_ + 2) << "day 1's prop, doubled, once";
        EXPECT_FALSE(Open(UI_REWARD));
        EXPECT_EQ(DataManager::GetInstance()->GetClaimDayRewardCt(), 1);
    }
    void ExpectPurchase(int answers) {
        // A purchase's answer names no transaction: a second success is a second purchase.
        EXPECT_EQ(Stock(ITEM_GOLD), stock_ + 200 * answers);
        EXPECT_TRUE(Open(UI_STORE));
        TapInAndSettle(UI_STORE, "BtnClose");
        EXPECT_TRUE(RoundRuns());
    }

protected:
    void TearDown() override {
        FlowTest::TearDown();
        files_.reset();
    }
    static test::DriverOptions VideoReady() {
        test::DriverOptions o;
        o.hostVideo = true;
        return o;
    }
    /// One brick under a grey floor: the ball flies as long as the test likes.
    void StartSealedRound() {
        files_ = std::make_shared<test::LevelFiles>();
        std::vector<std::string> items = {test::Brick(0, 0)};
        for (const std::string& b : test::GreyFloor(9, 1)) items.push_back(b);
        files_->writeLevel(1, test::LevelJson(9, 9, items));
        test::DriverOptions o = VideoReady();
        o.level = 1;
        o.extraAssetRoots.push_back(files_->root());
        Boot(o);
        Launch();
        d->placeBall(0, d->game()->GetData().vCellPos[4][4], pf::Vec2(0.6f, 0.8f) * 420.f);
    }
    bool RoundRuns() {
        if (!d->game()) return false;
        if (!d->launched()) Launch();
        const auto before = d->balls();
        const float bar = d->timeBar();
        d->run(1.f);
        const auto after = d->balls();
        return !before.empty() && !after.empty() && before.front().position != after.front().position &&
               d->timeBar() < bar;
    }
    static int CountOf(const std::vector<eItemType>& props, eItemType kind) {
        int n = 0;
        for (eItemType p : props) n += p == kind ? 1 : 0;
        return n;
    }
    /// The fire ball leaves the start props once it has turned the ball.
    int AppliedOnce() const {
        if (offered_ != ITEM_PROP_FIRE_BALL) return 0;
        int fire = 0;
        for (const test::BallView& b : d->balls()) fire += b.type == ITEM_FIRE_BALL ? 1 : 0;
        return fire;
    }
    /// Frames, checking after each that no pause dialog stands under a won or lost round.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            d->step(1);
            const bool over = d->won() || d->lost() || Open(UI_WIN) || Open(UI_LOSE);
            ASSERT_FALSE(Open(UI_PAUSE) && over) << "a pause dialog under a won or lost round";
        }
    }
    void Answer(int purchase, bool fromAnotherThread) {
        if (purchase)
            d->hostAnswersPurchase(purchase, fromAnotherThread);
        else
            d->hostAnswersVideo(fromAnotherThread);
    }

    struct SaveDir {
        std::string path() const { return dir; }
        std::string dir = (std::filesystem::temp_directory_path() /
                           ("bf_orders_" + std::to_string(::getpid()) + "_" + std::to_string(++count())))
                              .string();
        static int& count() {
            static int n = 0;
            return n;
        }
        ~SaveDir() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } save_;
    std::shared_ptr<test::LevelFiles> files_;
    eItemType offered_ = ITEM_NONE;
    int stock_ = 0;
    int unlocked_ = 0;
};

const std::vector<Reward>& PhoneOrders::Rewards() {
    static const std::vector<Reward> rewards = {
        {"Relive", 0, &PhoneOrders::ReachRelive, &PhoneOrders::ExpectRelive},
        {"Skip", 0, &PhoneOrders::ReachSkip, &PhoneOrders::ExpectSkip},
        {"FreeProp", 0, &PhoneOrders::ReachFreeProp, &PhoneOrders::ExpectFreeProp},
        {"FreeGold", 0, &PhoneOrders::ReachFreeGold, &PhoneOrders::ExpectFreeGold},
        {"StoreSkin", 0, &PhoneOrders::ReachStoreSkin, &PhoneOrders::ExpectStoreSkin},
        {"DailyDouble", 0, &PhoneOrders::ReachDailyDouble, &PhoneOrders::ExpectDailyDouble},
        {"GoldPack", EVENT_GOLD_1, &PhoneOrders::ReachPurchase, &PhoneOrders::ExpectPurchase},
    };
    return rewards;
}

TEST_P(PhoneOrders, TheRewardIsCreditedOnceAndTheScreenLeadsOn) {
    const Reward& r = Rewards()[std::get<0>(GetParam())];
    const Order order = std::get<1>(GetParam());
    (this->*r.reach)();
    if (HasFatalFailure()) return;
    d->step(2);
    ASSERT_TRUE(d->host().coversGame()) << "the host's screen is up";

    int answers = 1;
    switch (order) {
        case Order::PAUSE_RESUME_ANSWER:
            d->leaveApp();
            Frames(3);
            ASSERT_TRUE(d->closeHostScreen());
            d->returnToApp();
            Frames(3);
            Answer(r.purchase, false);
            break;
        case Order::ANSWER_PAUSE_RESUME:
            ASSERT_TRUE(d->closeHostScreen());
            Answer(r.purchase, false);
            Frames(1);
            d->leaveApp();
            Frames(3);
            d->returnToApp();
            break;
        case Order::PAUSE_ANSWER_RESUME:
            d->leaveApp();
            ASSERT_TRUE(d->closeHostScreen());
            Frames(1);
            Answer(r.purchase, false);
            Frames(3);
            d->returnToApp();
            break;
        case Order::ANSWER_TWICE:
            ASSERT_TRUE(d->closeHostScreen());
            Answer(r.purchase, false);
            Frames(2);
            Answer(r.purchase, false);
            answers = 2;
            break;
        case Order::ANSWER_FROM_THREAD:
            ASSERT_TRUE(d->closeHostScreen());
            Answer(r.purchase, true);
            break;
    }
    Frames(90);
    if (HasFatalFailure()) return;
    // The return from the host's screen may pause a round in flight: the player continues it.
    if (Open(UI_PAUSE)) TapInAndSettle(UI_PAUSE, "BtnContinue");
    (this->*r.expect)(answers);
}

INSTANTIATE_TEST_SUITE_P(Rewards, PhoneOrders,
                         testing::Combine(testing::Range<size_t>(0, PhoneOrders::Rewards().size()),
                                          testing::Values(Order::PAUSE_RESUME_ANSWER,
                                                          Order::ANSWER_PAUSE_RESUME,
                                                          Order::PAUSE_ANSWER_RESUME, Order::ANSWER_TWICE,
                                                          Order::ANSWER_FROM_THREAD)),
                         [](const testing::TestParamInfo<std::tuple<size_t, Order>>& info) {
                             return std::string(PhoneOrders::Rewards()[std::get<0>(info.param)].name) + "_" +
                                    Name(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace flows
