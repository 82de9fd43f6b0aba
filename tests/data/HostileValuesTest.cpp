// A damaged or edited save holds numbers at the ends of int. Counting on from
// them stays at the end instead of wrapping round, and progress sums stay
// within what the catalogue can hold.
#include <climits>

#include "tests/data/DataFixture.h"

namespace {

class HostileValuesTest : public DataFixture {};

TEST_F(HostileValuesTest, CountsStopAtTheEndsOfInt) {
    struct Case {
        const char* key;
        int stored;
        // The lambdas in the table capture nothing, so they convert to these plain function
        // pointers and get the manager as an argument.
        void (*count)(DataManager&);
        int (*read)(DataManager&);
        int expected;
    };
    const Case cases[] = {
        {"start_ct", INT_MAX, [](DataManager& d) { d.UpdateStartCt(); },
         [](DataManager& d) { return d.GetStartCt(); }, INT_MAX},
        {"m_sKeyProp11", INT_MAX, [](DataManager& d) { d.UpdatePropCt(ITEM_GOLD, 20); },
         [](DataManager& d) { return d.GetPropCt(ITEM_GOLD); }, INT_MAX},
        {"m_sKeyProp11", INT_MIN, [](DataManager& d) { d.UpdatePropCt(ITEM_GOLD, -30); },
         [](DataManager& d) { return d.GetPropCt(ITEM_GOLD); }, INT_MIN},
        {"LoseCt_0_1_1", INT_MAX, [](DataManager& d) { d.UpdateLoseCt(1); },
         [](DataManager& d) { return d.GetLoseCt(); }, INT_MAX},
        {"FreePropDlgPop", INT_MAX, [](DataManager& d) { d.UpdateFreePropDlgCt(1); },
         [](DataManager& d) { return d.GetFreePropDlgCt(); }, INT_MAX},
        {"StoreVideoLimit", INT_MIN, [](DataManager& d) { d.UpdateStoreVideoLimit(-1); },
         [](DataManager& d) { return d.GetStoreVideoLimit(); }, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both day stamps are set to today before the count runs, so that a stored number stands
        // as today's count and not as one left over from another day.
        store().setIntegerForKey("LastFreePropDlg", DataManager::GetTodayDate());
        store().setIntegerForKey("StoreVideoLimit_Day", DataManager::GetTodayDate());
        store().setIntegerForKey(c.key, c.stored);
        c.count(*dm);
        EXPECT_EQ(c.read(*dm), c.expected);
    }
}

TEST_F(HostileValuesTest, UnlockValuesOutsideThePackStayInIt) {
    struct Case {
        int normal, hard;
        int unlockNormal;  // what GetUnlockLevel reads
        int cleared;       // GetUnlockLevelsTotal over both modes
    };
    // An unlock value names the next open level, so a mode has cleared one less, held between 0
    // and the pack's 300. INT_MAX with 10 gives 300 + 9 = 309, and 7 with 1 gives 6 + 0.
    // GetUnlockLevel itself only lifts values below 1 and passes INT_MAX through.
    const Case cases[] = {
        {INT_MIN, INT_MIN, 1, 0},    {0, -5, 1, 0}, {INT_MAX, INT_MAX, INT_MAX, 600}, {301, 301, 301, 600},
        {INT_MAX, 10, INT_MAX, 309}, {7, 1, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.normal);
        store().setIntegerForKey("UnlockLevel_0_1", c.normal);
        store().setIntegerForKey("UnlockLevel_1_1", c.hard);
        EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), c.unlockNormal);
        EXPECT_EQ(dm->GetUnlockLevelsTotal(), c.cleared);
    }
}

TEST_F(HostileValuesTest, WinningBeyondTheLastLevelOpensNoMoreThanThePack) {
    // Winning 300 opens 301, one past the end, which marks the pack as cleared. For INT_MAX a
    // plain level + 1 would overflow.
    for (int level : {300, 400, INT_MAX}) {
        SCOPED_TRACE(level);
        // Back to 1 each time, or the 301 left by the previous level would satisfy the checks by
        // itself.
        store().setIntegerForKey("UnlockLevel_0_1", 1);
        dm->SetCurLevel(level);
        dm->UpdateUnlockLevel(1);
        EXPECT_EQ(dm->GetUnlockLevel(MODE_NORMAL, 1), 301);
        EXPECT_EQ(dm->GetUnlockLevelsTotal(), 300);
    }
}

TEST_F(HostileValuesTest, DailyCyclePositionOutsideTheWeekStartsAgain) {
    // 7 is the first position past the week, whose places run from 0 to 6.
    for (int stored : {7, 99, INT_MAX, -1, INT_MIN}) {
        store().setIntegerForKey("m_sKeyDayRewardCt", stored);
        EXPECT_EQ(dm->GetClaimDayRewardCt(), 0) << stored;
    }
    // The last valid position has to survive, so a getter that returned 0 for everything would
    // fail here.
    store().setIntegerForKey("m_sKeyDayRewardCt", 6);
    EXPECT_EQ(dm->GetClaimDayRewardCt(), 6);
}

}  // namespace
