// The free prop and reward dialogs: each kind of offer through a watched and
// an aborted video (the reward credited once, never on an abort), the result
// codes, the late close button, the daily claim record, and the free start
// prop offered by a level from 11 on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "game/GamePlayTest.h"
#include "host/DesktopHostChannel.h"
#include "platform/render/LayerColor.h"
#include "platform/render/Sprite.h"
#include "platform/ui/BitmapText.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/FreePropDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/RewardDlg.h"
#include "ui/UIManager.h"

namespace {

using dlgtest::kFrame;
using dlgtest::PlainScene;

// Unlike the shared helper of this name, this one also reads bitmap font texts. A missing node and
// a node of any other type both give the marker, because a dynamic_cast of null is null.
std::string TextOf(const PopDlgBase* dlg, const std::string& path) {
    pf::Node* node = dlg->GetContentRoot()->getChildByPath(path);
    if (auto* text = dynamic_cast<pf::Text*>(node)) return text->getString();
    if (auto* text = dynamic_cast<pf::BitmapText*>(node)) return text->getString();
    return "<missing " + path + ">";
}

// Returns the event names in the order they were sent since the host log was last cleared.
std::vector<std::string> AdjustEvents(const test::Driver& driver) {
    std::vector<std::string> out;
    for (const HostCall& call : driver.hostLog())
        if (call.method == "SetAdjustEvent") {
            // The args are a JSON list of one string.
            const std::string& a = call.args;
            // Cuts the leading bracket and quote and the closing pair: ["rw2got"] has 10
            // characters, so 6 are taken from index 2. The size check keeps the unsigned
            // subtraction from wrapping on shorter arguments, which are returned as they are.
            out.push_back(a.size() >= 4 ? a.substr(2, a.size() - 4) : a);
        }
    return out;
}

}  // namespace

// Boots with a host that has videos ready, and a test ends each one itself as watched or aborted.
// Show steps no frames here, so a test can set the offer first and then count time from the
// opening.
class OfferDialogsTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        test::DriverOptions options;
        options.hostVideo = true;
        Boot(options);
    }
    // Returns null when the dialog is not of the type asked for. The check is not fatal because
    // gtest's fatal assertions need a function that returns void, so callers assert on the result
    // again.
    template <typename T>
    T* Show(eUIType type) {
        auto* dlg = dynamic_cast<T*>(UIManager::GetInstance()->ShowUI(
            scene, type, false, [this](int code) { codes.push_back(code); }));
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    void Frames(int n) { driver->step(n, kFrame); }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path); }
    // Taps the claim button once the buttons have popped in, and ends the video it starts.
    void ClaimWithVideo(const PopDlgBase* dlg, const std::string& button, bool watched) {
        // 90 frames are about 1.4 s.
        Frames(90);
        Tap(dlg, button);
        // Fails when the tap started no video. That leaves only this helper, so the test goes on
        // to its own checks.
        ASSERT_TRUE(driver->answerVideo(watched));
        // Two frames for the result to reach the dialog before the caller looks at it.
        Frames(2);
    }
    bool IsOpen(eUIType type) const { return UIManager::GetInstance()->GetUI(type); }
    DataManager& Data() { return *DataManager::GetInstance(); }
};

TEST_F(OfferDialogsTest, ShippedLayoutsHoldEveryChildTheDialogsLookUp) {
    struct Case {
        const char* file;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"res/csb/free_prop.csb",
         {"bg/Text", "Prop/Obj", "Prop/Reward", "BtnClaim", "BtnClaim/Text", "BtnClose"}},
        {"res/csb/reward.csb",
         {"Obj", "Obj/Reward", "BtnSkip", "BtnSkip/Text", "BtnClaim2", "BtnClaim2/Text", "Circle"}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<pf::Node> root = pf::LayoutLoader::load(c.file);
        // Fatal, as the lookups below go through root.
        ASSERT_NE(root, nullptr) << c.file;
        for (const std::string& path : c.paths)
            EXPECT_NE(root->getChildByPath(path), nullptr) << c.file << " " << path;
    }
}

