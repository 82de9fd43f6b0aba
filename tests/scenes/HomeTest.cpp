// The home scene: the launch opens it, play starts the highest playable level,
// the gold counter and the side offers follow the player data, the side
// buttons pack into their slots, each dialog button opens its dialog and that
// dialog's close leads back, and Back leaves dialogs alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "platform/core/Random.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

// Null when the running scene is of another class, so the tests also use it to tell which scene
// they are in. The pointer belongs to that scene and must not be used after a switch.
HelloWorld* Home(const test::Driver& d) {
    return dynamic_cast<HelloWorld*>(d.scene());
}

// Needs home as the running scene, since the result of Home(d) is not checked here. A path that
// finds no node counts as hidden, so a false answer alone does not prove that the node exists.
bool Visible(const test::Driver& d, const char* path) {
    pf::Node* n = Home(d)->GetRootNode()->getChildByPath(path);
    return n && n->isVisible();
}

}  // namespace

TEST(HomeScene, LaunchOpensHomeWithItsLayoutAndMusic) {
    test::Driver d;
    ASSERT_TRUE(d.started());
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr) << "the launch without --level must open the home scene";
    for (const char* path : {"Logo", "BtnPlay/Text", "BtnLevel/Text", "BtnHard/Text", "BtnGift",
                             "BtnDayReward", "BtnTurntable", "BtnGiftVideo", "Top/BtnGold/Text",
                             "Buttom/BtnShop/Dot", "Buttom/BtnBall/Dot", "Buttom/BtnSet", "Buttom/BtnTest"})
        EXPECT_NE(home->GetRootNode()->getChildByPath(path), nullptr) << "home.csb lacks " << path;
    EXPECT_EQ(d.timesPlayed("audio/Home.mp3"), 1);
    EXPECT_EQ(DataManager::GetInstance()->GetGameMode(), MODE_NORMAL);
    // The default is true, so the check holds only if the key was really stored as false.
    EXPECT_FALSE(pf::KeyValueStore::getInstance().getBoolForKey("1_loadsuc_enter_lv", true));
    auto* caption = dynamic_cast<pf::Text*>(home->GetRootNode()->getChildByPath("BtnPlay/Text"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Play");
}

TEST(HomeScene, LevelOptionStillGoesStraightToTheGame) {
    test::DriverOptions o;
    o.level = 3;
    test::Driver d(o);
    d.step(2);
    ASSERT_NE(d.game(), nullptr);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 3);
    EXPECT_EQ(d.timesPlayed("audio/Home.mp3"), 1) << "the track a round reached from home plays on in it";
}

TEST(HomeScene, PlayStartsTheHighestPlayableMainLevel) {
    test::Driver d;
    d.unlockAndEnterHome(4);
    ASSERT_NE(Home(d), nullptr);
    // Hard mode chosen on the way must not leak into the main levels.
    DataManager::GetInstance()->SetGameMode(MODE_HARD);
    ASSERT_TRUE(d.tap("BtnPlay"));
    d.step(2);
    ASSERT_NE(d.game(), nullptr) << "play must switch to the game scene";
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 4);
    EXPECT_EQ(DataManager::GetInstance()->GetGameMode(), MODE_NORMAL);
    EXPECT_GE(d.timesPlayed("audio/Btn.mp3"), 1);
}

