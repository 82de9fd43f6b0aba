// The daily reward walked from the home scene: the daily button of a second
// start opens the daily dialog; its claim opens the reward dialog with the
// day's reward, whose button credits it; the double claim credits twice the
// reward after a watched video and nothing after an aborted one. A claim is
// kept: the daily button stays away for the rest of the day and comes back
// the next day with the next reward of the cycle. Without a video to show, the
// reward dialog's double claim says so in a notice the player can read, and the
// single claim is still there.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "i18n/LanguageManager.h"
#include "platform/core/Clock.h"
#include "platform/render/Fonts.h"
#include "tests/flows/FlowFixture.h"

namespace flows {
namespace {

constexpr double kDay = 86400.0;

class DailyFlows : public FlowTest {
protected:
    void SetUp() override {
        save_ =
            (std::filesystem::temp_directory_path() / ("bf_daily_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(save_);
    }
    void TearDown() override {
        FlowTest::TearDown();
        std::filesystem::remove_all(save_);
    }
    /// The second start of an install: the first start hides the daily button.
    void SecondStart(bool video, const std::string& lang = "en") {
        test::DriverOptions o;
        o.saveDir = save_;
        o.hostVideo = video;
        o.lang = lang;
        Boot(o);
        Boot(o);
        ASSERT_NE(Home(), nullptr);
    }
    bool DailyButtonShown() const {
        const pf::Node* n = Home() ? Home()->GetRootNode()->getChildByName("BtnDayReward") : nullptr;
        return n && n->isVisible();
    }
    void OpenDaily() {
        ASSERT_TRUE(DailyButtonShown());
        TapAndSettle("BtnDayReward");
        ASSERT_TRUE(Open(UI_DAILY));
    }
    std::string RewardShown() const { return TextOf(d->findIn(UI_REWARD, "Obj/Reward")); }
    /// The home scene built anew, as on the next visit.
    void Revisit() {
        SwitchScene(HelloWorld::create());
        d->step(2);
    }

    std::string save_;
};

TEST_F(DailyFlows, ClaimShowsTheRewardDialogAndItsButtonCreditsTheDaysReward) {
    SecondStart(false);
    DataManager* dm = DataManager::GetInstance();
    const int add3 = Stock(ITEM_PROP_ADD3);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim");
    EXPECT_FALSE(Open(UI_DAILY));
    ASSERT_TRUE(Open(UI_REWARD)) << "the claim shows the reward dialog over the home scene";
    EXPECT_EQ(d->dialog(UI_REWARD)->getParent(), Home());
    EXPECT_EQ(RewardShown(), "\u00d71") << "day 1: one three-ball prop";
    EXPECT_EQ(dm->GetLastDayRewardDate(), DataManager::GetTodayDate()) << "the claim is recorded";
    EXPECT_EQ(dm->GetClaimDayRewardCt(), 1);

    TapInAndSettle(UI_REWARD, "BtnSkip");
    EXPECT_FALSE(Open(UI_REWARD));
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), add3 + 1);
    EXPECT_FALSE(DailyButtonShown());
    Revisit();
    EXPECT_FALSE(DailyButtonShown()) << "claimed today";

    // The next day: day 2 of the cycle, 50 gold, with the coins to the counter.
    pf::Clock::advance(kDay);
    Revisit();
    const int gold = Stock(ITEM_GOLD);
    OpenDaily();
    for (int i = 1; i <= 7; ++i) {
        const pf::Node* mark = d->findIn(UI_DAILY, "Day" + std::to_string(i) + "/BgToday");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisible(), i == 2) << "only today's tile glows, day " << i;
    }
    TapInAndSettle(UI_DAILY, "BtnClaim");
    EXPECT_EQ(RewardShown(), "\u00d750");
    TapInAndSettle(UI_REWARD, "BtnSkip");
    d->run(3.f);
    EXPECT_EQ(Stock(ITEM_GOLD), gold + 50);
    EXPECT_EQ(TextOf(d->find("Top/BtnGold/Text")), std::to_string(gold + 50));
    EXPECT_EQ(dm->GetClaimDayRewardCt(), 2);
}

TEST_F(DailyFlows, DoubleClaimCreditsTwiceAfterAWatchedVideo) {
    SecondStart(true);
    const int add3 = Stock(ITEM_PROP_ADD3);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim2");
    EXPECT_FALSE(Open(UI_DAILY)) << "the daily dialog goes while the video plays";
    EXPECT_FALSE(Open(UI_REWARD));
    ASSERT_TRUE(d->answerVideo(true));
    Settle();
    ASSERT_TRUE(Open(UI_REWARD));
    EXPECT_EQ(RewardShown(), "\u00d72");
    EXPECT_FALSE(ShownIn(UI_REWARD, "BtnClaim2")) << "no second double offer";
    EXPECT_EQ(TextOf(d->findIn(UI_REWARD, "BtnSkip/Text")), "Claim");
    EXPECT_EQ(DataManager::GetInstance()->GetClaimDayRewardCt(), 1);
    TapInAndSettle(UI_REWARD, "BtnSkip");
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), add3 + 2);
    EXPECT_FALSE(Open(UI_REWARD));
    EXPECT_FALSE(DailyButtonShown());
}

