// The game's relive path with a video ready: the third lost ball asks for
// the relive dialog instead of counting a loss.
#include "data/DataManager.h"
#include "host/NativeEntry.h"
#include "tests/game/GameFixture.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

// Drives whole rounds through touches and a placed ball, then reads the round's data, the stored
// loss count and the open dialogs to see which way a lost round went.
class ReliveTest : public GameFixture {
protected:
    // Loses one ball from a round that is waiting for a launch. The ASSERT inside returns from
    // this helper only, so the calling test goes on after a failed launch.
    void LaunchAndLose() {
        driver->touchDown(driver->launchPoint());
        driver->touchUp(driver->launchPoint());
        ASSERT_TRUE(driver->launched());
        driver->touchDown(driver->launchPoint() - pf::Vec2(0.f, 40.f));
        driver->touchMove(driver->launchPoint() + pf::Vec2(80.f, -40.f));  // the paddle goes aside
        driver->touchUp(driver->launchPoint() + pf::Vec2(80.f, -40.f));
        // Puts the ball 30 units below the launch height, heading down. Normalizing first makes
        // the speed exactly 420 whatever the direction: (0.3, -1) becomes about (121, -402).
        driver->placeBall(0, pf::Vec2(120.f, Data().v2Launch.y - 30.f),
                          pf::Vec2(0.3f, -1.f).getNormalized() * 420.f);
        driver->step(4);
    }
};

TEST_F(ReliveTest, ThirdLostBallWithAVideoReadyOffersARelive) {
    test::DriverOptions options;
    options.hostVideo = true;
    Boot(test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}), 1, options);
    // The loss count is kept by DataManager and not by the round, so the tests compare against its
    // value before the balls are lost.
    const int loseCt = DataManager::GetInstance()->GetLoseCt();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LaunchAndLose();
    }
    EXPECT_TRUE(Data().bLose);
    // The relive is counted when it is offered, before any video has been watched. The count then
    // stays at 1 through the revived round and blocks a second offer.
    EXPECT_EQ(Data().nReliveCt, 1);
    driver->run(0.5f);
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt) << "a relive offer is not a loss";
    EXPECT_GE(driver->hostCalls("hasVideo"), 1);
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_RELIVE)) << "the relive dialog was asked for";
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
}

// The counterpart of the test above: the same three lost balls, but with no video ready the round
// is counted as lost at once and the relive count stays 0.
TEST_F(ReliveTest, WithoutAVideoTheThirdLostBallLoses) {
    Boot(test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}));
    const int loseCt = DataManager::GetInstance()->GetLoseCt();
    for (int i = 0; i < 3; ++i) LaunchAndLose();
    driver->run(0.5f);
    EXPECT_TRUE(Data().bLose);
    EXPECT_EQ(Data().nReliveCt, 0);
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt + 1);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RELIVE));
}

TEST_F(ReliveTest, WatchedReliveVideoLetsTheRoundGoOn) {
    test::DriverOptions options;
    options.hostVideo = true;
    Boot(test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}), 1, options);
    for (int i = 0; i < 3; ++i) LaunchAndLose();
    driver->run(0.5f);
    ASSERT_TRUE(Data().bLose);
    // Calls the game's relive callback directly, without going through the dialog's button. The
    // round is still marked lost until the host answers the video.
    Game().ReliveCallBack(91);
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(1);
    EXPECT_FALSE(Data().bLose);
}

TEST_F(ReliveTest, AfterAWatchedReliveTheNextLostRoundEnds) {
    test::DriverOptions options;
    options.hostVideo = true;
    Boot(test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}), 1, options);
    const int loseCt = DataManager::GetInstance()->GetLoseCt();
    for (int i = 0; i < 3; ++i) LaunchAndLose();
    UIManager* ui = UIManager::GetInstance();
    driver->run(0.7f);  // the relive dialog has finished its entrance
    ASSERT_TRUE(ui->GetUI(UI_RELIVE));
    ASSERT_TRUE(driver->tapIn(UI_RELIVE, "BtnRelive"));
    ASSERT_TRUE(driver->answerVideo(true));
    driver->run(0.5f);
    ASSERT_FALSE(Data().bLose) << "the watched video revives the round";
    ASSERT_FALSE(ui->GetUI(UI_RELIVE));

    // One lost ball is enough now, where the first loss took three, because the relive restores
    // the round but adds no lives.
    LaunchAndLose();
    driver->run(0.7f);
    EXPECT_TRUE(Data().bLose);
    EXPECT_EQ(Data().nReliveCt, 1) << "one relive a round";
    EXPECT_FALSE(ui->GetUI(UI_RELIVE)) << "no second relive offer";
    EXPECT_TRUE(ui->GetUI(UI_LOSE));
    EXPECT_EQ(DataManager::GetInstance()->GetLoseCt(), loseCt + 1);
}

// The player tries the relive video and gives up while its answer is still on
// the way; the host's answer comes late. Watched is watched: the lose dialog
// makes way and the round goes on.
TEST_F(ReliveTest, AVideoAnswerAfterGivingUpStillRevives) {
    test::DriverOptions options;
    options.hostVideo = true;
    Boot(test::LevelJson(9, 9, {test::Brick(0, 8), test::Brick(8, 8)}), 1, options);
    for (int i = 0; i < 3; ++i) LaunchAndLose();
    driver->run(1.5f);
    auto* relive = dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(UI_RELIVE));
    ASSERT_NE(relive, nullptr);
    dlgtest::Tap(*driver, relive, "BtnRelive", 1.f / 60.f);
    // Takes the host's video screen away without sending an answer. The request stays open while
    // the player goes back to the relive dialog and skips it.
    ASSERT_TRUE(driver->closeHostScreen());
    driver->step(2);
    dlgtest::Tap(*driver, relive, "BtnSkip", 1.f / 60.f);
    driver->run(1.f);
    ASSERT_TRUE(UIManager::GetInstance()->GetUI(UI_LOSE));
    // Read after the lose dialog is up, so the later comparison would notice a life added by the
    // late answer.
    const int lives = Data().nLives;

    // Enters through the host's native entry point, since there is no video overlay left to
    // answer.
    native_entry::VideoOK();
    driver->run(0.5f);
    EXPECT_FALSE(Data().bLose);
    EXPECT_EQ(Data().nLives, lives) << "the relive gives the round back, no life";
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_LOSE));
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RELIVE));
    driver->pressBack();
    driver->run(1.f);
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_PAUSE)) << "the round is on again: Back pauses it";
}

}  // namespace
