// The level map: buttons dressed from the stored unlocks and stars, the list
// opened on the row of the current level, presses that start open levels only,
// the pool that stays the same size whatever the level count, and both modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/KeshAdSDK.h"
#include "platform/input/Events.h"
#include "platform/render/SpriteFrame.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Focus.h"
#include "scenes/HelloWorld.h"
#include "scenes/SelectLevel.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"

namespace {

// The tests count plays of this path in the driver's audio log to tell a press that was accepted
// from one that was ignored.
constexpr const char* kBtnSound = "audio/Btn.mp3";
constexpr int kLevels = 300;  // the shipped catalogue

// Each test gets a fresh fixture object, so the driver is built and torn down around every test.
// DataManager and KeshAdSDK are reached statically, so what a test stores there lives outside the
// fixture.
class SelectLevelTest : public testing::Test {
protected:
    // A failed assertion here is fatal and gtest then skips the test body, so the tests can use
    // the driver without checking it again.
    void SetUp() override {
        driver = std::make_unique<test::Driver>();
        ASSERT_TRUE(driver->started());
        driver->step(2);
    }
    // Runs even when an assertion ended the test early, so a package name set by a test cannot
    // open every level for the next one.
    void TearDown() override {
        KeshAdSDK::setPackName("");
        driver.reset();
    }

    // Stores the highest playable level u of a mode, as won levels would.
    static void Unlock(eGameMode mode, int u) {
        // The stored unlock ends up at the current level plus the argument: for u = 7 that is 1 +
        // 6 = 7. With u = 1 nothing is added. The mode stays selected afterwards and the current
        // level is left at 1, which later calls to Stars and checks of GetCurLevel depend on.
        DataManager* dm = DataManager::GetInstance();
        dm->SetGameMode(mode);
        dm->SetCurLevel(1);
        if (u > 1) dm->UpdateUnlockLevel(u - 1);
    }
    // Takes no mode: the stars go to whichever mode was selected last, so call it after the
    // matching Unlock. It also moves the current level.
    static void Stars(int level, int stars) {
        DataManager* dm = DataManager::GetInstance();
        dm->SetCurLevel(level);
        dm->SetLevelStars(stars);
    }

    // The mode must be stored before the scene is made, because create() takes no argument and the
    // map finds its mode through DataManager. The result is null if the scene showing after the
    // two steps is not a level map.
    SelectLevel* Open(eGameMode mode) {
        DataManager::GetInstance()->SetGameMode(mode);
        SwitchScene(SelectLevel::create());
        driver->step(2);
        return Map();
    }
    // The cast gives null as soon as another scene is showing, so the tests also use this to prove
    // that the map was left.
    SelectLevel* Map() const { return dynamic_cast<SelectLevel*>(driver->scene()); }

    // A pool node is only a holder; the touchable button is its child. A null node is passed
    // through as null, so a level without a button fails an expectation instead of crashing.
    static pf::Button* Btn(pf::Node* node) {
        return node ? dynamic_cast<pf::Button*>(node->getChildByName("btn_level")) : nullptr;
    }
    // An empty string stands for no button or no frame. It contains none of the state names, so a
    // check for a picture fails cleanly.
    static std::string Picture(pf::Node* node) {
        pf::Button* b = Btn(node);
        return b && b->getNormalFrame() ? b->getNormalFrame()->name : std::string();
    }
    // The node must be a dressed one with its button, as Btn's result is used unchecked. Only a
    // missing star path is tolerated, and it counts as unlit.
    static bool Lit(pf::Node* node, const char* star) {
        pf::Node* n = Btn(node)->getChildByPath(std::string("Star/") + star + "/Active");
        return n && n->isVisible();
    }
    // Where a level's button sits on screen now (design units).
    static pf::Vec2 World(pf::Node* node) { return node->convertToWorldSpace(pf::Vec2(0.f, 0.f)); }
    // Height in the list of the visible area's lower edge.
    static float Bottom(SelectLevel* map) {
        // Scrolling up the list pushes the inner container down to a negative y, so the sign is
        // flipped: a container at y = -250 means the view starts 250 above the list's bottom.
        pf::ScrollView* sv = map->GetScrollView();
        return -sv->getInnerContainerPosition().y;
    }
    // Sends a real touch at the button's place on screen, so hit testing and the enabled flag take
    // part, unlike a direct call to touchEvent. The level has to be in view for the touch to land.
    // The assertion only leaves this helper; the calling test carries on and fails at its own
    // checks. The closing steps let a scene change happen before the caller looks.
    void TapLevel(SelectLevel* map, int level) {
        pf::Node* node = map->GetLevelButton(level);
        ASSERT_NE(node, nullptr) << "level " << level << " is not dressed";
        const pf::Vec2 at = World(node);
        driver->touchDown(at);
        driver->step(1);
        driver->touchUp(at);
        driver->step(2);
    }

