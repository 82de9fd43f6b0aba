// The prop selection dialog in front of a level and the buy prop dialog: the
// level preview, choosing and un-choosing props (stock is taken only on start),
// the round starting with the chosen props, and buying a pack with gold.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "platform/render/DrawNode.h"
#include "platform/ui/BitmapText.h"
#include "tests/support/Driver.h"
#include "tests/support/LevelFiles.h"
#include "tests/ui/DialogFixture.h"
#include "ui/BuyPropDlg.h"
#include "ui/PropDlg.h"
#include "ui/UIManager.h"

namespace {

using dlgtest::kFrame;
using dlgtest::Shown;
constexpr int kEntranceFrames = 40;  // past the 0.47 s pop
constexpr int kButtonsFrames = 90;   // every button of a dialog has wobbled in

// A missing node or one of another class gives a text with the path in it, so the comparison fails
// and names the path instead of crashing on a null pointer.
std::string BitmapOf(const PopDlgBase* dlg, const std::string& path) {
    auto* text = dynamic_cast<pf::BitmapText*>(dlg->GetContentRoot()->getChildByPath(path));
    return text ? text->getString() : "<missing " + path + ">";
}

}  // namespace

// Fixture that opens the dialogs inside a started level. Start sets a known stock and gold and
// looks up the prop dialog; prop is null when the level begins without one, so a test that needs
// the dialog asserts on it first.
class PropDialogsTest : public dlgtest::DialogTest {
protected:
    void Start(int level, std::vector<std::pair<eItemType, int>> stock, int gold,
               const std::string& levelRoot = std::string()) {
        test::DriverOptions options;
        options.level = level;
        if (!levelRoot.empty()) options.extraAssetRoots.push_back(levelRoot);
        ASSERT_TRUE(StartGame(options));
        DataManager& dm = *DataManager::GetInstance();
        // UpdatePropCt takes a difference, so subtracting the present count gives 0 whatever was
        // held before. Kinds not named in stock stay at 0, and gold reaches its target the same
        // way: 100 held and 60 wanted adds -40. Other kinds, such as ITEM_PROP_ADD3, are left as
        // they were.
        for (eItemType kind : {ITEM_PROP_INFINITE_LIFE, ITEM_PROP_CONTROL_ADD, ITEM_PROP_FIRE_BALL})
            dm.UpdatePropCt(kind, -dm.GetPropCt(kind));
        for (auto [kind, n] : stock) dm.UpdatePropCt(kind, n);
        dm.UpdatePropCt(ITEM_GOLD, gold - dm.GetPropCt(ITEM_GOLD));
        Frames(kEntranceFrames);
        prop = dynamic_cast<PropDlg*>(UIManager::GetInstance()->GetUINode(UI_PROP));
        if (prop) prop->UpdateProp(false);  // the stock was set after the dialog opened
    }
    void Frames(int n) { driver->step(n, kFrame); }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path); }
    BuyPropDlg* Buy() { return dynamic_cast<BuyPropDlg*>(UIManager::GetInstance()->GetUINode(UI_BUY_PROP)); }
    int Stock(eItemType kind) { return DataManager::GetInstance()->GetPropCt(kind); }
    // Finds the level preview among the direct children of the panel by its class: null if there
    // is none, the last one if there are several.
    static pf::DrawNode* Preview(const tagPreviewLayout& area) {
        pf::DrawNode* preview = nullptr;
        for (const auto& child : area.pNode->getChildren())
            if (auto* d = dynamic_cast<pf::DrawNode*>(child.get())) preview = d;
        return preview;
    }

    PropDlg* prop = nullptr;
};

TEST_F(PropDialogsTest, OpensFromLevelSixWithThePreview) {
    Start(5, {}, 0);
    EXPECT_EQ(prop, nullptr) << "level 5 starts at once";

    Start(6, {}, 0);
    ASSERT_NE(prop, nullptr);
    const tagPreviewLayout area = prop->GetPreviewLayout();
    ASSERT_EQ(area.pNode, prop->GetContentRoot()->getChildByName("bg"));
    EXPECT_FLOAT_EQ(area.v2Pos.x, area.pNode->getContentSize().width / 2.f) << "centred on the panel";
    EXPECT_FLOAT_EQ(area.szSize.width, 530.f);
    ASSERT_NE(Preview(area), nullptr) << "the level preview is drawn into bg";
    // The position is in the panel's own coordinates, where v2Pos is the middle of the area and
    // not a corner.
    EXPECT_EQ(Preview(area)->getPosition(), area.v2Pos);
    EXPECT_FALSE(driver->game()->GetData().bLaunched);
}

