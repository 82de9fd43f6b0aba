// The skip-level button of a shipped level, played by the autopilot: hidden
// while more than 14 level items are left, even long after 20 s of flight;
// shown once few enough are left; a watched video then wins the round.
#include "tests/flows/FlowFixture.h"
#include "tests/support/Autopilot.h"

namespace flows {
namespace {

constexpr int kLevel = 8;  // 53 items, 7 of them grey: after 20 s of flight more than 14 are still left
constexpr size_t kMaxItems = 14;    // the button waits for at most this many level items
constexpr float kSkipAfter = 20.f;  // seconds of flight
constexpr float kGiveUp = 600.f;    // game seconds

class SkipFlow : public FlowTest {};

TEST_F(SkipFlow, ShowsOnceFewItemsAreLeftAndAWatchedVideoWinsTheRound) {
    test::DriverOptions o;
    o.level = kLevel;
    o.hostVideo = true;
    Boot(o);
    ASSERT_NE(d->game(), nullptr);
    Settle();
    TapInAndSettle(UI_PROP, "BtnContinue");  // from level 6 on the prop selection comes first
    GamePlayTest::tagData& data = d->game()->GetData();
    ASSERT_NE(data.pBtnVideoSkip, nullptr);
    ASSERT_GT(data.vBrick.size(), kMaxItems) << "the level must start with too many items";

    test::Autopilot pilot(*d);
    // Past the first 20 s of flight: with too many items left it stays hidden.
    while (data.fVideoSkipTm <= kSkipAfter && pilot.seconds() < kGiveUp && !d->won() && !d->lost())
        pilot.frame();
    ASSERT_GT(data.fVideoSkipTm, kSkipAfter);
    for (int i = 0; i < 30 && !d->won(); ++i) pilot.frame();
    ASSERT_GT(data.vBrick.size(), kMaxItems) << "cleared too fast to show the later check";
    EXPECT_FALSE(data.pBtnVideoSkip->isVisible());

    while (data.vBrick.size() > kMaxItems && pilot.seconds() < kGiveUp && !d->won() && !d->lost()) {
        EXPECT_FALSE(data.pBtnVideoSkip->isVisible()) << data.vBrick.size() << " items left";
        pilot.frame();
    }
    ASSERT_LE(data.vBrick.size(), kMaxItems);
    ASSERT_FALSE(d->won());
    d->step(1);
    EXPECT_TRUE(data.pBtnVideoSkip->isVisible()) << "few items left after 20 s of flight";

    ASSERT_TRUE(d->tap("BtnVideoSkip"));
    // While the host's video plays, no ball may be lost under it.
    const auto before = d->balls();
    d->run(2.f);
    const auto during = d->balls();
    ASSERT_EQ(before.size(), during.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].position, during[i].position) << "ball " << i << " flew on under the video";
    ASSERT_TRUE(d->answerVideo(true));
    d->run(0.5f);
    EXPECT_TRUE(d->won());
    EXPECT_EQ(d->bricksLeft(), 0);
    Settle();
    EXPECT_TRUE(Open(UI_WIN)) << "the win dialog follows the skip";
}

}  // namespace
}  // namespace flows