    // Tests that need other options assign a new driver here. The new one is constructed before
    // the old one is destroyed.
    std::unique_ptr<test::Driver> driver;
};

// Matches a part of the frame name, so the tests do not depend on the folder or extension around
// it.
bool Has(const std::string& picture, const char* part) {
    return picture.find(part) != std::string::npos;
}

}  // namespace

TEST_F(SelectLevelTest, FreshInstallOpensAtTheBottomWithOnlyLevelOne) {
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetLevelCount(), kLevels);
    EXPECT_EQ(map->GetPlayableLevel(), 1);
    EXPECT_FLOAT_EQ(Bottom(map), 0.f) << "u in the first row: the list starts at its bottom";

    pf::Node* one = map->GetLevelButton(1);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(Has(Picture(one), "level_current"));
    EXPECT_TRUE(Btn(one)->isTouchEnabled());
    EXPECT_TRUE(Btn(one)->getChildByName("text")->isVisible());
    EXPECT_EQ(dynamic_cast<pf::BitmapText*>(Btn(one)->getChildByName("text"))->getString(), "1");
    // Samples the rest of row 1 (2 and 5), the start of row 2 (6) and the end of row 4 (20).
    for (int level : {2, 5, 6, 20}) {
        pf::Node* n = map->GetLevelButton(level);
        ASSERT_NE(n, nullptr) << level;
        EXPECT_TRUE(Has(Picture(n), "level_locked")) << level;
        EXPECT_FALSE(Btn(n)->isTouchEnabled()) << level;
        EXPECT_FALSE(Btn(n)->getChildByName("text")->isVisible()) << level;
        EXPECT_FALSE(Btn(n)->getChildByName("Star")->isVisible()) << level;
    }
}

TEST_F(SelectLevelTest, ButtonsFollowStoredUnlocksAndStars) {
    // Has to come before the Stars calls, since it selects the mode they write to.
    Unlock(MODE_NORMAL, 7);
    Stars(1, 3);
    Stars(2, 1);
    Stars(3, 2);
    // Level 4 was skipped for a video: passed without stars.
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);

    struct Case {
        int level;
        const char* picture;
        int stars;
    };
    // Covers each look: passed with stars, passed without, the level to play, and the first locked
    // one right after it.
    const Case cases[] = {{1, "level_cleared", 3}, {2, "level_cleared", 1}, {3, "level_cleared", 2},
                          {4, "level_open", 0},    {7, "level_current", 0}, {8, "level_locked", 0}};
    for (const Case& c : cases) {
        pf::Node* n = map->GetLevelButton(c.level);
        ASSERT_NE(n, nullptr) << c.level;
        EXPECT_TRUE(Has(Picture(n), c.picture)) << c.level << " shows " << Picture(n);
        EXPECT_EQ(n->getTag(), c.level);
        // A locked level hides its whole star row, so its single stars are not looked at.
        if (c.level <= 7) {
            EXPECT_EQ(Lit(n, "1"), c.stars > 0) << c.level;
            EXPECT_EQ(Lit(n, "2"), c.stars > 1) << c.level;
            EXPECT_EQ(Lit(n, "3"), c.stars > 2) << c.level;
        }
    }
}