TEST(HomeScene, GoldCounterShowsTheStoredGold) {
    test::Driver d;
    d.step(2);
    DataManager* dm = DataManager::GetInstance();
    // UpdatePropCt() takes a change, not a total. Whatever the player starts with, the sum ends at
    // 1234: from 200, the change would be 1034.
    dm->UpdatePropCt(ITEM_GOLD, 1234 - dm->GetPropCt(ITEM_GOLD));
    SwitchScene(HelloWorld::create());
    d.step(2);
    auto* text = dynamic_cast<pf::BitmapText*>(d.find("Top/BtnGold/Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "1234");
}

struct ShapeCase {
    const char* name;
    int width, height;  // the window the game starts in
};

class HomeShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(HomeShape, TheGoldCounterKeepsTheTopRightCorner) {
    test::DriverOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    test::Driver d(o);
    d.step(2);
    const pf::Node* gold = d.find("Top/BtnGold");
    ASSERT_NE(gold, nullptr);
    // The corner is the node's full content size in its own space, converted to world space, so
    // the result does not depend on which anchor the layout gave the button.
    const pf::Vec2 topRight =
        gold->convertToWorldSpace(pf::Vec2(gold->getContentSize().width, gold->getContentSize().height));
    // As at 720 × 1280: 30 units from the right side, 20 from the top.
    EXPECT_NEAR(g_szScreen.width - topRight.x, 30.f, 0.5f);
    EXPECT_NEAR(g_szScreen.height - topRight.y, 20.f, 0.5f);
}

// 450 x 800 has the same ratio as 720 x 1280. 450 x 975 is taller, 600 x 800 is wider, and 1200 x
// 960 is even wider than it is high, so the corner is tested with the stage stretched either way.
INSTANTIATE_TEST_SUITE_P(Windows, HomeShape,
                         testing::Values(ShapeCase{"Phone", 450, 800}, ShapeCase{"TallPhone", 450, 975},
                                         ShapeCase{"Wide600x800", 600, 800},
                                         ShapeCase{"Wide1200x960", 1200, 960}),
                         [](const testing::TestParamInfo<ShapeCase>& i) {
                             // The name becomes part of the test's name, where gtest accepts only
                             // letters, digits and underscores, so a ShapeCase name must keep to
                             // those and be unique.
                             return std::string(i.param.name);
                         });

TEST(HomeScene, SideOffersFollowTheUnlockedLevelAndTheGift) {
    struct Case {
        int unlock;
        bool giftBought;
        bool gift, turntable;
    };
    // 10 and 11 sit on the two sides of the limit at which the gift and the turntable appear. A
    // bought gift hides the gift button alone; the turntable stays.
    const Case cases[] = {
        {1, false, false, false}, {10, false, false, false}, {11, false, true, true},
        {11, true, false, true},  {16, false, true, true},
    };
    test::Driver d;
    for (const Case& c : cases) {
        // One driver serves the whole table, so the flag is written on every pass, false included;
        // otherwise the purchase of the fourth case would carry over into the fifth. It is set
        // before home is entered, so the new scene sees it.
        DataManager::GetInstance()->SetBuyNoviceGift(c.giftBought);
        d.unlockAndEnterHome(c.unlock);
        ASSERT_NE(Home(d), nullptr);
        SCOPED_TRACE("unlock " + std::to_string(c.unlock) + (c.giftBought ? ", gift bought" : ""));
        EXPECT_EQ(Visible(d, "BtnGift"), c.gift);
        EXPECT_EQ(Visible(d, "BtnTurntable"), c.turntable);
        EXPECT_FALSE(Visible(d, "BtnGiftVideo")) << "the host has no video";
        EXPECT_FALSE(Visible(d, "BtnDayReward")) << "the first start hides the daily button";
    }
}

TEST(HomeScene, SecondStartShowsTheDailyButtonInTheGiftsPlace) {
    // The process id keeps test processes that run at the same time out of each other's save.
    const std::string save =
        (std::filesystem::temp_directory_path() / ("bf_home_" + std::to_string(::getpid()))).string();
    // A directory left behind by an earlier process with the same id would make the first start
    // here count as a later one.
    std::filesystem::remove_all(save);
    test::DriverOptions o;
    o.saveDir = save;
    {
        // The block ends the first driver before the second one opens the same save, which makes
        // two separate starts of one player.
        test::Driver first(o);
        first.step(2);
    }
    {
        test::Driver second(o);
        second.step(2);
        HelloWorld* home = Home(second);
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(Visible(second, "BtnDayReward"));
        EXPECT_FALSE(Visible(second, "BtnGift"));
        const auto& list = home->GetListBtn();
        ASSERT_EQ(list.size(), 4u);
        // Each entry pairs a button with its home slot. The button of entry 0 is hidden, so entry
        // 1 moves up into slot 0.
        EXPECT_EQ(list[1].first->getPosition(), list[0].second);
    }
    std::filesystem::remove_all(save);
}

TEST(HomeScene, UpdateListBtnPacksEachGroupAndLeavesHiddenButtonsAlone) {
    struct Case {
        bool visible[4];
        int slot[4];  // expected home slot per button; -1: stays where it was put
    };
    // The four buttons form two groups, 0-1 and 2-3, that pack apart from each other. With just 0
    // and 3 visible, button 0 keeps slot 0 and button 3 moves to slot 2, the first of its own
    // group, not to the free slot 1.
    const Case cases[] = {
        {{true, true, true, true}, {0, 1, 2, 3}},
        {{false, true, true, true}, {-1, 0, 2, 3}},
        {{true, false, false, true}, {0, -1, -1, 2}},
        {{false, false, false, false}, {-1, -1, -1, -1}},
    };
    test::Driver d;
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    const auto list = home->GetListBtn();
    ASSERT_EQ(list.size(), 4u);
    // A place far off the stage marks a button as untouched: UpdateListBtn() must leave a hidden
    // one exactly here.
    const pf::Vec2 parked(-500.f, -500.f);
    for (const Case& c : cases) {
        for (size_t i = 0; i < 4; ++i) {
            list[i].first->setVisible(c.visible[i]);
            list[i].first->setPosition(parked);
        }
        home->UpdateListBtn();
        for (size_t i = 0; i < 4; ++i) {
            // The sign is tested before the cast, because -1 as size_t would be a huge index.
            const pf::Vec2 want = c.slot[i] < 0 ? parked : list[static_cast<size_t>(c.slot[i])].second;
            EXPECT_EQ(list[i].first->getPosition(), want) << "button " << list[i].first->getName();
        }
    }
}

TEST(HomeScene, EachDialogButtonOpensItsDialogAndItsCloseButtonLeadsBack) {
    struct Case {
        const char* button;
        eUIType type;
        const char* close;
    };
    // Three of the buttons share the store, so it is opened and closed three times over, and the
    // manager must have let go of it each time before the next button is tapped.
    const Case cases[] = {
        {"Top/BtnGold", UI_STORE, "BtnClose"},      {"Buttom/BtnShop", UI_STORE, "BtnClose"},
        {"Buttom/BtnBall", UI_STORE, "BtnClose"},   {"Buttom/BtnSet", UI_SET, "BtnClose"},
        {"BtnGift", UI_NOVICE_GIFT, "BtnClose"},    {"BtnDayReward", UI_DAILY, "BtnClose"},
        {"BtnTurntable", UI_TURNTABLE, "BtnClose"},
    };
    test::Driver d;
    DataManager::GetInstance()->UpdateStartCt();  // a second start shows the daily button
    d.unlockAndEnterHome(11);                     // the gift and the turntable show
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    UIManager* ui = UIManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(Visible(d, c.button));
        ASSERT_TRUE(d.tap(c.button));
        d.run(1.2f);
        auto* dlg = dynamic_cast<PopDlgBase*>(ui->GetUINode(c.type));
        ASSERT_NE(dlg, nullptr) << "the button opens nothing";
        ASSERT_TRUE(d.tapNode(dlg->GetContentRoot()->getChildByPath(c.close)));
        d.run(1.2f);
        EXPECT_FALSE(ui->GetUI(c.type)) << "the close button leaves the dialog open";
        EXPECT_EQ(Home(d), home);
    }
    // The dots of the pressed store buttons stay hidden.
    EXPECT_FALSE(Visible(d, "Buttom/BtnShop/Dot"));
    EXPECT_FALSE(Visible(d, "Buttom/BtnBall/Dot"));
    ASSERT_TRUE(d.tap("BtnPlay"));
    d.step(2);
    EXPECT_NE(d.game(), nullptr) << "after every dialog play must still work";
}

TEST(HomeScene, LevelMapButtonsOpenTheMapInTheirMode) {
    const std::pair<const char*, eGameMode> cases[] = {{"BtnLevel", MODE_NORMAL}, {"BtnHard", MODE_HARD}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Each case launches afresh. The launch already leaves the normal mode set, so BtnHard is
        // the case that proves a button changes it.
        test::Driver d;
        d.step(2);
        ASSERT_TRUE(d.tap(c.first));
        d.step(2);
        EXPECT_NE(dynamic_cast<SelectLevel*>(d.scene()), nullptr);
        EXPECT_EQ(DataManager::GetInstance()->GetGameMode(), c.second);
    }
}

// Hard mode plays the same levels as the main ones, so the player can only tell the
// modes apart by their names: on the map's title, the round's header and level 1's guide.
TEST(HomeScene, EachModeIsNamedOnItsMapItsRoundAndItsGuide) {
    struct Case {
        const char* button;
        const char* mapTitle;
        const char* header;
        const char* guideMode;  // the caption over the guide; none in the normal mode
    };
    const Case cases[] = {
        {"BtnLevel", "Levels", "Level 1", nullptr},
        {"BtnHard", "Hard Levels", "Hard Level 1", "Hard Mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        test::Driver d;
        d.step(2);
        ASSERT_TRUE(d.tap(c.button));
        d.step(2);
        auto* map = dynamic_cast<SelectLevel*>(d.scene());
        ASSERT_NE(map, nullptr);
        auto* title = dynamic_cast<pf::Text*>(map->GetRootNode()->getChildByPath("Top/Text"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), c.mapTitle);

        pf::Node* level = map->GetLevelButton(1);
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(d.tapNode(level->getChildByName("btn_level")));
        d.step(3);
        ASSERT_NE(d.game(), nullptr);
        auto* header = dynamic_cast<pf::Text*>(d.find("Top/Level"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->getString(), c.header);
        auto* guide = dynamic_cast<pf::Text*>(d.game()->getChildByName("GuideTx"));
        ASSERT_NE(guide, nullptr) << "level 1 teaches the drag in both modes";
        // rfind() with position 0 can match at the very start alone, so this is a starts-with
        // test; the rest of the guide text may change freely.
        EXPECT_EQ(guide->getString().rfind("Drag below the paddle", 0), 0u) << guide->getString();
        auto* mode = dynamic_cast<pf::Text*>(d.game()->getChildByName("GuideMode"));
        if (c.guideMode) {
            ASSERT_NE(mode, nullptr);
            EXPECT_EQ(mode->getString(), c.guideMode);
        } else {
            EXPECT_EQ(mode, nullptr);
        }
    }
}

TEST(HomeScene, VideoGoldShowsOnlyMoreThanHalfAnHourAfterTheLastOne) {
    // The wait is strict: after exactly 1800 seconds the offer is still hidden, after 1801 it
    // shows.
    const std::pair<int, bool> cases[] = {{1800, false}, {1801, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        test::DriverOptions o;
        o.hostVideo = true;
        test::Driver d(o);
        d.step(2);
        // The stored time is moved back from now instead of waiting, and this is done before home
        // is entered, so that the new scene decides with it.
        DataManager::GetInstance()->SetLastHomeVideoTime(static_cast<int>(DataManager::GetTimestamps()) -
                                                         c.first);
        d.unlockAndEnterHome(16);
        EXPECT_EQ(Visible(d, "BtnGiftVideo"), c.second);
        EXPECT_TRUE(Visible(d, "BtnTurntable"));
    }
}

TEST(HomeScene, WatchedHomeVideoPaysGoldAndAnAbortedOneNothing) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "aborted");
        test::DriverOptions o;
        o.hostVideo = true;
        test::Driver d(o);
        d.unlockAndEnterHome(16);
        ASSERT_TRUE(Visible(d, "BtnGiftVideo"));
        DataManager* dm = DataManager::GetInstance();
        const int gold = dm->GetPropCt(ITEM_GOLD);
        ASSERT_TRUE(d.tap("BtnGiftVideo"));
        d.step(2);
        // The test plays the host's part here. The reward hangs on this answer, not on the tap: an
        // aborted video pays nothing and leaves the offer up for another try.
        ASSERT_TRUE(d.answerVideo(watched));
        d.step(3);
        const int paid = dm->GetPropCt(ITEM_GOLD) - gold;
        if (watched) {
            EXPECT_TRUE(paid >= 20 && paid <= 90) << paid;
            EXPECT_FALSE(Visible(d, "BtnGiftVideo"));
        } else {
            EXPECT_EQ(paid, 0);
            EXPECT_TRUE(Visible(d, "BtnGiftVideo"));
        }
    }
}

TEST(HomeScene, LateHostAnswersAfterLeavingStillCreditThePlayer) {
    test::DriverOptions o;
    o.hostVideo = true;
    test::Driver d(o);
    d.unlockAndEnterHome(16);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(d.tap("BtnGiftVideo"));
    d.step(2);
    home->CallBackPopUI(80);  // the novice gift's buy
    d.step(2);
    DataManager* dm = DataManager::GetInstance();
    // The counts are taken after both requests and before either answer, so the differences below
    // hold nothing but the two rewards.
    const int gold = dm->GetPropCt(ITEM_GOLD);
    const int split = dm->GetPropCt(ITEM_PROP_SPLIT);
    // The scene that made both requests is replaced while they are pending. From here on home must
    // not be used, and the answers have to reach the player data without it.
    SwitchScene(HelloWorld::create());
    d.step(2);
    ASSERT_TRUE(d.answerVideo(true));
    ASSERT_TRUE(d.answerPurchase(EVENT_NOVICE_GIFT, true));
    d.step(3);
    // The gift's fixed 400 gold is taken off, and the rest must be the video's random 20 to 90. A
    // total gain of 450, for example, leaves 50.
    const int paid = dm->GetPropCt(ITEM_GOLD) - gold - 400;
    EXPECT_TRUE(paid >= 20 && paid <= 90) << paid;
    EXPECT_EQ(dm->GetPropCt(ITEM_PROP_SPLIT), split + 5);
    EXPECT_TRUE(dm->GetBuyNoviceGift());
    EXPECT_NE(Home(d), nullptr);
}

TEST(HomeScene, NoviceGiftPurchaseGrantsOnlyWhenConfirmed) {
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "confirmed" : "cancelled");
        test::Driver d;
        d.unlockAndEnterHome(11);
        HelloWorld* home = Home(d);
        ASSERT_NE(home, nullptr);
        DataManager* dm = DataManager::GetInstance();
        const int split = dm->GetPropCt(ITEM_PROP_SPLIT);
        // Code 80 goes straight to the scene, so no gift dialog has to be open. It asks for the
        // purchase and grants nothing by itself: with a false answer, the flag, the items and the
        // button stay as they were.
        home->CallBackPopUI(80);
        d.step(2);
        ASSERT_TRUE(d.answerPurchase(EVENT_NOVICE_GIFT, ok));
        d.step(3);
        EXPECT_EQ(dm->GetBuyNoviceGift(), ok);
        EXPECT_EQ(dm->GetPropCt(ITEM_PROP_SPLIT), split + (ok ? 5 : 0));
        EXPECT_EQ(Visible(d, "BtnGift"), !ok);
    }
}