TEST_F(OfferDialogsTest, FreePropCloseAppearsAfterTwoSecondsAndReports74) {
    auto* dlg = Show<FreePropDlg>(UI_FREE_PROP);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetDimLayer()->getOpacity(), 220);
    dlg->SetFreeGold(20);
    pf::Node* close = dlg->GetContentRoot()->getChildByName("BtnClose");
    // The close button is due at 2 s. The tap below takes two more frames, to 122 or 1.906 s, so
    // it still falls in the hidden time; the 10 frames after it bring the count to 132, or 2.06 s.
    Frames(120);  // 1.875 s
    EXPECT_FALSE(close->isVisible());
    // Tap needs the node to exist, not to be visible, so the touch really lands where the button
    // will be.
    Tap(dlg, "BtnClose");
    EXPECT_TRUE(codes.empty()) << "an invisible close button cannot be pressed";
    Frames(10);
    EXPECT_TRUE(close->isVisible());
    const int gold = Data().GetPropCt(ITEM_GOLD);
    Tap(dlg, "BtnClose");
    EXPECT_EQ(codes, std::vector<int>{74});
    // Closing gives none of the 20 gold on offer.
    EXPECT_EQ(Data().GetPropCt(ITEM_GOLD), gold);
    EXPECT_EQ(TextOf(dlg, "Prop/Reward"), "×20");
}

// Each kind of offer is claimed twice on one dialog, first with an aborted video and then with a
// watched one. So the test also shows that an abort leaves the claim button working.
TEST_F(OfferDialogsTest, FreePropEveryModeCreditsOnceOnlyAfterAWatchedVideo) {
    enum Mode { kProp, kGold, kSkin };
    struct Case {
        Mode mode;
        const char* text;
    };
    for (const Case& c : {Case{kProp, "×2"}, Case{kGold, "×20"}, Case{kSkin, "×1"}}) {
        SCOPED_TRACE(c.text);
        codes.clear();
        auto* dlg = Show<FreePropDlg>(UI_FREE_PROP);
        ASSERT_NE(dlg, nullptr);
        // Just one of the three setters runs per pass, and it decides both the text and what the
        // claim credits.
        if (c.mode == kProp) dlg->SetPropType({ITEM_PROP_FIRE_BALL, 2});
        if (c.mode == kGold) dlg->SetFreeGold(20);
        if (c.mode == kSkin) dlg->SetBallSkin();
        EXPECT_EQ(TextOf(dlg, "Prop/Reward"), c.text);
        const int skin = dlg->GetSkin();
        if (c.mode == kSkin) {
            // The offered skin must be one the player can still gain: within 2 to the number of
            // skins, and not yet bought.
            EXPECT_GE(skin, 2) << "skin 1 is owned from the start";
            EXPECT_LE(skin, Data().GetBallCt());
            EXPECT_FALSE(Data().GetBallBuyState(skin));
        }
        // Both stocks are read in all three modes, so a credit of the wrong kind is noticed as
        // well.
        const int props = Data().GetPropCt(ITEM_PROP_FIRE_BALL);
        const int gold = Data().GetPropCt(ITEM_GOLD);

        ClaimWithVideo(dlg, "BtnClaim", false);
        EXPECT_TRUE(codes.empty());
        EXPECT_TRUE(IsOpen(UI_FREE_PROP));
        EXPECT_EQ(Data().GetPropCt(ITEM_PROP_FIRE_BALL), props);
        EXPECT_EQ(Data().GetPropCt(ITEM_GOLD), gold);
        if (c.mode == kSkin) {
            EXPECT_FALSE(Data().GetBallBuyState(skin));
        }

        ClaimWithVideo(dlg, "BtnClaim", true);
        Frames(30);
        EXPECT_EQ(codes, std::vector<int>{75});
        // Only the matching mode adds anything: 2 fire balls for the prop offer and 20 gold for
        // the gold offer, while the skin offer leaves both stocks as they were.
        EXPECT_EQ(Data().GetPropCt(ITEM_PROP_FIRE_BALL), props + (c.mode == kProp ? 2 : 0));
        EXPECT_EQ(Data().GetPropCt(ITEM_GOLD), gold + (c.mode == kGold ? 20 : 0));
        if (c.mode == kSkin) {
            EXPECT_TRUE(Data().GetBallBuyState(skin));
            // The skin won is also put to use, not just marked as bought.
            EXPECT_EQ(Data().GetBallDefualtUsed(), skin);
        }
        // No video is waiting any more, so a second answer finds nothing to end and cannot credit
        // again.
        EXPECT_FALSE(driver->answerVideo(true)) << "one video per claim";
        // The next pass shows the same type again and needs a dialog without this offer.
        UIManager::GetInstance()->HideUI(UI_FREE_PROP, false);
        Frames(1);
    }
}