TEST_F(SelectLevelTest, LevelsSnakeUpwardInRowsOfFive) {
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    // Indexed from zero: level n is at pos[n - 1].
    const auto& pos = map->GetLevelPositions();
    ASSERT_EQ(pos.size(), static_cast<size_t>(kLevels));
    const float m = map->GetMargin();
    pf::Node* one = map->GetLevelButton(1);
    const pf::Size b = Btn(one)->getContentSize();
    // Positions are button centres, hence half a button on top of the margin.
    EXPECT_FLOAT_EQ(pos[0].x, m + b.width / 2);
    EXPECT_FLOAT_EQ(pos[0].y, m + b.height / 2);
    for (int i = 1; i < 5; ++i)
        EXPECT_FLOAT_EQ(pos[i].x - pos[i - 1].x, b.width + 10.f) << "row 1 runs right";
    // Indices 6 to 9 are levels 7 to 10. Row 2 starts with level 6 at the right end, so each next
    // level has a smaller x and the subtraction is turned round.
    for (int i = 6; i < 10; ++i)
        EXPECT_FLOAT_EQ(pos[i - 1].x - pos[i].x, b.width + 10.f) << "row 2 runs left";
    // These are the first levels of rows 2, 3 and 4. Each keeps the column of the level before it
    // and rises by one button height plus the gap of 10, which is where the snake turns.
    for (int above : {6, 11, 16}) {
        EXPECT_FLOAT_EQ(pos[above - 1].x, pos[above - 2].x) << above << " sits above " << above - 1;
        EXPECT_FLOAT_EQ(pos[above - 1].y - pos[above - 2].y, b.height + 10.f);
    }
    // The five columns are centred in the view.
    EXPECT_NEAR(pos[0].x - b.width / 2,
                map->GetScrollView()->getContentSize().width - (pos[4].x + b.width / 2), 1e-3);
}

TEST_F(SelectLevelTest, OpensWithTheCurrentLevelsRowLowestInView) {
    struct Case {
        int u;
        int lowestRowFirst;  // first level of the row that should sit at the view's lower edge
    };
    // Five levels to a row: 7 is in row 2 (6 to 10), 23 in row 5 (21 to 25) and 150 in row 30 (146
    // to 150).
    for (const Case c : {Case{7, 6}, Case{23, 21}, Case{150, 146}}) {
        SCOPED_TRACE(c.u);
        DataManager::GetInstance()->SetGameMode(MODE_NORMAL);
        // Reaches the same unlock as the Unlock helper by the other split: current level u - 1
        // plus 1.
        DataManager::GetInstance()->SetCurLevel(c.u - 1);
        DataManager::GetInstance()->UpdateUnlockLevel(1);
        SelectLevel* map = Open(MODE_NORMAL);
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->GetPlayableLevel(), c.u);
        const float bh = Btn(map->GetLevelButton(c.u))->getContentSize().height;
        // Rounds u / 5 up: (7 + 4) / 5 = 2, (23 + 4) / 5 = 5, (150 + 4) / 5 = 30.
        const int rowsU = (c.u + 4) / 5;
        // The rows below u's row take rowsU - 1 pitches above the margin, and the view starts one
        // gap lower. For u = 7 that is the margin plus one button height, exactly the top edge of
        // row 1.
        EXPECT_NEAR(Bottom(map), map->GetMargin() + (bh + 10.f) * (rowsU - 1) - 10.f, 0.05f);
        // That row's bottom edge is just above the view's lower edge, within the gap.
        const float rowBottom = map->GetLevelPositions()[c.lowestRowFirst - 1].y - bh / 2;
        EXPECT_NEAR(rowBottom - Bottom(map), 10.f, 0.05f);
        EXPECT_NE(map->GetLevelButton(c.u), nullptr);
        EXPECT_TRUE(Has(Picture(map->GetLevelButton(c.u)), "level_current"));
    }
}

