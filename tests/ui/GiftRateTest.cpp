// The novice gift and rate dialogs: the layouts, the codes their buttons
// report, the gift bought through the home screen (credited once, on the
// host's confirmation only), and the stars of the rate dialog with what
// "BtnRate" sends to the host and stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/SceneBase.h"
#include "app/ScreenFit.h"
#include "data/DataManager.h"
#include "host/DesktopHostChannel.h"
#include "host/EventManager.h"
#include "host/NativeEntry.h"
#include "i18n/LanguageManager.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/Text.h"
#include "scenes/HelloWorld.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/NoviceGiftDlg.h"
#include "ui/PopDlgBase.h"
#include "ui/RateDlg.h"
#include "ui/UIManager.h"

namespace {

using namespace dlgtest;

// At 1/64 s a frame, 100 frames come to 1.5625 s.
constexpr int kSettleFrames = 100;  // the pop and every button's entrance are over

// Which stars are lit, "10100" for stars 1 and 3.
std::string Lit(const PopDlgBase* dlg) {
    std::string out;
    // Shown is false for a missing node as well as a hidden one, so a star that is not in the
    // layout also reads as '0'. The layout test below is what proves that all five exist.
    for (int i = 1; i <= 5; ++i) out += Shown(dlg, "Star/" + std::to_string(i) + "/Active") ? '1' : '0';
    return out;
}

// Each test starts on the plain scene. Show and Tap add what these tests share: a dialog that has
// come to rest, with logs that hold nothing from its opening.
class GiftRateTest : public dlgtest::DialogTest {
protected:
    void SetUp() override { Boot({}); }
    // Without a parent the dialog goes over the plain scene. Each code it reports is appended to
    // codes, which is not cleared here, so a test that shows several dialogs has to clear it
    // itself.
    PopDlgBase* Show(eUIType type, pf::Node* parent = nullptr) {
        PopDlgBase* dlg = UIManager::GetInstance()->ShowUI(parent ? parent : scene, type, true,
                                                           [this](int code) { codes.push_back(code); });
        driver->step(kSettleFrames, kFrame);
        // Cleared only after the dialog has settled, so the sounds and host calls a test counts
        // later come from its own taps.
        driver->clearAudioLog();
        driver->clearHostLog();
        return dlg;
    }
    // This member hides the shared function of the same name, so the call must be qualified. The
    // shared one asserts that the node exists, but a failed assertion there only leaves that
    // function and the test runs on.
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path); }
};

