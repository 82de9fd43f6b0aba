// The shipped levels can be cleared: a steady player (the autopilot) clears
// each of the first twenty within fifteen minutes of game time.
#include <cstdio>

#include "tests/game/GameFixture.h"
#include "tests/support/Autopilot.h"

class ShippedLevel : public testing::TestWithParam<int> {};

TEST_P(ShippedLevel, AutopilotClearsItWithinFifteenMinutes) {
    test::DriverOptions o;
    o.level = GetParam();
    test::Driver driver(o);
    ASSERT_NE(driver.game(), nullptr);
    ASSERT_GT(driver.bricksLeft(), 0)
        << "level " << GetParam() << " has no brick to clear: is data/ shipped?";
    test::Autopilot pilot(driver);
    const bool won = pilot.play(15.f * 60.f);
    std::printf("level %d: %s after %.0f s of game time, %d launches, %d bricks left\n", GetParam(),
                won ? "cleared" : "NOT cleared", pilot.seconds(), pilot.launches(), driver.bricksLeft());
    EXPECT_TRUE(won) << "level " << GetParam() << ": " << driver.bricksLeft() << " bricks left after "
                     << pilot.seconds() << " s, lost " << driver.lost();
}

INSTANTIATE_TEST_SUITE_P(FirstTwenty, ShippedLevel, testing::Range(1, 21));