TEST_F(SelectLevelTest, PoolStaysFixedWhileScrollingTheWholeList) {
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    pf::ScrollView* sv = map->GetScrollView();
    const float h = sv->getContentSize().height;
    const float bh = Btn(map->GetLevelButton(1))->getContentSize().height;
    // The rows that fit plus two spare ones, cut to a whole number, times five columns. With a
    // view of 650 and buttons of 90 that is 6.5 + 2 = 8.5, so 8 rows and 40 nodes. The level count
    // does not enter into it.
    const size_t n = static_cast<size_t>(5 * static_cast<int>(h / (bh + 10.f) + 2.f));
    ASSERT_EQ(map->GetPool().size(), n);
    // Taken before any scrolling, as the baseline for the check after the loop.
    const size_t children = sv->getInnerContainer()->getChildrenCount();

    // 100 is the list's bottom and 0 its top. The last value tried is 2, after 28 steps of 3.5,
    // which is close enough to the top for the last row to be dressed.
    for (float percent = 100.f; percent >= 0.f; percent -= 3.5f) {
        sv->jumpToPercentVertical(percent);
        // Called by hand after the jump, so the pool is dressed for the new position before the
        // buttons are looked up.
        map->ScrollListEvent();
        driver->step(1);
        // Every level whose row shows in the view carries a button at its place.
        const float bottom = Bottom(map);
        for (int i = 1; i <= kLevels; ++i) {
            const pf::Vec2 p = map->GetLevelPositions()[static_cast<size_t>(i - 1)];
            // Only rows wholly inside the view are demanded; one cut by either edge is skipped.
            if (p.y - bh / 2 < bottom || p.y + bh / 2 > bottom + h) continue;
            pf::Node* node = map->GetLevelButton(i);
            ASSERT_NE(node, nullptr) << "level " << i << " in view at " << percent << "%";
            EXPECT_EQ(node->getPosition(), p);
        }
    }
    EXPECT_NE(map->GetLevelButton(kLevels), nullptr) << "the top of the list reached";
    EXPECT_EQ(map->GetPool().size(), n);
    EXPECT_EQ(sv->getInnerContainer()->getChildrenCount(), children) << "no button made while scrolling";
}

TEST_F(SelectLevelTest, TheWheelScrollsTheMapToALevelThatIsThenPlayed) {
    Unlock(MODE_NORMAL, 60);
    SwitchScene(HelloWorld::create());
    driver->step(2);
    // Gets to the map through the home scene's button instead of Open, so the wheel is tried on a
    // map reached as a player reaches it.
    ASSERT_TRUE(driver->tap("BtnLevel"));
    driver->step(2);
    SelectLevel* map = Map();
    ASSERT_NE(map, nullptr);
    pf::ScrollView* sv = map->GetScrollView();
    const pf::Vec2 over = driver->centreOf(sv);
    const float opened = Bottom(map);
    // Guards the exact distances below: with less room than two notches the list would stop at its
    // bottom and the measured travel would be shorter.
    ASSERT_GT(opened, 2.f * pf::kScrollPerNotch) << "level 60's row is far up the list";

    // Two notches towards the player bring the list's lower part into view.
    driver->wheel(over, -2.f);
    driver->run(0.5f);
    EXPECT_NEAR(Bottom(map), opened - 2.f * pf::kScrollPerNotch, 0.05f);
    // Away from the player shows what is above again.
    driver->wheel(over, 1.f);
    driver->run(0.5f);
    EXPECT_NEAR(Bottom(map), opened - pf::kScrollPerNotch, 0.05f);
    // Many notches stop at the bottom, where level 1 gets its button and is played.
    for (int i = 0; i < 40; ++i) driver->wheel(over, -1.f);
    driver->run(1.f);
    EXPECT_FLOAT_EQ(Bottom(map), 0.f);
    ASSERT_NE(map->GetLevelButton(1), nullptr) << "the pool dressed the rows the wheel brought in";
    TapLevel(map, 1);
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 1);
}