TEST(HomeScene, TestButtonShowsTheEmptyPathOnce) {
    test::Driver d;
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    auto* btn = dynamic_cast<pf::Widget*>(home->GetRootNode()->getChildByPath("Buttom/BtnTest"));
    ASSERT_NE(btn, nullptr);
    home->BtnClick(btn);
    home->BtnClick(btn);
    // The children are counted by hand because getChildByName() returns a single node and could
    // not show a duplicate from the second click.
    int found = 0;
    for (const auto& child : home->getChildren())
        if (child->getName() == "test") ++found;
    EXPECT_EQ(found, 1);
    auto* text = dynamic_cast<pf::Text*>(home->getChildByName("test"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "");
    EXPECT_EQ(text->getLocalZOrder(), 1);
}

TEST(HomeScene, BackOverTheStoreClosesItAndAsksNoExit) {
    test::Driver d;
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    d.clearAudioLog();
    d.pressBack();
    d.step(2);
    EXPECT_EQ(Home(d), home) << "leaving is the host's decision, not the scene's";
    EXPECT_EQ(d.timesPlayed("audio/Btn.mp3"), 1);
    EXPECT_EQ(d.hostCalls("on_Exit"), 1);
    ASSERT_TRUE(d.tap("HostOverlay/no")) << "the stand-in host asks before leaving; the player stays";
    d.step(2);

    UIManager* ui = UIManager::GetInstance();
    ASSERT_TRUE(d.tap("Top/BtnGold"));
    d.step(2);
    ASSERT_TRUE(ui->GetUI(UI_STORE));
    d.pressBack();
    d.run(1.f);
    EXPECT_FALSE(ui->GetUI(UI_STORE)) << "Back over the store does what its close button does";
    // The count runs on from the first part of the test: still 1 means that the second Back sent
    // no request.
    EXPECT_EQ(d.hostCalls("on_Exit"), 1) << "no exit request while the store is open";
    EXPECT_EQ(Home(d), home);
}

TEST(HomeScene, DialogCodesCloseTheirDialog) {
    const std::pair<int, eUIType> cases[] = {{76, UI_DAILY}, {79, UI_NOVICE_GIFT}, {94, UI_TURNTABLE}};
    test::Driver d;
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    UIManager* ui = UIManager::GetInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The dialog gets an empty callback, so home hears nothing from it and the closing must
        // come from the code passed to CallBackPopUI().
        ASSERT_NE(ui->ShowUI(home, c.second, false, [](int) {}), nullptr);
        home->CallBackPopUI(c.first);
        d.run(1.f);
        EXPECT_FALSE(ui->GetUI(c.second));
    }
}