TEST_F(OfferDialogsTest, FreePropOffersSkinOneWhenEverySkinIsOwned) {
    // Skins are numbered from 1, so the loop includes the count itself.
    for (int n = 1; n <= Data().GetBallCt(); ++n) Data().SetBallBuyState(n, true);
    // Any skin in use other than 1 would do; it makes the switch to skin 1 at the end visible.
    Data().SetBallDefualtUsed(7);
    auto* dlg = Show<FreePropDlg>(UI_FREE_PROP);
    ASSERT_NE(dlg, nullptr);
    dlg->SetBallSkin();
    EXPECT_EQ(dlg->GetSkin(), 1);
    // A skin offer carries no item, and its kind reads -1.
    EXPECT_EQ(dlg->GetKind(), -1);
    ClaimWithVideo(dlg, "BtnClaim", true);
    EXPECT_EQ(codes, std::vector<int>{75});
    EXPECT_EQ(Data().GetBallDefualtUsed(), 1);
}

TEST_F(OfferDialogsTest, ClaimWithoutAVideoShowsTheNoticeAndKeepsTheDialog) {
    // Takes back the video that SetUp promised, before the dialog is shown.
    driver->setHostVideo(false);
    auto* dlg = Show<FreePropDlg>(UI_FREE_PROP);
    ASSERT_NE(dlg, nullptr);
    dlg->SetPropType({ITEM_PROP_CONTROL_ADD, 1});
    const int props = Data().GetPropCt(ITEM_PROP_CONTROL_ADD);
    Frames(90);
    // ClaimWithVideo cannot be used here, because it asserts that a video was started, and this
    // test expects none.
    Tap(dlg, "BtnClaim");
    EXPECT_FALSE(driver->answerVideo(true));
    Frames(2);
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(IsOpen(UI_FREE_PROP));
    EXPECT_EQ(Data().GetPropCt(ITEM_PROP_CONTROL_ADD), props);
}

TEST_F(OfferDialogsTest, RewardSkipCreditsTheShownAmountAndHides) {
    struct Case {
        eItemType kind;
        int pieces, multiplier;
        const char* shown;
    };
    // The text shows pieces times multiplier: 3 x 2 gives 6 and 50 x 1 gives 50. The skip button
    // credits that same product.
    for (const Case& c : {Case{ITEM_PROP_SPLIT, 3, 2, "\u00d76"}, Case{ITEM_GOLD, 50, 1, "\u00d750"}}) {
        SCOPED_TRACE(c.shown);
        codes.clear();
        auto* dlg = Show<RewardDlg>(UI_REWARD);
        ASSERT_NE(dlg, nullptr);
        dlg->SetPropType({c.kind, c.pieces}, c.multiplier);
        EXPECT_EQ(TextOf(dlg, "Obj/Reward"), c.shown);
        EXPECT_EQ(TextOf(dlg, "BtnSkip/Text"), "Claim") << "it takes the single reward";
        const int before = Data().GetPropCt(c.kind);
        Frames(60);
        Tap(dlg, "BtnSkip");
        EXPECT_EQ(codes, std::vector<int>{92});
        // The stock is already right after the tap's two frames, so the credit does not wait for
        // the coin animation.
        EXPECT_EQ(Data().GetPropCt(c.kind), before + c.pieces * c.multiplier);
        EXPECT_FALSE(IsOpen(UI_REWARD));
        // 120 frames are 1.875 s.
        Frames(120);  // the coins land; nothing more is added
        EXPECT_EQ(Data().GetPropCt(c.kind), before + c.pieces * c.multiplier);
    }
}