TEST_F(SelectLevelTest, TapOnAnOpenLevelStartsItAndOnALockedOneDoesNothing) {
    // Makes 5 the first locked level, next to the last open one.
    Unlock(MODE_NORMAL, 4);
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);

    // Drops the sounds logged so far, so the counts below belong to the taps alone.
    driver->clearAudioLog();
    TapLevel(map, 5);
    EXPECT_EQ(Map(), map) << "a locked level is no button";
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 0);

    // Comes after the locked tap because it leaves the map. Unlock left the current level at 1, so
    // finding 2 afterwards shows that the tap chose it.
    TapLevel(map, 2);
    EXPECT_EQ(Map(), nullptr);
    ASSERT_NE(driver->game(), nullptr) << "a passed level can be replayed";
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 2);
    EXPECT_EQ(DataManager::GetInstance()->GetGameMode(), MODE_NORMAL);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 1);
}

TEST_F(SelectLevelTest, PressThatTheListCarriesIsNoClick) {
    Unlock(MODE_NORMAL, 20);
    // The list may move by up to 5 units either way during a press and it still counts as a click;
    // 6 cancels it.
    struct Case {
        float moved;
        bool click;
    };
    for (const Case c :
         {Case{0.f, true}, Case{5.f, true}, Case{-5.f, true}, Case{6.f, false}, Case{-6.f, false}}) {
        SCOPED_TRACE(c.moved);
        // Opened anew for each case, since a click in the case before has replaced the map by the
        // game.
        SelectLevel* map = Open(MODE_NORMAL);
        ASSERT_NE(map, nullptr);
        pf::Button* btn = Btn(map->GetLevelButton(12));
        ASSERT_NE(btn, nullptr);
        pf::ScrollView* sv = map->GetScrollView();
        // Level 12 is in row 3 while the map opens on row 4, so the button is dressed but below
        // the view. Handing it the events directly also makes the list move by exactly the case's
        // distance between press and release.
        map->touchEvent(btn, pf::Widget::TouchEventType::BEGAN);
        sv->setInnerContainerPosition(sv->getInnerContainerPosition() + pf::Vec2(0.f, c.moved));
        map->touchEvent(btn, pf::Widget::TouchEventType::ENDED);
        driver->step(2);
        EXPECT_EQ(driver->game() != nullptr, c.click);
        if (c.click) {
            EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 12);
        }
    }
}

TEST_F(SelectLevelTest, TestPackageOpensEveryLevel) {
    // Set before the map is opened, which is when the buttons get their state.
    KeshAdSDK::setPackName(BF_TEST_PACKAGE_ID);
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    // The count itself and not one more, so the last level still shows as the one to play.
    EXPECT_EQ(map->GetPlayableLevel(), kLevels);
    ASSERT_NE(map->GetLevelButton(kLevels), nullptr) << "opened on the last row";
    EXPECT_TRUE(Has(Picture(map->GetLevelButton(kLevels)), "level_current"));
    EXPECT_TRUE(Has(Picture(map->GetLevelButton(kLevels - 1)), "level_open"));
    EXPECT_TRUE(Btn(map->GetLevelButton(kLevels - 1))->isTouchEnabled());
}

TEST_F(SelectLevelTest, AllLevelsWonLeavesNoCurrentLevel) {
    DataManager* dm = DataManager::GetInstance();
    dm->SetGameMode(MODE_NORMAL);
    // Winning the last level stores 300 + 1 = 301, a level that does not exist, so no button can
    // match it.
    dm->SetCurLevel(kLevels);
    dm->UpdateUnlockLevel(1);
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetPlayableLevel(), kLevels + 1);
    for (pf::Node* node : map->GetPool()) {
        // Hidden nodes carry no level on show, so their picture does not matter.
        if (node->isVisible()) {
            EXPECT_FALSE(Has(Picture(node), "level_current")) << node->getTag();
        }
    }
    ASSERT_NE(map->GetLevelButton(kLevels), nullptr);
    EXPECT_TRUE(Btn(map->GetLevelButton(kLevels))->isTouchEnabled());
}