TEST_F(GiftRateTest, ShippedLayoutsHoldEveryChildTheDialogsLookUp) {
    struct Case {
        const char* file;
        std::vector<std::string> paths;
    };
    const Case cases[] = {
        {"res/csb/gift.csb", {"BtnBuy", "BtnClose", "bg/Text", "bg/TextMore"}},
        {"res/csb/rate.csb",
         {"bg/Text", "Mark", "Mark2", "BtnRate", "BtnRate/Text", "BtnLater", "BtnLater/Text", "BtnClose",
          "Star/1/Active", "Star/2/Active", "Star/3/Active", "Star/4/Active", "Star/5/Active"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        pf::LayoutReport report = pf::LayoutLoader::loadWithReport(c.file);
        // Fatal, because the root is dereferenced below.
        ASSERT_EQ(report.error, "");
        // The streamed text is evaluated only when the expectation fails, that is when there is at
        // least one warning, so front() is not reached on an empty list.
        EXPECT_TRUE(report.warnings.empty()) << report.warnings.front();
        for (const std::string& path : c.paths) EXPECT_NE(report.root->getChildByPath(path), nullptr) << path;
        // The stars are pressed, so they must be buttons.
        for (int i = 1; c.file == std::string("res/csb/rate.csb") && i <= 5; ++i)
            EXPECT_NE(dynamic_cast<pf::Widget*>(report.root->getChildByPath("Star/" + std::to_string(i))),
                      nullptr);
    }
}

// Runs one tap per case on a newly shown dialog and checks the codes, the single button sound and
// whether the dialog is still open once an exit would be over. An empty code list means the tap
// must report nothing.
TEST_F(GiftRateTest, ButtonsReportTheirCodesAfterTheButtonSound) {
    struct Case {
        eUIType type;
        const char* button;
        std::vector<int> codes;
        bool staysOpen;
    };
    const Case cases[] = {
        {UI_NOVICE_GIFT, "BtnClose", {79}, true},  // the opener hides it
        {UI_NOVICE_GIFT, "BtnBuy", {80}, true},    // open while the host works
        {UI_RATE, "BtnClose", {87}, false},
        {UI_RATE, "BtnRate", {}, false},
        {UI_RATE, "Star/3", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Show appends to the same list in each pass, so the codes of the case before must go
        // first.
        codes.clear();
        PopDlgBase* dlg = Show(c.type);
        ASSERT_NE(dlg, nullptr);
        Tap(dlg, c.button);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(driver->timesPlayed("audio/Btn.mp3"), 1);
        // 30 frames are about 0.47 s, enough for the exit to finish before the open state is read.
        driver->step(30, kFrame);  // the 0.3 s exit
        EXPECT_EQ(UIManager::GetInstance()->GetUI(c.type), c.staysOpen);
        // The table uses both dialog types more than once, so one that stayed open is put away
        // before the next case shows its own.
        UIManager::GetInstance()->HideUI(c.type, false);
        // A rating sent opens the host's page (the store's rating page or the mail); the player comes back.
        if (!driver->host().pageShown().empty()) {
            // Closed here so that the page is not still up when the next case taps its button.
            ASSERT_TRUE(driver->tap("HostOverlay/close"));
        }
    }
}

TEST_F(GiftRateTest, TextsFollowTheLanguage) {
    struct Case {
        const char* lang;
        const char* gift;
        const char* more;
        const char* rate;
        const char* hint;
    };
    const Case cases[] = {
        {"en", "Starter Pack", "A one-time offer", "Rate Us", "Tap a star to rate"},
        {"es", "Pack de inicio", "Solo se puede comprar una vez", "Valóranos",
         "Toca una estrella para valorar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::DriverOptions options;
        options.lang = c.lang;
        // Boot drops the game that SetUp started and starts another one in the case's language.
        Boot(options);
        PopDlgBase* gift = Show(UI_NOVICE_GIFT);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(TextOf(gift, "bg/Text"), c.gift);
        EXPECT_EQ(TextOf(gift, "bg/TextMore"), c.more);
        // The gift dialog is not hidden first, so the rate dialog opens while it is still up.
        PopDlgBase* rate = Show(UI_RATE);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(TextOf(rate, "bg/Text"), c.rate);
        EXPECT_EQ(TextOf(rate, "BtnRate/Text"), c.rate);
        EXPECT_EQ(TextOf(rate, "Mark2"), c.hint);
        // A missing node would pass this line, since TextOf then returns its marker, which is not
        // empty. The assertion on mark below catches that case.
        EXPECT_NE(TextOf(rate, "Mark"), "") << "the message line";
        // A message at its table's size on two lines, not shrunk onto one.
        auto* mark = dynamic_cast<pf::Text*>(rate->GetContentRoot()->getChildByName("Mark"));
        ASSERT_NE(mark, nullptr);
        // The table gives the size as text, hence stof. The tolerance of one unit allows for a
        // small adjustment but not for shrinking the message to fit one line.
        EXPECT_NEAR(mark->getFontSize(), std::stof(LanguageManager::GetFontSizeByKey("rate_mark")), 1.f);
    }
}

TEST_F(GiftRateTest, RateOpensWithDarkStarsAndOnlyTheRateButton) {
    PopDlgBase* dlg = Show(UI_RATE);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Lit(dlg), "00000");
    // Shown would also be false if the node were gone; the layout test covers that it is in the
    // file.
    EXPECT_FALSE(Shown(dlg, "BtnLater"));
    EXPECT_TRUE(Shown(dlg, "BtnRate"));
    EXPECT_TRUE(Shown(dlg, "Mark2"));
    // Where the two buttons stood, the rate button now stands alone in the middle.
    pf::LayoutReport layout = pf::LayoutLoader::loadWithReport("res/csb/rate.csb");
    // The positions come from a newly loaded layout, because the dialog has already moved its own
    // rate button. With the two at x = 100 and x = 300, for example, the button would have to
    // stand at 200.
    const float later = layout.root->getChildByName("BtnLater")->getPosition().x;
    const float rate = layout.root->getChildByName("BtnRate")->getPosition().x;
    EXPECT_FLOAT_EQ(dlg->GetContentRoot()->getChildByName("BtnRate")->getPosition().x, (later + rate) / 2.f);
}

// The last tap decides, not the highest star: 4 then 2 goes from 11110 back to 11000, and 1 then 4
// goes up to 11110. Four or five stars lead to "on_Rate"; three or fewer, and no star at all, lead
// to "onSendMail".
TEST_F(GiftRateTest, StarsLightUpToTheTappedOneAndRateSendsToMailOrStore) {
    struct Case {
        std::vector<int> taps;
        const char* lit;
        const char* host;  // what "BtnRate" asks the host for
    };
    const Case cases[] = {
        {{4, 2}, "11000", "onSendMail"}, {{5}, "11111", "on_Rate"},   {{3}, "11100", "onSendMail"},
        {{1, 4}, "11110", "on_Rate"},    {{}, "00000", "onSendMail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        // Rating sets the stored state, so each case needs a new game for the check that it starts
        // unset.
        Boot({});
        DataManager* dm = DataManager::GetInstance();
        ASSERT_FALSE(dm->GetRateState());
        PopDlgBase* dlg = Show(UI_RATE);
        ASSERT_NE(dlg, nullptr);
        for (int star : c.taps) Tap(dlg, "Star/" + std::to_string(star));
        EXPECT_EQ(Lit(dlg), c.lit);
        EXPECT_EQ(Shown(dlg, "Mark2"), c.taps.empty()) << "the hint goes once a star is chosen";
        // Show cleared the host log, so this sum covers just the star taps.
        EXPECT_EQ(driver->hostCalls("on_Rate") + driver->hostCalls("onSendMail"), 0)
            << "a star alone asks nothing";
        Tap(dlg, "BtnRate");
        EXPECT_EQ(driver->hostCalls(c.host), 1);
        // Together with the line above this rules out the other call: the expected one came once
        // and both together came once.
        EXPECT_EQ(driver->hostCalls("on_Rate") + driver->hostCalls("onSendMail"), 1);
        EXPECT_TRUE(dm->GetRateState());
        // codes is not cleared between the cases, so this holds for the taps of the earlier cases
        // too.
        EXPECT_TRUE(codes.empty()) << "rating reports no code";
        driver->step(30, kFrame);
        EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_RATE));
    }
}

TEST_F(GiftRateTest, RateStateOutlivesARestartButClosingLeavesItUnset) {
    std::string dir = (std::filesystem::temp_directory_path() / "bf_rate_XXXXXX").string();
    // mkdtemp creates the directory and writes its real name over the X's in place, so it needs
    // the string's own writable buffer. From here on dir holds the final path.
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    test::DriverOptions keep;
    keep.saveDir = dir;
    Boot(keep);
    DataManager* dm = DataManager::GetInstance();
    PopDlgBase* dlg = Show(UI_RATE);
    ASSERT_NE(dlg, nullptr);
    Tap(dlg, "Star/5");
    // A star is lit at this point, so the test shows that choosing one stores nothing by itself;
    // only "BtnRate" does.
    Tap(dlg, "BtnClose");
    EXPECT_EQ(codes, std::vector<int>{87});
    EXPECT_FALSE(dm->GetRateState()) << "closing is not rating";
    EXPECT_EQ(driver->hostCalls("on_Rate") + driver->hostCalls("onSendMail"), 0);
    driver->step(30, kFrame);

    dlg = Show(UI_RATE);
    ASSERT_NE(dlg, nullptr);
    // No star is tapped in this second dialog: "BtnRate" sets the state without one too.
    Tap(dlg, "BtnRate");
    ASSERT_TRUE(dm->GetRateState());

    // A fresh start in the same save dir still knows.
    ASSERT_TRUE(StartGame(keep));
    EXPECT_TRUE(DataManager::GetInstance()->GetRateState());
    // The game goes before its save directory does, so it is not left running over a deleted
    // folder. TearDown resets the pointer again, which does nothing on an empty one.
    driver.reset();
    std::filesystem::remove_all(dir);
}

// The gift on the home screen: "BtnBuy" asks the host; only its confirmation
// credits the bundle, once.
class GiftPurchaseTest : public GiftRateTest {
protected:
    // Does not call the base SetUp: the home scene has to stay, since it opens the dialog and
    // handles its codes. The inherited scene pointer therefore stays null and codes stays empty,
    // so these tests use dlg and home in their place.
    void SetUp() override {
        ASSERT_TRUE(StartGame({}));
        driver->step(2);
        home = dynamic_cast<HelloWorld*>(driver->scene());
        ASSERT_NE(home, nullptr);
        auto* button = dynamic_cast<pf::Widget*>(home->GetRootNode()->getChildByName("BtnGift"));
        ASSERT_NE(button, nullptr);
        // Calls the home scene's handler directly with the button as sender, without a touch.
        home->BtnClick(button);
        driver->step(kSettleFrames, kFrame);
        dlg = dynamic_cast<NoviceGiftDlg*>(UIManager::GetInstance()->GetUINode(UI_NOVICE_GIFT));
        ASSERT_NE(dlg, nullptr);
        DataManager* dm = DataManager::GetInstance();
        // The stock is read before any purchase and in the order of kItems, which Gained relies on
        // when it subtracts by index.
        for (eItemType item : kItems) before.push_back(dm->GetPropCt(item));
        driver->clearHostLog();
    }
    // The change of each bundle item since the dialog opened.
    std::vector<int> Gained() const {
        std::vector<int> out;
        for (size_t i = 0; i < kItems.size(); ++i)
            out.push_back(DataManager::GetInstance()->GetPropCt(kItems[i]) - before[i]);
        return out;
    }
    // Counts the purchase requests since SetUp cleared the log. Each comparison adds 0 or 1, and
    // the arguments must match the text "[7]" exactly.
    int Purchases() const {
        int n = 0;
        for (const HostCall& call : driver->hostLog()) n += call.method == "BuyCoins" && call.args == "[7]";
        return n;
    }

    // This order is shared: kBundle and kNothing list their amounts by the same index, so a change
    // here needs the same change in both. With 3 gold before and 403 after, the last entry of
    // Gained is 400.
    const std::vector<eItemType> kItems = {ITEM_PROP_ADD3,          ITEM_PROP_SPLIT,
                                           ITEM_PROP_CONTROL_ADD,   ITEM_PROP_FIRE_BALL,
                                           ITEM_PROP_INFINITE_LIFE, ITEM_GOLD};
    const std::vector<int> kNothing = std::vector<int>(6, 0);
    const std::vector<int> kBundle = {5, 5, 5, 5, 5, 400};
    HelloWorld* home = nullptr;
    NoviceGiftDlg* dlg = nullptr;
    std::vector<int> before;
};

// Goes through three stages on one dialog: no answer for 3 s, then a cancel, then a confirmation
// that comes after the cancel. None of them may change the stock.
TEST_F(GiftPurchaseTest, WithoutAnAnswerOrOnCancelNothingIsCreditedAndTheDialogStays) {
    Tap(dlg, "BtnBuy");
    EXPECT_EQ(Purchases(), 1);
    driver->run(3.f, kFrame);
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_NOVICE_GIFT)) << "open while the host works";
    EXPECT_EQ(Gained(), kNothing);

    // True means that a purchase was still waiting for its answer, so the 3 s of silence did not
    // end it.
    ASSERT_TRUE(driver->answerPurchase(EVENT_NOVICE_GIFT, false));
    driver->run(3.f, kFrame);
    EXPECT_EQ(Gained(), kNothing);
    EXPECT_FALSE(DataManager::GetInstance()->GetBuyNoviceGift());
    EXPECT_TRUE(UIManager::GetInstance()->GetUI(UI_NOVICE_GIFT)) << "a cancel leaves the offer open";
    EXPECT_FALSE(driver->answerPurchase(EVENT_NOVICE_GIFT, true)) << "the cancelled purchase is over";
    // Gives a wrongly accepted late confirmation time to show up in the stock before the last
    // check.
    driver->run(1.f, kFrame);
    EXPECT_EQ(Gained(), kNothing);
}