TEST_F(PropDialogsTest, PreviewOfAnyLevelFitsItsAreaAndSitsInItsMiddle) {
    // Tall levels once spilled over the title band, short ones sat high. Besides
    // shipped levels: a column of bricks taller than the field is wide, and one row.
    test::LevelFiles fixtures(7);
    std::vector<std::string> column, row;
    for (int r = 0; r < 24; ++r) column.push_back(test::Brick(3, r));
    for (int c = 0; c < 8; ++c) row.push_back(test::Brick(c, 9));
    fixtures.writeLevel(6, test::LevelJson(8, 24, column));
    fixtures.writeLevel(7, test::LevelJson(8, 24, row));
    struct Case {
        int level;
        bool fixture;
    };
    // Level 6 runs twice, first with the column written above and then with the shipped file, so
    // the fixture root is passed only where the flag is set.
    for (const Case c : {Case{6, true}, Case{7, true}, Case{6, false}, Case{12, false}, Case{48, false},
                         Case{180, false}, Case{300, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + (c.fixture ? " (fixture)" : ""));
        Start(c.level, {}, 0, c.fixture ? fixtures.root() : std::string());
        ASSERT_NE(prop, nullptr);
        const tagPreviewLayout area = prop->GetPreviewLayout();
        pf::DrawNode* preview = Preview(area);
        ASSERT_NE(preview, nullptr);
        // Where the bricks land in bg, against the area.
        const pf::Rect bricks = preview->getDrawnBounds();
        // The drawn bounds are in the preview's own space. Going through world space into the
        // parent brings in the preview's position and scale, which gives the extent as seen on the
        // panel.
        const pf::Vec2 lo = preview->getParent()->convertToNodeSpace(
            preview->convertToWorldSpace(pf::Vec2(bricks.getMinX(), bricks.getMinY())));
        const pf::Vec2 hi = preview->getParent()->convertToNodeSpace(
            preview->convertToWorldSpace(pf::Vec2(bricks.getMaxX(), bricks.getMaxY())));
        const float slack = 0.01f;
        // v2Pos is the centre, so an edge lies half a size away: with a width of 530 the bricks
        // may reach 265 to either side.
        EXPECT_GE(lo.x, area.v2Pos.x - area.szSize.width / 2.f - slack);
        EXPECT_LE(hi.x, area.v2Pos.x + area.szSize.width / 2.f + slack);
        EXPECT_GE(lo.y, area.v2Pos.y - area.szSize.height / 2.f - slack);
        EXPECT_LE(hi.y, area.v2Pos.y + area.szSize.height / 2.f + slack);
        EXPECT_NEAR((lo.x + hi.x) / 2.f, area.v2Pos.x, 0.5f) << "centred across";
        EXPECT_NEAR((lo.y + hi.y) / 2.f, area.v2Pos.y, 0.5f) << "centred up and down";
        // 530/720 is about 0.736, the scale at which a 720 wide field fills the width of the area;
        // small levels must not be blown up beyond it.
        EXPECT_LE(preview->getScale(), 530.f / 720.f + 1e-6f) << "never drawn larger than the field shrunk";
    }
}

TEST_F(PropDialogsTest, ChoosingTogglesAndStockIsTakenOnlyOnStart) {
    // Slot "1" is the infinite life, "2" the wide paddle and "3" the fire ball. With 2, 0 and 1 in
    // stock, the first shows its number and the second the add sign.
    Start(6, {{ITEM_PROP_INFINITE_LIFE, 2}, {ITEM_PROP_FIRE_BALL, 1}}, 0);
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(BitmapOf(prop, "1/Dot/Num"), "2");
    EXPECT_FALSE(Shown(prop, "1/Dot/Add"));
    EXPECT_TRUE(Shown(prop, "2/Dot/Add")) << "no wide paddles in stock";
    EXPECT_FALSE(Shown(prop, "2/Dot/Num"));

    Tap(prop, "1");
    EXPECT_TRUE(Shown(prop, "1/Active"));
    EXPECT_TRUE(Shown(prop, "1/Active2"));
    EXPECT_FALSE(Shown(prop, "1/Dot"));
    Tap(prop, "1");  // un-chosen again
    EXPECT_FALSE(Shown(prop, "1/Active"));
    EXPECT_TRUE(Shown(prop, "1/Dot"));
    EXPECT_EQ(Stock(ITEM_PROP_INFINITE_LIFE), 2);

    Tap(prop, "1");
    Tap(prop, "3");
    Tap(prop, "BtnContinue");
    // One of each chosen prop is taken: 2 becomes 1 and 1 becomes 0, while the unchosen wide
    // paddle stays at 0 and does not go to -1.
    EXPECT_EQ(Stock(ITEM_PROP_INFINITE_LIFE), 1);
    EXPECT_EQ(Stock(ITEM_PROP_FIRE_BALL), 0);
    EXPECT_EQ(Stock(ITEM_PROP_CONTROL_ADD), 0);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PROP));
    GamePlayTest* game = driver->game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->GetData().bInfiniteLife) << "the round started with the chosen props";
    ASSERT_FALSE(game->GetData().vBall.empty());
    EXPECT_EQ(game->GetData().vBall[0]->nType, ITEM_FIRE_BALL);
}