TEST_F(SelectLevelTest, EachModeShowsItsOwnProgressAndKeepsItsMode) {
    Unlock(MODE_NORMAL, 3);
    Unlock(MODE_HARD, 9);
    Stars(2, 3);  // a hard-mode star
    SelectLevel* hard = Open(MODE_HARD);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->GetPlayableLevel(), 9);
    EXPECT_TRUE(Lit(hard->GetLevelButton(2), "3"));

    // Opened second to show that progress is read again for the selected mode and nothing is
    // carried over from the hard map.
    SelectLevel* normal = Open(MODE_NORMAL);
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->GetPlayableLevel(), 3);
    EXPECT_TRUE(Has(Picture(normal->GetLevelButton(2)), "level_open")) << "no normal-mode stars on level 2";
    EXPECT_FALSE(Lit(normal->GetLevelButton(2), "1"));

    // The normal map was the last one open, so the mode found after the tap must come from this
    // opening.
    SelectLevel* again = Open(MODE_HARD);
    ASSERT_NE(again, nullptr);
    TapLevel(again, 8);
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_EQ(DataManager::GetInstance()->GetGameMode(), MODE_HARD);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 8);
}

TEST_F(SelectLevelTest, BackButtonAndBackKeyGoHomeOtherKeysStaySilent) {
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    driver->clearAudioLog();
    map->onKeyReleased(pf::KeyCode::KEY_NONE, nullptr);
    driver->step(2);
    // The same pointer means that the scene was not even rebuilt.
    EXPECT_EQ(Map(), map);
    EXPECT_EQ(driver->timesPlayed(kBtnSound), 0) << "a key that presses nothing does not click";

    map->onKeyReleased(pf::KeyCode::KEY_BACK, nullptr);
    driver->step(2);
    EXPECT_NE(dynamic_cast<HelloWorld*>(driver->scene()), nullptr);

    // The key press replaced the earlier map, so the pointer is fetched again before the on-screen
    // button is tried.
    map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(driver->tap("Top/BtnBack"));
    driver->step(2);
    EXPECT_NE(dynamic_cast<HelloWorld*>(driver->scene()), nullptr);
}