TEST_F(OfferDialogsTest, RewardDoubleNeedsAWatchedVideo) {
    auto* dlg = Show<RewardDlg>(UI_REWARD);
    ASSERT_NE(dlg, nullptr);
    dlg->SetPropType({ITEM_GOLD, 50}, 1);
    const int gold = Data().GetPropCt(ITEM_GOLD);
    Frames(60);
    // The aborted video comes first: no code, no gold, and the dialog stays open for a second try.
    ClaimWithVideo(dlg, "BtnClaim2", false);
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(IsOpen(UI_REWARD));
    EXPECT_EQ(Data().GetPropCt(ITEM_GOLD), gold);

    // Drops the events of the aborted try, so the one looked for below must come from the watched
    // video.
    driver->clearHostLog();
    ClaimWithVideo(dlg, "BtnClaim2", true);
    EXPECT_EQ(codes, std::vector<int>{93});
    // The shown 50 are doubled, so 100 are added in all and not 100 on top of the 50.
    EXPECT_EQ(Data().GetPropCt(ITEM_GOLD), gold + 100);
    EXPECT_FALSE(IsOpen(UI_REWARD));
    const std::vector<std::string> events = AdjustEvents(*driver);
    // Searched for and not compared as a whole list, so other events sent during the claim do not
    // matter.
    EXPECT_NE(std::find(events.begin(), events.end(), "rw2got"), events.end());
}

TEST_F(OfferDialogsTest, RewardAbortedDoubleStillLetsSkipClaim) {
    auto* dlg = Show<RewardDlg>(UI_REWARD);
    ASSERT_NE(dlg, nullptr);
    dlg->SetPropType({ITEM_PROP_LIFE, 2}, 1);
    const int before = Data().GetPropCt(ITEM_PROP_LIFE);
    Frames(60);
    ClaimWithVideo(dlg, "BtnClaim2", false);
    // Skip still pays the single reward, 2 x 1, right after the abort and without another wait.
    Tap(dlg, "BtnSkip");
    EXPECT_EQ(codes, std::vector<int>{92});
    EXPECT_EQ(Data().GetPropCt(ITEM_PROP_LIFE), before + 2);
}

TEST_F(OfferDialogsTest, RewardShowDoubleSetsTheButtons) {
    for (bool show : {false, true}) {
        auto* dlg = Show<RewardDlg>(UI_REWARD);
        ASSERT_NE(dlg, nullptr);
        Frames(1);
        // The log is emptied after the first frame, so the events compared below come from
        // SetShowDouble alone.
        driver->clearHostLog();
        dlg->SetShowDouble(show);
        EXPECT_EQ(dlg->GetContentRoot()->getChildByName("BtnClaim2")->isVisible(), show);
        EXPECT_EQ(TextOf(dlg, "BtnSkip/Text"), "Claim");
        // Showing the double button sends exactly one event, and hiding it sends none.
        EXPECT_EQ(AdjustEvents(*driver),
                  show ? std::vector<std::string>{"rw2off"} : std::vector<std::string>{});
        UIManager::GetInstance()->HideUI(UI_REWARD, false);
        Frames(1);
    }
}

// Claims seven days in a row on one dialog. The token sent goes by the number of claims before
// this one, 0 to 6, while the stored count is read after it.
TEST_F(OfferDialogsTest, ClaimNoticeRecordsTheDayAndSendsTheCycleToken) {
    auto* dlg = Show<RewardDlg>(UI_REWARD);
    ASSERT_NE(dlg, nullptr);
    for (int n = 0; n < 7; ++n) {
        // Puts the stored date back before each claim, so finding today's date below proves that
        // this claim wrote it.
        Data().SetLastDayRewardDate(-1);
        driver->clearHostLog();
        dlg->ClaimNotice(0);
        EXPECT_EQ(Data().GetLastDayRewardDate(), DataManager::GetTodayDate());
        // The count runs 1, 2, 3, 4, 5, 6 and is back at 0 after the seventh claim.
        EXPECT_EQ(Data().GetClaimDayRewardCt(), n == 6 ? 0 : n + 1) << "the store restarts the cycle";
        EXPECT_EQ(AdjustEvents(*driver), std::vector<std::string>{RewardDlg::ClaimDayToken(n)});
    }
    // The tokens end at index 6; past that the result is null, so it must not be turned into a
    // string.
    EXPECT_EQ(RewardDlg::ClaimDayToken(7), nullptr);
    EXPECT_EQ(codes, std::vector<int>{}) << "the claim record reports nothing";
}

