// Inventory, flags and counters: their defaults and the keys they are saved under.
#include <cstring>
#include <functional>

#include "tests/data/DataFixture.h"

namespace {

// Values are read through DataManager and compared with the raw keys in the store, so a renamed
// key shows up here even if getter and setter still agree with each other. Existing saves depend
// on these key names. Restart closes and reopens the store, which separates what was really saved
// from what merely stayed in memory.
class PlayerDataTest : public DataFixture {};

// Gold is left out because its defaults differ: 100 against 3, or 9999 against 99 in the test
// package.
const eItemType kProps[] = {ITEM_PROP_SPLIT,    ITEM_PROP_ADD3,          ITEM_PROP_PROTECT,
                            ITEM_PROP_LIFE,     ITEM_PROP_INFINITE_LIFE, ITEM_PROP_CONTROL_ADD,
                            ITEM_PROP_FIRE_BALL};

// Compares floats by their bits, since == would take 0.0 and -0.0 as equal. memcpy is the
// permitted way to read them; a pointer cast would break the aliasing rules.
uint32_t BitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

TEST_F(PlayerDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_EQ(dm->GetPropCt(ITEM_GOLD), 100);
    for (eItemType p : kProps) EXPECT_EQ(dm->GetPropCt(p), 3) << "prop " << p;
    EXPECT_EQ(dm->GetBallCt(), 40);
    EXPECT_EQ(dm->GetBallDefualtUsed(), 1);
    for (int id = 1; id <= 40; ++id) EXPECT_FALSE(dm->GetBallBuyState(id)) << "skin " << id;
    // -1 marks a date or time that has not been saved yet, so it cannot be mistaken for a real
    // one.
    EXPECT_EQ(dm->GetLastDayRewardDate(), -1);
    EXPECT_EQ(dm->GetClaimDayRewardCt(), 0);
    EXPECT_EQ(dm->GetLastTurntableTime(), -1);
    EXPECT_EQ(dm->GetLastHomeVideoTime(), -1);
    EXPECT_FALSE(dm->GetRateState());
    EXPECT_EQ(dm->GetStartCt(), 0);
    EXPECT_FALSE(dm->GetShakeMode());
    EXPECT_FALSE(dm->GetBuyNoviceGift());
    EXPECT_EQ(dm->GetFreePropDlgCt(), 0);
    EXPECT_EQ(dm->GetFreeGoldDlgCt(), 0);
    EXPECT_EQ(dm->GetFreeSkinDlgCt(), 0);
    EXPECT_EQ(dm->GetStoreVideoLimit(), 5);

    const tagRewardCfg* cfg = dm->GetRewardCfg();
    EXPECT_EQ(cfg->nPropDayMax, 5);
    EXPECT_EQ(cfg->nGoldDayMax, 5);
    EXPECT_EQ(cfg->nSkinDayMax, 5);
    for (float interval : {cfg->fPropInterval, cfg->fGoldInterval, cfg->fSkinInterval, cfg->fAllInterval})
        EXPECT_EQ(interval, 600.f);
    // Far enough in the past that the first offer passes any 600 s interval.
    for (float last :
         {cfg->fRewardPropTmLast, cfg->fRewardGoldTmLast, cfg->fRewardSkinTmLast, cfg->fRewardAllTmLast})
        EXPECT_EQ(last, -999999.f);

    // Reading a default never writes it.
    EXPECT_FALSE(store().hasKey("m_sKeyProp11"));
    EXPECT_FALSE(store().hasKey("m_sKeyBallUsedID"));
    EXPECT_FALSE(store().hasKey("fRewardAllTmLast"));
}

TEST_F(PlayerDataTest, TestPackageStartsRich) {
    // The package name is looked at when a count is read, not once at start, so changing it in the
    // middle of a test changes the defaults at once.
    KeshAdSDK::setPackName(BF_TEST_PACKAGE_ID);
    EXPECT_EQ(dm->GetPropCt(ITEM_GOLD), 9999);
    for (eItemType p : kProps) EXPECT_EQ(dm->GetPropCt(p), 99) << "prop " << p;
    dm->UpdatePropCt(ITEM_GOLD, 1);
    // The first change turns the default into a stored count: 9999 + 1.
    EXPECT_EQ(store().getIntegerForKey("m_sKeyProp11", 0), 10000);
    // A stored count wins over either default.
    KeshAdSDK::setPackName("com.vantrel.brickfield");
    EXPECT_EQ(dm->GetPropCt(ITEM_GOLD), 10000);
    // Splits were read but never changed, so nothing is stored for them and the default of the
    // present package applies.
    EXPECT_EQ(dm->GetPropCt(ITEM_PROP_SPLIT), 3);
}

// The number at the end of the key is the enum value: 11 for gold, 4 for split, 10 for the fire
// ball. Renumbering eItemType would detach the counts in existing saves.
TEST_F(PlayerDataTest, UpdatePropCtStoresDefaultPlusChangeUnderTheKindNumber) {
    dm->UpdatePropCt(ITEM_GOLD, -30);
    // 100 - 30: the change is applied to the default, although nothing was stored before.
    EXPECT_EQ(store().getIntegerForKey("m_sKeyProp11", 0), 70);
    dm->UpdatePropCt(ITEM_PROP_SPLIT, 2);
    EXPECT_EQ(store().getIntegerForKey("m_sKeyProp4", 0), 5);
    dm->UpdatePropCt(ITEM_PROP_FIRE_BALL, -5);  // no lower bound: callers check first
    // 3 - 5 = -2, stored as it is and not raised to 0.
    EXPECT_EQ(dm->GetPropCt(ITEM_PROP_FIRE_BALL), -2);
    EXPECT_EQ(store().getIntegerForKey("m_sKeyProp10", 0), -2);
}

TEST_F(PlayerDataTest, EverySetterWritesItsKey) {
    struct Case {
        const char* key;
        // A std::function and not a plain pointer, because the lambdas capture the test to reach
        // dm.
        std::function<void()> set;
        int stored;  // bools as 0 / 1
    };
    const Case cases[] = {
        {"m_sKeyBallUsedID", [&] { dm->SetBallDefualtUsed(7); }, 7},
        {"m_sKeyBallBuy12", [&] { dm->SetBallBuyState(12, true); }, 1},
        {"m_sKeyBallBuy40", [&] { dm->SetBallBuyState(40, false); }, 0},
        {"m_sKeyDayRewardDate", [&] { dm->SetLastDayRewardDate(23); }, 23},
        {"m_sKeyDayRewardCt", [&] { dm->SetClaimDayRewardCt(3); }, 3},
        {"m_sKeyTurntableTime", [&] { dm->SetLastTurntableTime(1703462400); }, 1703462400},
        {"m_sKeyHomeVideoTime", [&] { dm->SetLastHomeVideoTime(1703462401); }, 1703462401},
        {"m_sKeyShakeMode", [&] { dm->SetShakeMode(true); }, 1},
        {"rate_dlg", [&] { dm->SetRateState(); }, 1},
        {"BuyNoviceGift", [&] { dm->SetBuyNoviceGift(true); }, 1},
        {"start_ct", [&] { dm->UpdateStartCt(); }, 1},
    };
    for (const Case& c : cases) {
        c.set();
        // Needed beside the value check: setting a skin to false must write a 0, not leave the key
        // out.
        EXPECT_TRUE(store().hasKey(c.key)) << c.key;
        // -99 is none of the expected values, so a missing key cannot pass as a stored 0.
        EXPECT_EQ(store().getIntegerForKey(c.key, -99), c.stored) << c.key;
    }
    // ...and the getters read them back after a restart.
    Restart();
    // These values can only come from the reopened save, as set by the table above.
    EXPECT_EQ(dm->GetBallDefualtUsed(), 7);
    EXPECT_TRUE(dm->GetBallBuyState(12));
    EXPECT_EQ(dm->GetLastDayRewardDate(), 23);
    EXPECT_EQ(dm->GetClaimDayRewardCt(), 3);
    EXPECT_EQ(dm->GetLastTurntableTime(), 1703462400);
    EXPECT_EQ(dm->GetLastHomeVideoTime(), 1703462401);
    EXPECT_TRUE(dm->GetShakeMode());
    EXPECT_TRUE(dm->GetRateState());
    EXPECT_TRUE(dm->GetBuyNoviceGift());
    EXPECT_EQ(dm->GetStartCt(), 1);
}

TEST_F(PlayerDataTest, StartCountGoesUpByOne) {
    // The call returns the count after the increase, so the first start gives 1.
    EXPECT_EQ(dm->UpdateStartCt(), 1);
    EXPECT_EQ(dm->UpdateStartCt(), 2);
    EXPECT_EQ(dm->GetStartCt(), 2);
}

TEST_F(PlayerDataTest, SevenDayCycleRestartsAfterTheSeventhClaim) {
    // Positions run from 0 to 6. The seventh claim would make 7, which is stored as 0, and so is
    // anything higher.
    const std::pair<int, int> cases[] = {{0, 0}, {6, 6}, {7, 0}, {100, 0}};
    for (const auto& [given, stored] : cases) {
        dm->SetClaimDayRewardCt(given);
        EXPECT_EQ(dm->GetClaimDayRewardCt(), stored) << "set " << given;
    }
}

TEST_F(PlayerDataTest, PropImagesByKind) {
    // Kinds without a picture, and numbers outside the enum such as 99, give an empty name, so
    // callers must be ready for one.
    const std::pair<eItemType, const char*> cases[] = {{ITEM_PROP_SPLIT, "Split.png"},
                                                       {ITEM_PROP_ADD3, "Ball3.png"},
                                                       {ITEM_PROP_PROTECT, "BProtect.png"},
                                                       {ITEM_PROP_LIFE, "Life.png"},
                                                       {ITEM_PROP_INFINITE_LIFE, "InfiniteLife.png"},
                                                       {ITEM_PROP_CONTROL_ADD, "ControlAdd.png"},
                                                       {ITEM_PROP_FIRE_BALL, "FireBall.png"},
                                                       {ITEM_GOLD, "Gold.png"},
                                                       {ITEM_BRICK, ""},
                                                       {ITEM_BALL, ""},
                                                       {ITEM_NONE, ""},
                                                       {static_cast<eItemType>(99), ""}};
    for (const auto& [item, name] : cases) EXPECT_EQ(dm->GetSpriteFromProp(item), name) << "kind " << item;
}

TEST_F(PlayerDataTest, RewardTimesSurviveARestartBitForBit) {
    struct Case {
        const char* key;
        std::function<void(bool)> update;
        // Returns a reference so that the test can also overwrite the field, not just read it.
        std::function<float&()> field;
    };
    // The reference is kept across Restart, so the configuration has to stay the same object when
    // the data is loaded again.
    tagRewardCfg& cfg = *dm->GetRewardCfg();
    const Case cases[] = {
        {"fRewardPropTmLast", [&](bool now) { dm->UpdateRewardPropLastTm(now); },
         [&]() -> float& { return cfg.fRewardPropTmLast; }},
        {"fRewardGoldTmLast", [&](bool now) { dm->UpdateRewardGoldLastTm(now); },
         [&]() -> float& { return cfg.fRewardGoldTmLast; }},
        {"fRewardSkinTmLast", [&](bool now) { dm->UpdateRewardSkinLastTm(now); },
         [&]() -> float& { return cfg.fRewardSkinTmLast; }},
        {"fRewardAllTmLast", [&](bool now) { dm->UpdateRewardAllLastTm(now); },
         [&]() -> float& { return cfg.fRewardAllTmLast; }},
    };
    // An odd second, so that the float really rounds (to a multiple of 128).
    pf::Clock::useVirtual(kChristmas + 12345.0);
    // 12345 s lies between 96 * 128 = 12288 and 97 * 128 = 12416 and rounds to 12288, so the
    // expected value is 57 s behind the clock.
    const float expected = static_cast<float>(static_cast<int64_t>(kChristmas) + 12345);
    for (const Case& c : cases) {
        // true takes the present time and saves it; false, used further down, loads the saved time
        // into the field.
        c.update(true);
        EXPECT_EQ(BitsOf(c.field()), BitsOf(expected)) << c.key;
        EXPECT_EQ(BitsOf(store().getFloatForKey(c.key, 0.f)), BitsOf(expected)) << c.key;
    }
    Restart();
    for (const Case& c : cases) {
        // Wiped first: Restart has already loaded the right time, and without this a reload that
        // did nothing would pass.
        c.field() = 0.f;
        c.update(false);  // reload
        EXPECT_EQ(BitsOf(c.field()), BitsOf(expected)) << c.key;
    }
}

TEST_F(PlayerDataTest, StartUpLoadsTheRewardTimes) {
    // 128 s after the start of the day, which a float holds exactly, so plain == is enough below.
    store().setFloatForKey("fRewardGoldTmLast", 1703462528.f);
    // Differs from both the saved time and the default, so the value checked below must have been
    // loaded by InitLevelData.
    dm->GetRewardCfg()->fRewardGoldTmLast = 0.f;
    dm->InitLevelData();
    EXPECT_EQ(dm->GetRewardCfg()->fRewardGoldTmLast, 1703462528.f);
    // Nothing is saved for props, so loading falls back to the default and not to 0.
    EXPECT_EQ(dm->GetRewardCfg()->fRewardPropTmLast, -999999.f);
}

}  // namespace