// A pack may hold 100000 levels: the number on every button stays inside the
// button's face, however many digits it has, and short numbers keep their size.
TEST_F(SelectLevelTest, LevelNumbersOfEveryLengthStayInsideTheirButtons) {
    for (int levels : {300, 9999, 100000}) {
        SCOPED_TRACE(std::to_string(levels) + " levels");
        // Made before the driver, which gets its folder as an extra asset root and so finds this
        // level count when it starts.
        test::LevelFiles files(levels);
        test::DriverOptions o;
        o.extraAssetRoots.push_back(files.root());
        driver = std::make_unique<test::Driver>(o);
        ASSERT_TRUE(driver->started());
        KeshAdSDK::setPackName(BF_TEST_PACKAGE_ID);  // every level open: the map shows the last rows
        SelectLevel* map = Open(MODE_NORMAL);
        ASSERT_NE(map, nullptr);
        ASSERT_NE(map->GetLevelButton(levels), nullptr);
        for (int level : {1, levels - 4, levels}) {
            pf::Node* node = map->GetLevelButton(level);
            if (!node) continue;  // level 1 is in view on the short map only
            pf::Button* button = Btn(node);
            auto* text = dynamic_cast<pf::BitmapText*>(button->getChildByName("text"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getString(), std::to_string(level));
            // Only the size is used: this box is in the parent's space, while the label's box is
            // in the button's own, where the face runs from 0 to its width.
            const pf::Rect face = button->getBoundingBox();
            const pf::Rect label = text->getBoundingBox();  // in the button's space, scale included
            EXPECT_GE(label.getMinX(), 0.f) << level << " runs out on the left";
            EXPECT_LE(label.getMaxX(), face.size.width) << level << " runs out on the right";
            EXPECT_NEAR(label.getMidX(), face.size.width / 2, 1.f) << level << " is centred";
            // Numbers of up to three digits must be drawn unscaled; longer ones may be shrunk to
            // fit.
            if (std::to_string(level).size() <= 3) {
                EXPECT_FLOAT_EQ(text->getScaleX(), 1.f) << level << " keeps the layout's size";
            }
        }
        // Cleared so that the next round's driver starts under the ordinary package name.
        KeshAdSDK::setPackName("");
    }
}

// Writes pictures for a person to look at. The test itself checks only that the map opens and each
// file is saved, not what it shows.
TEST_F(SelectLevelTest, Screens) {
    const std::string dir = std::string(BF_BINARY_DIR) + "/screens";
    std::filesystem::create_directories(dir);
    for (int h : {800, 975}) {
        test::DriverOptions o;
        o.height = h;
        driver = std::make_unique<test::Driver>(o);
        ASSERT_TRUE(driver->started());
        Unlock(MODE_NORMAL, 12);
        // Gives a mix of one to three stars: level 1 gets 2, level 2 gets 3, level 3 gets 1, and
        // so on up to 11.
        for (int level = 1; level < 12; ++level) Stars(level, 1 + level % 3);
        // Must follow the loop, which gave level 6 one star (1 + 6 % 3).
        Stars(6, 0);
        ASSERT_NE(Open(MODE_NORMAL), nullptr);
        EXPECT_TRUE(driver->screenshot(dir + "/level_map-450x" + std::to_string(h) + ".png"));
    }
}

TEST_F(SelectLevelTest, KeysStartAtTheLevelToPlayAndWalkOnlyThePlayableOnes) {
    Unlock(MODE_NORMAL, 7);
    SelectLevel* map = Open(MODE_NORMAL);
    ASSERT_NE(map, nullptr);
    // Reads the level from the number on the focused button. It gives -1 when nothing is focused
    // or the widget has no such label, which no expected level equals.
    auto focusedLevel = [] {
        pf::Widget* w = pf::Focus::getInstance().focused();
        auto* text = w ? dynamic_cast<pf::BitmapText*>(w->getChildByName("text")) : nullptr;
        return text ? std::stoi(text->getString()) : -1;
    };
    EXPECT_EQ(focusedLevel(), 7);
    // Rows snake upward: 6 sits over 5 and 7 over 4; 8, left of 7, is locked.
    struct Move {
        pf::KeyCode key;
        int level;
        const char* why;
    };
    // The moves build on each other, so their order matters: the focus goes 7, 7, 3, 4, 7, 6, 5.
    // Row 2 reads 10, 9, 8, 7, 6 from left to right, so going right from 7 leads to 6.
    const Move moves[] = {{pf::KeyCode::KEY_DOWN, 7, "the first key shows the mark"},
                          {pf::KeyCode::KEY_LEFT, 3, "the nearest playable level that way"},
                          {pf::KeyCode::KEY_RIGHT, 4, "along the row"},
                          {pf::KeyCode::KEY_UP, 7, "the level over it"},
                          {pf::KeyCode::KEY_RIGHT, 6, "along the upper row"},
                          {pf::KeyCode::KEY_DOWN, 5, "the level under it"}};
    for (const Move& m : moves) {
        driver->pressKey(m.key);
        EXPECT_EQ(focusedLevel(), m.level) << m.why;
    }
    // Enter plays the level that the last move ended on, so the game must start with 5 and not
    // with 7, where the focus began.
    driver->pressKey(pf::KeyCode::KEY_ENTER);
    driver->step(2);
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_EQ(DataManager::GetInstance()->GetCurLevel(), 5);
}