// A level from 11 on, started without start props and a video ready, offers
// a free start prop; a watched video puts it in play at once.
TEST(FreePropOffer, LevelElevenOffersAStartPropForAVideo) {
    // This test has no fixture, so it clears the shared UI itself, here and after each pass.
    UIManager::GetInstance()->ResetUI();
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        test::DriverOptions options;
        options.level = 11;
        options.hostVideo = true;
        test::Driver driver(options);
        ASSERT_TRUE(driver.started());
        driver.run(0.5f);
        GamePlayTest* game = driver.game();
        ASSERT_NE(game, nullptr);
        // When the level opens the prop dialog first, its callback is called directly with code 71
        // to get past it without choosing a start prop. When it is not up, this step is skipped.
        if (auto* props = dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(UI_PROP)))
            props->BtnClickCB(71);
        driver.step(2);
        auto* dlg = dynamic_cast<FreePropDlg*>(UIManager::GetInstance()->GetUINode(UI_FREE_PROP));
        ASSERT_NE(dlg, nullptr);
        const auto kind = static_cast<eItemType>(dlg->GetKind());
        // The offer can be any of three props, so the test reads which one it got and checks
        // everything after against that.
        EXPECT_TRUE(kind == ITEM_PROP_INFINITE_LIFE || kind == ITEM_PROP_CONTROL_ADD ||
                    kind == ITEM_PROP_FIRE_BALL);
        EXPECT_EQ(dlg->GetPieces(), 1);
        const int stock = DataManager::GetInstance()->GetPropCt(kind);
        const pf::Vec2 at = driver.centreOf(dlg->GetContentRoot()->getChildByName("BtnClaim"));
        // Gives the claim button a second to come in before it is touched.
        driver.run(1.f);
        driver.touchDown(at);
        driver.step(1);
        driver.touchUp(at);
        driver.step(1);
        ASSERT_TRUE(driver.answerVideo(watched));
        driver.step(2);
        if (watched) {
            EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_FREE_PROP));
            // The list must hold this one prop and nothing else.
            EXPECT_EQ(game->GetStartProps(), std::vector<eItemType>{kind});
            // One piece is added and one is spent, so the stock ends where it began.
            EXPECT_EQ(DataManager::GetInstance()->GetPropCt(kind), stock) << "granted and used at once";
        } else {
            EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_FREE_PROP));
            // After an abort the offer stays open and no prop reaches the level.
            EXPECT_TRUE(game->GetStartProps().empty());
        }
        UIManager::GetInstance()->ResetUI();
    }
}

// Draws both dialogs at a 9:16 and a 9:19.5 frame. With BF_SCREENS_DIR set
// (to docs/screens) the pictures are kept for the docs.
TEST(OfferDialogsLook, BothDialogsDrawAtBothShapes) {
    // Only tells whether the variable is set; the folder itself comes from ScreensDir, which falls
    // back to one of this process's own.
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    for (int height : {800, 975}) {
        for (eUIType type : {UI_FREE_PROP, UI_REWARD}) {
            test::DriverOptions options;
            options.height = height;
            test::Driver driver(options);
            ASSERT_TRUE(driver.started());
            driver.run(0.5f);
            PopDlgBase* dlg = UIManager::GetInstance()->ShowUI(driver.scene(), type, false, [](int) {});
            ASSERT_NE(dlg, nullptr);
            // At most one of these two casts succeeds for a given dialog. It fills in an offer, so
            // that the picture shows an amount and not the bare layout.
            if (auto* offer = dynamic_cast<FreePropDlg*>(dlg)) offer->SetPropType({ITEM_PROP_FIRE_BALL, 1});
            if (auto* reward = dynamic_cast<RewardDlg*>(dlg)) reward->SetPropType({ITEM_GOLD, 50}, 1);
            // Longer than the 2 s after which the free prop dialog shows its close button, so the
            // button is in the picture.
            driver.run(2.5f);
            const std::string name = std::string(type == UI_FREE_PROP ? "free_prop" : "reward") + "-450x" +
                                     std::to_string(height) + ".png";
            const std::filesystem::path path = dir / name;
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
            // Clears the dialog while its driver still exists, so the next pass starts with an
            // empty UI.
            UIManager::GetInstance()->ResetUI();
        }
    }
}
