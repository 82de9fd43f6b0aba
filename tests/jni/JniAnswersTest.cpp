// The host's answers through the library's exported entry points, the way a
// player meets them: the store's video and gold packs are tapped, the Java
// stand-in answers (on the game's thread or from a thread of its own) and the
// gold the player keeps is checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ItemType.h"
#include "host/EventManager.h"
#include "host/JniHostChannel.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/ScrollView.h"
#include "tests/jni/Jvm.h"
#include "tests/support/Driver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/PopDlgBase.h"
#include "ui/UIManager.h"

namespace {

// The host calls but the package-name lookups, which every read of a prop count makes.
std::vector<std::string> HostCalls() {
    std::vector<std::string> out;
    for (const std::string& call : jvmtest::HostCalls())
        if (call != "GetActivity()" && call != "GetPackageName()") out.push_back(call);
    return out;
}

int Gold() {
    return DataManager::GetInstance()->GetPropCt(ITEM_GOLD);
}

class JniAnswersTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        ASSERT_NE(jvmtest::Env(), nullptr);
        jvmtest::ClearHost();
        test::DriverOptions options;
        options.channel = []() { return std::make_unique<JniHostChannel>(); };
        ASSERT_TRUE(StartGame(options));
        driver->step(2);
        // The player opens the store from the home screen.
        ASSERT_TRUE(driver->tap("Buttom/BtnShop"));
        driver->step(60);
        store = dynamic_cast<PopDlgBase*>(UIManager::GetInstance()->GetUINode(UI_STORE));
        ASSERT_NE(store, nullptr);
        jvmtest::ClearHost();
    }
    void TearDown() override {
        DialogTest::TearDown();
        jvmtest::ClearHost();
    }
    void Tap(const std::string& path) { dlgtest::Tap(*driver, store, path, 1.f / 60.f); }
    static void AnswerVideo(bool ownThread) {
        jvmtest::CallVoid("com/vantrel/KeshSDK", "answerVideo", "(Z)V", ownThread ? JNI_TRUE : JNI_FALSE);
    }
    static void AnswerPurchase(int number, bool ownThread) {
        jvmtest::CallVoid("com/vantrel/KeshMainActivity", "answerPurchase", "(IZ)V", number,
                          ownThread ? JNI_TRUE : JNI_FALSE);
    }

    PopDlgBase* store = nullptr;
};

TEST_F(JniAnswersTest, AWatchedVideoCreditsThroughVideoOK) {
    const int gold = Gold();
    Tap("PageGold/BtnGem/BtnBuy");
    const std::vector<std::string> calls = HostCalls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"hasVideo(\"\")", "SetAdjustEvent(\"vd0req\")", "play_Video(\"\")"}));
    driver->step(3);
    EXPECT_EQ(Gold(), gold) << "nothing before the host's answer";
    AnswerVideo(false);
    driver->step(3);
    EXPECT_EQ(Gold(), gold + 20);
    EXPECT_FALSE(EventManager::_obj().IsPending(EVENT_VIDEO));
}

TEST_F(JniAnswersTest, APurchaseAnswerCreditsItsOwnPendingCallbackOnly) {
    const int gold = Gold();
    Tap("PageGold/BtnGemFromMoney1/BtnBuy");
    Tap("PageGold/BtnGemFromMoney2/BtnBuy");
    EXPECT_EQ(jvmtest::HostCalls("BuyCoins"), (std::vector<std::string>{"BuyCoins(9)", "BuyCoins(10)"}));
    jvmtest::ClearHost();
    AnswerPurchase(EVENT_GOLD_2, false);
    driver->step(3);
    EXPECT_EQ(Gold(), gold + 500) << "pack 2's gold, not pack 1's";
    EXPECT_TRUE(EventManager::_obj().IsPending(EVENT_GOLD_1)) << "pack 1 still waits for its answer";
    // The completed purchase and its ordinal from the event manager, then pack 2's own token.
    const std::vector<std::string> tokens = jvmtest::HostCalls("SetAdjustEvent");
    ASSERT_GE(tokens.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(tokens.begin(), tokens.begin() + 3),
              (std::vector<std::string>{"SetAdjustEvent(\"by0don\")", "SetAdjustEvent(\"by1st0\")",
                                        "SetAdjustEvent(\"st2pak\")"}));
    AnswerPurchase(EVENT_GOLD_1, false);
    driver->step(3);
    EXPECT_EQ(Gold(), gold + 700) << "then pack 1's";
}

TEST_F(JniAnswersTest, AnAnswerWithNothingToAnswerForDoesNothing) {
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    const int gold = Gold();
    const int purchases = store.getIntegerForKey("vantrelbuycoincount", 0);
    AnswerVideo(false);                     // no video was asked for
    AnswerPurchase(EVENT_FACEBOOK, false);  // a host page, nothing sold
    AnswerPurchase(0, true);                // no product: it must not pass for a video
    AnswerPurchase(99, false);              // a number the game does not sell
    driver->step(3);
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(store.getIntegerForKey("vantrelbuycoincount", 0), purchases);
    EXPECT_TRUE(HostCalls().empty()) << "no purchase analytics either";
    EXPECT_NE(UIManager::GetInstance()->GetUINode(UI_STORE), nullptr) << "the store is still open";

    // A pack the host reports is paid for: it is credited though nothing waited for it.
    AnswerPurchase(EVENT_GOLD_4, false);
    driver->step(3);
    EXPECT_EQ(Gold(), gold + 2850);
}

TEST_F(JniAnswersTest, AnAnswerFromAnotherJavaThreadRunsOnTheMainThreadAtTheNextFrame) {
    const int gold = Gold();
    Tap("PageGold/BtnGemFromMoney2/BtnBuy");
    AnswerPurchase(EVENT_GOLD_2, true);  // the stand-in's own thread has ended when this returns
    EXPECT_EQ(Gold(), gold) << "the answer waits for the game's thread";
    driver->step(1);
    EXPECT_EQ(Gold(), gold + 500);

    Tap("PageGold/BtnGem/BtnBuy");
    AnswerVideo(true);
    EXPECT_EQ(Gold(), gold + 500);
    driver->step(1);
    EXPECT_EQ(Gold(), gold + 520);
}

}  // namespace