TEST(HomeScene, HomeVideoGoldWeightsDependOnThePlayersGold) {
    // The limit is 300 gold: from there on the small amounts are favoured, below it the large
    // ones. 299 and 300 pin the edge.
    const std::pair<int, bool> cases[] = {{300, true}, {299, false}, {0, false}, {5000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // A fixed seed makes the counts the same on each run, so the share cannot drift out of its
        // tolerance by chance.
        pf::Random::seed(7);
        std::map<int, int> seen;
        const int draws = 12000;
        for (int i = 0; i < draws; ++i) ++seen[HelloWorld::DrawHomeVideoGold(c.first)];
        int low = 0;
        for (const auto& kv : seen) {
            EXPECT_TRUE(kv.first % 10 == 0 && kv.first >= 20 && kv.first <= 90) << kv.first;
            if (kv.first <= 50) low += kv.second;
        }
        // There are eight multiples of ten from 20 to 90, and the loop above allows no others, so
        // a size of 8 means that each amount was drawn at least once.
        EXPECT_EQ(seen.size(), 8u);
        // Two thirds of the draws fall in the favoured half.
        const double lowShare = static_cast<double>(low) / draws;
        // Of 12000 draws, about 8000 or about 4000 are low. The tolerance of 0.03 is 360 draws,
        // some seven standard deviations, yet far less than the gap between the two shares.
        if (c.second)
            EXPECT_NEAR(lowShare, 2.0 / 3.0, 0.03);
        else
            EXPECT_NEAR(lowShare, 1.0 / 3.0, 0.03);
    }
}

TEST(HomeScene, HomeVideoRewardCreditsAndHidesTheOffer) {
    test::Driver d;
    d.step(2);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    DataManager* dm = DataManager::GetInstance();
    const int before = dm->GetPropCt(ITEM_GOLD);
    // The host has no video here, so the offer starts out hidden; it is shown by hand so that
    // HomeVideoReward() has something to hide.
    home->GetRootNode()->getChildByName("BtnGiftVideo")->setVisible(true);
    home->HomeVideoReward();
    const int paid = dm->GetPropCt(ITEM_GOLD) - before;
    EXPECT_TRUE(paid >= 20 && paid <= 90 && paid % 10 == 0) << paid;
    EXPECT_EQ(dm->GetLastHomeVideoTime(), static_cast<int>(DataManager::GetTimestamps()));
    EXPECT_FALSE(Visible(d, "BtnGiftVideo"));
    // The text is read after a longer run, so the counter may reach the new total gradually, while
    // the stored gold above is checked at once.
    d.run(4.f);
    auto* text = dynamic_cast<pf::BitmapText*>(d.find("Top/BtnGold/Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), std::to_string(before + paid));
}

TEST(HomeScene, NoviceGiftStaysHiddenOnceBought) {
    test::Driver d;
    d.unlockAndEnterHome(11);
    HelloWorld* home = Home(d);
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(Visible(d, "BtnGift"));
    DataManager* dm = DataManager::GetInstance();
    const int fire = dm->GetPropCt(ITEM_PROP_FIRE_BALL);
    const int gold = dm->GetPropCt(ITEM_GOLD);
    home->CallBackPopUI(80);  // the gift dialog's buy button
    ASSERT_TRUE(d.answerPurchase(EVENT_NOVICE_GIFT, true));
    d.step(2);
    EXPECT_FALSE(Visible(d, "BtnGift"));
    EXPECT_EQ(dm->GetPropCt(ITEM_PROP_FIRE_BALL), fire + 5);
    EXPECT_EQ(dm->GetPropCt(ITEM_GOLD), gold + 400);
    // A second scene sets up its buttons anew, so the gift can stay hidden only because the
    // purchase is in the player data.
    SwitchScene(HelloWorld::create());
    d.step(2);
    EXPECT_FALSE(Visible(d, "BtnGift"));
}

TEST(HomeScene, Screens) {
    const std::string dir = std::string(BF_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(dir);
    for (int h : {800, 975}) {
        test::DriverOptions o;
        o.height = h;
        test::Driver d(o);
        d.unlockAndEnterHome(11);
        d.run(0.5f);
        // Success means that the picture was written; what it shows is not compared with anything.
        EXPECT_TRUE(d.screenshot(dir + "/home-450x" + std::to_string(h) + ".png"));
    }
}