TEST_F(GiftPurchaseTest, AConfirmedPurchaseCreditsTheBundleOnceAndClosesTheDialog) {
    Tap(dlg, "BtnBuy");
    ASSERT_TRUE(driver->answerPurchase(EVENT_NOVICE_GIFT, true));
    driver->run(4.f, kFrame);  // the gold flies in
    EXPECT_EQ(Gained(), kBundle);
    EXPECT_TRUE(DataManager::GetInstance()->GetBuyNoviceGift());
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_NOVICE_GIFT));
    EXPECT_FALSE(home->GetRootNode()->getChildByName("BtnGift")->isVisible());
    EXPECT_FALSE(driver->answerPurchase(EVENT_NOVICE_GIFT, true)) << "the stand-in's purchase is over";
    // Every success the host reports is money paid: a second one is a second bundle.
    native_entry::BuyCoinSuccessd(EVENT_NOVICE_GIFT);
    driver->run(4.f, kFrame);
    // Gained still counts from the stock before the first purchase, so two bundles read as 10 of
    // each prop and 800 gold.
    std::vector<int> twice = kBundle;
    for (int& n : twice) n *= 2;
    EXPECT_EQ(Gained(), twice);
}

// Here the dialog does close, unlike in the button test over the plain scene: the home scene is
// its opener and hides it.
TEST_F(GiftPurchaseTest, CloseHidesTheOfferWithoutAskingTheHost) {
    Tap(dlg, "BtnClose");
    driver->run(1.f, kFrame);
    EXPECT_FALSE(UIManager::GetInstance()->GetUI(UI_NOVICE_GIFT));
    EXPECT_EQ(Purchases(), 0);
    EXPECT_EQ(Gained(), kNothing);
}

}  // namespace