TEST_F(PropDialogsTest, ContinueWithNothingChosenTakesNothing) {
    Start(7, {{ITEM_PROP_CONTROL_ADD, 1}}, 0);
    ASSERT_NE(prop, nullptr);
    Tap(prop, "BtnContinue");
    EXPECT_EQ(Stock(ITEM_PROP_CONTROL_ADD), 1);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_PROP));
    ASSERT_NE(driver->game(), nullptr);
    EXPECT_FALSE(driver->game()->GetData().bInfiniteLife);
    EXPECT_TRUE(driver->game()->GetStartProps().empty());
}

TEST_F(PropDialogsTest, AnEmptySlotIsBoughtWithGoldAndArrivesChosen) {
    // 60 gold is exactly one pack: three pieces at the fire ball's unit price of 20.
    Start(6, {}, 60);
    ASSERT_NE(prop, nullptr);
    Tap(prop, "3");
    BuyPropDlg* buy = Buy();
    ASSERT_NE(buy, nullptr) << "fire ball stock is empty: the buy dialog opens";
    EXPECT_FALSE(Shown(prop, "3/Active")) << "not chosen before buying";
    Frames(kEntranceFrames);
    EXPECT_EQ(BitmapOf(buy, "BtnBuy/Num"), "60");
    EXPECT_EQ(BitmapOf(buy, "Prop/Reward"), "×3");
    EXPECT_EQ(BitmapOf(buy, "BtnGold/Text"), "60");

    Tap(buy, "BtnBuy");
    EXPECT_EQ(Stock(ITEM_GOLD), 0) << "exactly the price leaves nothing";
    // Still 3 although the slot is now chosen: buying chooses the prop, but a piece is taken only
    // when the round starts.
    EXPECT_EQ(Stock(ITEM_PROP_FIRE_BALL), 3);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_BUY_PROP));
    EXPECT_TRUE(Shown(prop, "3/Active"));
    EXPECT_TRUE(Shown(prop, "3/Active2"));
    EXPECT_FALSE(Shown(prop, "3/Dot"));
    // GetProps counts from 0, so index 2 is slot "3"; second tells whether it is chosen.
    EXPECT_TRUE(prop->GetProps()[2].second);
}