TEST_F(DailyFlows, AbortedDoubleClaimKeepsTheDayOpenForANormalClaim) {
    SecondStart(true);
    const int add3 = Stock(ITEM_PROP_ADD3);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim2");
    ASSERT_TRUE(d->answerVideo(false));
    Settle();
    EXPECT_FALSE(Open(UI_REWARD));
    EXPECT_EQ(DataManager::GetInstance()->GetClaimDayRewardCt(), 0) << "nothing recorded";
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), add3);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim");
    TapInAndSettle(UI_REWARD, "BtnSkip");
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), add3 + 1);
}

TEST_F(DailyFlows, TheRewardDialogsOwnDoubleNeedsAWatchedVideoToo) {
    SecondStart(true);
    DataManager::GetInstance()->SetClaimDayRewardCt(1);  // day 2 of the cycle: 50 gold
    Revisit();
    const int gold = Stock(ITEM_GOLD);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim");
    ASSERT_TRUE(ShownIn(UI_REWARD, "BtnClaim2"));
    TapInAndSettle(UI_REWARD, "BtnClaim2");
    ASSERT_TRUE(d->answerVideo(true));
    d->run(3.f);
    EXPECT_FALSE(Open(UI_REWARD));
    EXPECT_EQ(Stock(ITEM_GOLD), gold + 100);
    EXPECT_FALSE(DailyButtonShown());
}

class NoVideoNotice : public DailyFlows, public testing::WithParamInterface<const char*> {};

TEST_P(NoVideoNotice, IsReadInEveryLanguageAndLeavesTheSingleClaim) {
    SecondStart(false, GetParam());
    const int add3 = Stock(ITEM_PROP_ADD3);
    OpenDaily();
    TapInAndSettle(UI_DAILY, "BtnClaim");
    ASSERT_TRUE(d->tapIn(UI_REWARD, "BtnClaim2"));
    d->step(2);
    pf::Node* notice = d->scene()->getChildByName("bg");
    ASSERT_NE(notice, nullptr) << "no notice that there is no video";
    auto* text = dynamic_cast<pf::Text*>(notice->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), LanguageManager::GetStringByKey("no_video"));
    // The table's size, wrapped: neither shrunk onto one line nor blown up to fill the box.
    const float table = std::stof(LanguageManager::GetFontSizeByKey("no_video"));
    EXPECT_NEAR(text->getFontSize(), table, 1.f);
    const pf::Size box = text->getContentSize();
    const pf::Size drawn =
        pf::measureText(text->getFontName(), text->getFontSize(), text->getString(), box.width);
    EXPECT_LE(drawn.width, box.width);
    EXPECT_LE(drawn.height, box.height) << "the message runs out of its box";

    d->run(2.f);
    EXPECT_EQ(d->scene()->getChildByName("bg"), nullptr) << "the notice goes by itself";
    ASSERT_TRUE(Open(UI_REWARD)) << "the single claim is still there";
    TapInAndSettle(UI_REWARD, "BtnSkip");
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), add3 + 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, NoVideoNotice,
                         testing::Values("en", "de", "fr", "es", "it", "ru", "ja", "ko", "zh-Hans",
                                         "zh-Hant"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

}  // namespace
}  // namespace flows
