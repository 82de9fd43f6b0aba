// Host answers as a player meets them in the store: a purchase is credited by
// its number whenever its success arrives (twice for two, after a restart
// too), and no purchase answer ever pays for a video that was not watched.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/DataManager.h"
#include "host/EventManager.h"
#include "host/NativeEntry.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/BitmapText.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

int Gold() {
    return DataManager::GetInstance()->GetPropCt(ITEM_GOLD);
}

class HostAnswersTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bf-answers-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saveDir = pattern;
    }
    void TearDown() override {
        DialogTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
    /// Starts the game on the home screen with the save folder every start of this test shares.
    void Start() {
        test::DriverOptions options;
        options.saveDir = saveDir;
        options.hostVideo = true;
        ASSERT_TRUE(StartGame(options));
    }
    /// The player taps the shop button on the home screen and waits for the store.
    PopDlgBase* OpenStore() {
        EXPECT_TRUE(driver->tap("Buttom/BtnShop"));
        driver->run(1.f);
        return dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(UI_STORE));
    }
    void Tap(const PopDlgBase* dlg, const std::string& path) { dlgtest::Tap(*driver, dlg, path, 1.f / 60.f); }
    static std::string Shown(const pf::Node* root, const std::string& path) {
        auto* text = root ? dynamic_cast<pf::BitmapText*>(root->getChildByPath(path)) : nullptr;
        return text ? text->getString() : "<missing " + path + ">";
    }

    std::string saveDir;
};

TEST_F(HostAnswersTest, PurchaseAnswerZeroNeverPaysForAnAbortedVideo) {
    Start();
    PopDlgBase* store = OpenStore();
    ASSERT_NE(store, nullptr);
    const int before = Gold();
    Tap(store, "PageGold/BtnGem/BtnBuy");
    ASSERT_TRUE(driver->answerVideo(false));  // the player closes the video early
    driver->step(2);
    testing::internal::CaptureStderr();
    native_entry::BuyCoinSuccessd(EVENT_VIDEO);
    const std::string said = testing::internal::GetCapturedStderr();
    driver->run(5.f);
    EXPECT_EQ(Gold(), before) << "number 0 is no product, and no video was watched";
    EXPECT_NE(said.find("purchase 0"), std::string::npos) << said;

    // The video the player does watch still pays.
    Tap(store, "PageGold/BtnGem/BtnBuy");
    ASSERT_TRUE(driver->answerVideo(true));
    driver->run(5.f);
    EXPECT_EQ(Gold(), before + 20);
}

TEST_F(HostAnswersTest, EverySuccessOfAPackIsCreditedAndShown) {
    Start();
    PopDlgBase* store = OpenStore();
    ASSERT_NE(store, nullptr);
    const int before = Gold();
    Tap(store, "PageGold/BtnGemFromMoney1/BtnBuy");
    ASSERT_TRUE(driver->answerPurchase(EVENT_GOLD_1, true));
    driver->run(5.f);
    EXPECT_EQ(Gold(), before + 200);
    // The host reports a second purchase of the same pack (bought again while
    // the first was still being settled): that money is credited as well.
    native_entry::BuyCoinSuccessd(EVENT_GOLD_1);
    driver->run(5.f);
    EXPECT_EQ(Gold(), before + 400);
    EXPECT_EQ(Shown(store->GetContentRoot(), "bg/BtnGold/Text"), std::to_string(before + 400));
    EXPECT_EQ(pf::KeyValueStore::getInstance().getIntegerForKey("vantrelbuycoincount", 0), 2);
}

TEST_F(HostAnswersTest, ASuccessAfterARestartIsCredited) {
    Start();
    PopDlgBase* store = OpenStore();
    ASSERT_NE(store, nullptr);
    const int before = Gold();
    Tap(store, "PageGold/BtnGemFromMoney2/BtnBuy");
    ASSERT_TRUE(driver->host().isPurchasePending(EVENT_GOLD_2));
    // The app is killed while the host settles the payment; it answers the next run.
    Start();
    native_entry::BuyCoinSuccessd(EVENT_GOLD_2);
    driver->step(2);
    EXPECT_EQ(Gold(), before + 500);
    EXPECT_EQ(Shown(driver->find("Top"), "BtnGold/Text"), std::to_string(before + 500))
        << "the home screen's counter shows the credited gold";
    // And the next start still has it.
    Start();
    EXPECT_EQ(Gold(), before + 500);
}

}  // namespace