TEST_F(PropDialogsTest, NotEnoughGoldKeepsTheOfferAndClosingLeavesTheSlot) {
    Start(6, {}, 29);
    ASSERT_NE(prop, nullptr);
    Tap(prop, "2");
    BuyPropDlg* buy = Buy();
    ASSERT_NE(buy, nullptr);
    Frames(kEntranceFrames);
    // Three pieces at 10 each, one more than the 29 gold at hand.
    EXPECT_EQ(buy->GetPrice(), 30);
    Tap(buy, "BtnBuy");
    EXPECT_EQ(Stock(ITEM_GOLD), 29) << "29 gold does not buy a 30 gold pack";
    EXPECT_EQ(Stock(ITEM_PROP_CONTROL_ADD), 0);
    EXPECT_EQ(Buy(), buy) << "the dialog stays";
    // The test holds whether or not the store opens. If it does, it lies over the buy dialog and
    // has to go before the tap on "BtnClose".
    if (UIManager::GetInstance()->GetUI(UI_STORE)) {
        // The store opened on top; leave it without buying.
        Frames(kEntranceFrames);
        UIManager::GetInstance()->HideUI(UI_STORE, false);
    }

    Tap(buy, "BtnClose");
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_BUY_PROP));
    EXPECT_FALSE(prop->GetProps()[1].second);
    EXPECT_FALSE(Shown(prop, "2/Active"));
    EXPECT_TRUE(Shown(prop, "2/Dot/Add"));
}

// Prices are per piece; a pack of three costs three times as much, such as 60 for the fire ball.
// UnitPrice is static, so no driver is booted.
TEST(BuyPropPrices, UnitPricesByProp) {
    const std::pair<int, int> cases[] = {
        {ITEM_PROP_SPLIT, 30},         {ITEM_PROP_ADD3, 10},
        {ITEM_PROP_PROTECT, 10},       {ITEM_PROP_LIFE, 10},
        {ITEM_PROP_INFINITE_LIFE, 30}, {ITEM_PROP_CONTROL_ADD, 10},
        {ITEM_PROP_FIRE_BALL, 20},     {ITEM_GOLD, 10},
    };
    for (auto [kind, price] : cases) EXPECT_EQ(BuyPropDlg::UnitPrice(kind), price) << "kind " << kind;
}

TEST_F(PropDialogsTest, InLevelButtonWithoutStockOpensTheBuyDialogAndPauses) {
    Start(3, {}, 100);
    DataManager& dm = *DataManager::GetInstance();
    // Start empties just the three props offered before a level, so this in-level prop has to be
    // emptied here for the click to open the buy dialog.
    dm.UpdatePropCt(ITEM_PROP_ADD3, -dm.GetPropCt(ITEM_PROP_ADD3));
    GamePlayTest* game = driver->game();
    ASSERT_NE(game, nullptr);
    game->PropBtnClick(ITEM_PROP_ADD3);
    BuyPropDlg* buy = Buy();
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(game->GetData().bPause);
    Frames(kEntranceFrames);
    Tap(buy, "BtnBuy");
    // The pack costs 3 times 10, so 100 gold becomes 70.
    EXPECT_EQ(Stock(ITEM_GOLD), 70);
    EXPECT_EQ(Stock(ITEM_PROP_ADD3), 3) << "no ball in play: the pack stays in stock";
    // Opening the dialog paused the level, and the purchase must lift the pause again, or the
    // round would stand still with no dialog on screen.
    EXPECT_FALSE(game->GetData().bPause);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_BUY_PROP));
}

TEST_F(PropDialogsTest, Screenshots) {
    for (int height : {800, 975}) {
        test::DriverOptions options;
        options.level = 6;
        options.height = height;
        ASSERT_TRUE(StartGame(options));
        Frames(kButtonsFrames);
        const std::string size = "450x" + std::to_string(height);
        const std::filesystem::path dir = dlgtest::ScreensDir();
        EXPECT_TRUE(driver->screenshot((dir / ("prop-" + size + ".png")).string()));
        auto* dlg = dynamic_cast<PropDlg*>(UIManager::GetInstance()->GetUINode(UI_PROP));
        ASSERT_NE(dlg, nullptr);
        DataManager& dm = *DataManager::GetInstance();
        // With fire balls in stock the tap would choose the slot; emptied, it opens the buy dialog
        // for the second picture.
        dm.UpdatePropCt(ITEM_PROP_FIRE_BALL, -dm.GetPropCt(ITEM_PROP_FIRE_BALL));
        Tap(dlg, "3");
        Frames(kButtonsFrames);
        EXPECT_TRUE(driver->screenshot((dir / ("buy_prop-" + size + ".png")).string()));
        // The next pass starts a new driver, so the dialogs are dropped from the UIManager while
        // the scene they belong to still exists.
        UIManager::GetInstance()->ResetUI();
        driver.reset();
    }
}