// Draws both dialogs over the home screen at a 9:16 and a 9:19.5 frame. With
// BF_SCREENS_DIR set (to docs/screens) the pictures are kept for the docs.
TEST(GiftRateLook, BothDialogsDrawOverHomeAtBothShapes) {
    // ScreensDir reads the same variable. Here it only decides whether each picture is deleted
    // after its checks.
    const char* keep = std::getenv("BF_SCREENS_DIR");
    const std::filesystem::path dir = dlgtest::ScreensDir();
    // At a width of 450, 800 / 450 is 1.78, which is 16:9 upright, and 975 / 450 is 2.17, which is
    // 19.5:9.
    for (int height : {800, 975}) {
        for (eUIType type : {UI_NOVICE_GIFT, UI_RATE}) {
            // UIManager is one shared object that outlives each driver, and this test has no
            // fixture to reset it, so a dialog left by an earlier test is cleared here.
            UIManager::GetInstance()->ResetUI();
            test::DriverOptions options;
            options.height = height;
            test::Driver driver(options);
            ASSERT_TRUE(driver.started());
            driver.step(2);
            ASSERT_NE(UIManager::GetInstance()->ShowUI(driver.scene(), type, true, [](int) {}), nullptr);
            driver.run(2.f);
            const std::string name =
                std::string(type == UI_RATE ? "rate" : "gift") + "-450x" + std::to_string(height) + ".png";
            const std::filesystem::path path = dir / name;
            EXPECT_TRUE(driver.screenshot(path.string())) << path;
            // A low bar that catches an empty or cut-off file; what the picture shows is not
            // compared.
            EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
            if (!keep) std::filesystem::remove(path);
            // Done while the driver is still alive, as it is destroyed at the end of this pass.
            UIManager::GetInstance()->ResetUI();
        }
    }
}
