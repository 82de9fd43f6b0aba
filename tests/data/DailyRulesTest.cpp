// The daily-limit rule, the reward-offer rule and the date and time helpers,
// driven by the virtual clock.
#include <cmath>

#include "tests/data/DataFixture.h"

namespace {

// The tests set the virtual clock, call DataManager through dm, then check both what its getters
// return and the raw keys in the store. State builds up within a test, so the order of its steps
// matters: an update leaves a day and a count behind, and the next clock move decides whether they
// still hold. The fixture starts each test from an empty save at 10:00 on 25 December.
class DailyRulesTest : public DataFixture {
protected:
    /// Moves the clock to hour:00 UTC of the day `days` after 25 December 2023.
    static void SetDay(int days, int hour = 10) {
        // Counted from the fixed start and not from the present clock, so a later call can also go
        // back: SetDay(32) is 26 January, SetDay(31) after it is 25 January.
        pf::Clock::useVirtual(kChristmas + days * kDay + hour * 3600.0);
    }
};

// One offer counter as a table row. Plain function pointers are enough because the lambdas capture
// nothing; the manager is passed in, since dm exists only while a test runs.
struct Counter {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* dayKey;
    const char* valueKey;
    int (*get)(DataManager&);
    void (*update)(DataManager&, int);
};

const Counter kCounters[] = {
    {"FreeProp", "LastFreePropDlg", "FreePropDlgPop", [](DataManager& d) { return d.GetFreePropDlgCt(); },
     [](DataManager& d, int n) { d.UpdateFreePropDlgCt(n); }},
    {"FreeGold", "LastFreeGoldDlg", "FreeGoldDlgPop", [](DataManager& d) { return d.GetFreeGoldDlgCt(); },
     [](DataManager& d, int n) { d.UpdateFreeGoldDlgCt(n); }},
    {"FreeSkin", "LastFreeSkinDlg", "FreeSkinDlgPop", [](DataManager& d) { return d.GetFreeSkinDlgCt(); },
     [](DataManager& d, int n) { d.UpdateFreeSkinDlgCt(n); }},
};

class OfferCounterTest : public DailyRulesTest, public testing::WithParamInterface<Counter> {};

// A count holds as long as the stored day of the month equals today's; on any other day it reads
// 0.
TEST_P(OfferCounterTest, CountsPerDayOfTheMonth) {
    const Counter& c = GetParam();
    auto get = [&] { return c.get(*dm); };
    auto update = [&](int d) { c.update(*dm, d); };

    update(1);
    update(1);
    EXPECT_EQ(get(), 2);
    // The day is kept as the bare day of the month, 25, with no month or year.
    EXPECT_EQ(store().getIntegerForKey(c.dayKey, 0), 25);
    EXPECT_EQ(store().getIntegerForKey(c.valueKey, 0), 2);
    Restart();
    EXPECT_EQ(get(), 2) << "same day after a restart";

    SetDay(0, 23);
    EXPECT_EQ(get(), 2) << "still the same day at 23:00";
    SetDay(31);  // 25 January: the same day of the month, no play in between
    EXPECT_EQ(get(), 2) << "only the day of the month is compared";
    SetDay(32);
    EXPECT_EQ(get(), 0) << "a new day starts at 0";
    // Stores 26 as the day, so the step back to the 25th below no longer matches. The test is for
    // a different day, not for a later one.
    update(1);
    SetDay(31);  // the device's date moved back a day
    EXPECT_EQ(get(), 0);
}

INSTANTIATE_TEST_SUITE_P(Counters, OfferCounterTest, testing::ValuesIn(kCounters),
                         [](const testing::TestParamInfo<Counter>& i) { return std::string(i.param.name); });

// On a new day the allowance is back to 5, whichever of the two calls sees the day first.
class StoreVideoLimitTest : public DailyRulesTest, public testing::WithParamInterface<bool> {};

// The parameter picks which call meets the new day first. Both must reset the allowance before
// they use it.
TEST_P(StoreVideoLimitTest, FiveVideosADay) {
    const bool updateFirst = GetParam();
    EXPECT_EQ(dm->GetStoreVideoLimit(), 5);
    // The read alone has already recorded the day; no update has run yet.
    EXPECT_EQ(store().getIntegerForKey("StoreVideoLimit_Day", 0), 25);
    // This counter runs down, unlike the offer counters: 5 - 3 leaves 2.
    for (int i = 0; i < 3; ++i) dm->UpdateStoreVideoLimit(-1);
    EXPECT_EQ(dm->GetStoreVideoLimit(), 2);
    EXPECT_EQ(store().getIntegerForKey("StoreVideoLimit", 0), 2);

    // Midnight itself already belongs to the new day.
    SetDay(1, 0);
    if (updateFirst) {
        dm->UpdateStoreVideoLimit(-1);
        // 5 - 1 = 4. Were the change applied to yesterday's 2 without the reset, this would read
        // 1.
        EXPECT_EQ(dm->GetStoreVideoLimit(), 4);
    } else {
        EXPECT_EQ(dm->GetStoreVideoLimit(), 5);
    }
    EXPECT_EQ(store().getIntegerForKey("StoreVideoLimit_Day", 0), 26);
}

INSTANTIATE_TEST_SUITE_P(FirstCall, StoreVideoLimitTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Update" : "Get"; });

// Owning all 40 skins is reported as a very high count, so the ordinary comparison with the day
// maximum of 5 turns the offer down.
TEST_F(DailyRulesTest, NoSkinLeftPutsEveryFreeSkinOfferOverItsLimit) {
    for (int id = 1; id <= 40; ++id) dm->SetBallBuyState(id, true);
    EXPECT_EQ(dm->GetFreeSkinDlgCt(), 99999);
    EXPECT_FALSE(dm->IsRewardOfferAllowed(REWARD_SKIN));
    EXPECT_FALSE(store().hasKey("LastFreeSkinDlg")) << "the day keys are not touched";
    EXPECT_FALSE(store().hasKey("FreeSkinDlgPop"));

    dm->SetBallBuyState(40, false);
    EXPECT_EQ(dm->GetFreeSkinDlgCt(), 0) << "one skin is still to be had";
}

// The last-offer times start at -999999, so the 600 s intervals have long passed, and the counts
// are 0.
TEST_F(DailyRulesTest, FirstOfferOfEveryKindPasses) {
    for (eRewardKind k : {REWARD_PROP, REWARD_GOLD, REWARD_SKIN})
        EXPECT_TRUE(dm->IsRewardOfferAllowed(k)) << k;
}

TEST_F(DailyRulesTest, MakingAnOfferRecordsCountKindTimeAndAnyTime) {
    pf::Clock::useVirtual(kChristmas + 1000.0);
    // Whole seconds first, then float, the same steps the stored value goes through. Floats of
    // this size are 128 apart, so 1000 s after the start rounds to 1024 s after it.
    const float now = static_cast<float>(static_cast<int64_t>(kChristmas) + 1000);
    dm->MarkRewardOffered(REWARD_GOLD);
    EXPECT_EQ(dm->GetFreeGoldDlgCt(), 1);
    EXPECT_EQ(dm->GetFreePropDlgCt(), 0);
    EXPECT_EQ(dm->GetRewardCfg()->fRewardGoldTmLast, now);
    EXPECT_EQ(dm->GetRewardCfg()->fRewardAllTmLast, now);
    // The kind that was not offered keeps its starting time; just its own and the shared time
    // move.
    EXPECT_EQ(dm->GetRewardCfg()->fRewardPropTmLast, -999999.f);
    EXPECT_EQ(store().getFloatForKey("fRewardGoldTmLast", 0.f), now);
    EXPECT_EQ(store().getFloatForKey("fRewardAllTmLast", 0.f), now);
}

TEST_F(DailyRulesTest, IntervalsAreMeasuredInFloatSeconds) {
    // The offer is at a multiple of 128 s. now - last is taken in floats, so
    // 577 s later it already reads 640 s (past 600) while 570 s reads 512 s.
    pf::Clock::useVirtual(kChristmas);
    dm->MarkRewardOffered(REWARD_PROP);
    // 576 is exactly halfway between 512 and 640 and rounds to the even neighbour, 512, which is
    // still under 600. One second more rounds up to 640 and passes.
    const std::pair<double, bool> cases[] = {
        {100, false}, {570, false}, {576, false}, {577, true}, {5000, true}};
    for (const auto& [after, allowed] : cases) {
        pf::Clock::useVirtual(kChristmas + after);
        EXPECT_EQ(dm->IsRewardOfferAllowed(REWARD_PROP), allowed) << after << " s after the offer";
    }
}

// Prop and gold have no offer of their own here, so what refuses them is the shared time
// fRewardAllTmLast. 300 s reads as 256 s and is too soon; 700 s reads as 640 s and passes.
TEST_F(DailyRulesTest, AnyOfferHoldsBackTheOtherKinds) {
    pf::Clock::useVirtual(kChristmas);
    dm->MarkRewardOffered(REWARD_SKIN);
    pf::Clock::useVirtual(kChristmas + 300);
    EXPECT_FALSE(dm->IsRewardOfferAllowed(REWARD_PROP));
    EXPECT_FALSE(dm->IsRewardOfferAllowed(REWARD_GOLD));
    pf::Clock::useVirtual(kChristmas + 700);
    EXPECT_TRUE(dm->IsRewardOfferAllowed(REWARD_PROP));
    EXPECT_TRUE(dm->IsRewardOfferAllowed(REWARD_GOLD));
}

TEST_F(DailyRulesTest, SixOffersOfAKindADay) {
    // "at most the day maximum" counts the offers already made: 0..5 pass.
    double t = kChristmas + 3600.0;
    // Steps of 700 s read as 640 s or 768 s after rounding, so the interval is past at each offer
    // and the count alone decides. The last step ends at 02:10, well inside the same day.
    for (int i = 0; i < 6; ++i, t += 700.0) {
        pf::Clock::useVirtual(t);
        ASSERT_TRUE(dm->IsRewardOfferAllowed(REWARD_GOLD)) << "offer " << i + 1;
        dm->MarkRewardOffered(REWARD_GOLD);
    }
    pf::Clock::useVirtual(t);
    // Six offers are counted by now, and 6 is over the maximum of 5. Before the sixth the count
    // was 5, which still passed.
    EXPECT_FALSE(dm->IsRewardOfferAllowed(REWARD_GOLD)) << "the seventh offer of the day";
    EXPECT_TRUE(dm->IsRewardOfferAllowed(REWARD_PROP)) << "other kinds count apart";
    SetDay(1);
    EXPECT_TRUE(dm->IsRewardOfferAllowed(REWARD_GOLD)) << "a new day";
}

TEST_F(DailyRulesTest, DateHelpersReadTheLocalCalendar) {
    struct Case {
        double epoch;
        int64_t timestamp;
        int day;
        int date;
    };
    // Fractions of a second are cut off, not rounded, and one second before midnight is still the
    // 24th. The date packs year, month and day into one number: 2023 * 10000 + 12 * 100 + 25 =
    // 20231225. The last row covers a leap day.
    const Case cases[] = {
        {kChristmas, 1703462400, 25, 20231225},
        {kChristmas + 0.9, 1703462400, 25, 20231225},
        {kChristmas - 1.0, 1703462399, 24, 20231224},
        {kChristmas + 7 * kDay, 1704067200, 1, 20240101},
        {kChristmas + 66 * kDay, 1709164800, 29, 20240229},
    };
    for (const Case& c : cases) {
        pf::Clock::useVirtual(c.epoch);
        EXPECT_EQ(DataManager::GetTimestamps(), c.timestamp);
        EXPECT_EQ(DataManager::GetTodayDate(), c.day);
        EXPECT_EQ(DataManager::GetLocationDate(), c.date);
    }
}

TEST_F(DailyRulesTest, TodayFollowsTheLocalTimeZone) {
    setenv("TZ", "JST-9", 1);  // UTC+9: 20:00 UTC on the 24th is the 25th there
    // The C library takes up the changed TZ here. Nothing has to be put back, because the fixture
    // sets UTC again before each of its tests.
    tzset();
    pf::Clock::useVirtual(kChristmas - 4 * 3600.0);
    EXPECT_EQ(DataManager::GetTodayDate(), 25);
    EXPECT_EQ(DataManager::GetLocationDate(), 20231225);
}

// FormatTimer is static and needs neither save nor clock, so this is a plain test without the
// fixture.
TEST(FormatTimer, MinutesAndSeconds) {
    // Minutes are not folded into hours: 7505 s = 125 * 60 + 5. Negative values and NAN give
    // 00:00, and huge ones stop at INT_MAX seconds, 2147483647 = 35791394 * 60 + 7, since
    // converting a float beyond int is undefined.
    const std::pair<float, const char*> cases[] = {
        {0.f, "00:00"},    {59.9f, "00:59"},   {60.f, "01:00"},        {65.f, "01:05"},
        {3599.f, "59:59"}, {6000.f, "100:00"}, {7505.f, "125:05"},     {-0.5f, "00:00"},
        {-65.f, "00:00"},  {NAN, "00:00"},     {1e30f, "35791394:07"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DataManager::FormatTimer(seconds), text) << seconds;
}

}  // namespace
