// Pending callbacks of the event manager against the desktop stand-in host:
// answers a frame later, one pending callback per kind, late answers, the
// purchase analytics, and debug mode.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/GamePlayTest.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/KeshAdSDK.h"
#include "host/NativeEntry.h"
#include "platform/core/Director.h"
#include "platform/core/Node.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/support/Driver.h"

namespace {

// One record per callback run, so the size of a list of these is the number of runs and its order
// is the order of the answers.
struct Answer {
    eEventType event;
    bool ok;
};

class EventManagerTest : public testing::Test {
protected:
    // Clearing the log after the start keeps calls made during start-up out of the counts. The
    // ASSERT here leaves only Boot, not the calling test.
    void Boot(test::DriverOptions options = {}) {
        driver = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver->started());
        driver->clearHostLog();
    }
    /// A callback that records its answers in list.
    static EventManager::EventCallback Into(std::vector<Answer>& list) {
        // The lambda holds the list by reference, so the list must outlive any run of the
        // callback.
        return [&list](eEventType event, bool ok) { list.push_back({event, ok}); };
    }
    // The arguments of the analytics calls since the last clearHostLog, in call order. Each is the
    // text of an array, such as ["by1st0"], so a bare token has to be wrapped in brackets and
    // quotes before comparing.
    std::vector<std::string> Tokens() const {
        std::vector<std::string> out;
        for (const HostCall& call : driver->hostLog())
            if (call.method == "SetAdjustEvent") out.push_back(call.args);
        return out;
    }
    // Also runs when an ASSERT ended the test early, so the driver never reaches the next test.
    void TearDown() override { driver.reset(); }

    EventManager& em = EventManager::_obj();
    std::unique_ptr<test::Driver> driver;
};

TEST_F(EventManagerTest, VideoReadyOrNot) {
    // What the host reports, then the number of play calls and of video request tokens this must
    // lead to.
    struct Case {
        bool ready;
        int plays;
        int requestTokens;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.ready ? "ready" : "not ready");
        Boot({});
        driver->setHostVideo(c.ready);
        EXPECT_EQ(em.IsVideoReady(), c.ready);
        std::vector<Answer> got;
        em.EventTrigger(EVENT_VIDEO, Into(got));
        EXPECT_EQ(driver->hostCalls("play_Video"), c.plays);
        EXPECT_EQ(driver->host().isVideoPlaying(), c.ready);
        int requests = 0;
        // Each exact match adds one; other tokens in the log don't disturb the count.
        for (const std::string& t : Tokens())
            requests += t == std::string("[\"") + host_config::VideoRequestToken() + "\"]";
        EXPECT_EQ(requests, c.requestTokens);
        // Without a video nothing plays, so nothing answers; the callback still waits.
        driver->step(3);
        EXPECT_TRUE(got.empty());
        EXPECT_TRUE(em.IsPending(EVENT_VIDEO));
    }
}

// A successful answer uses up the video's callback: it runs once, in the frame after the answer,
// and is no longer pending afterwards.
TEST_F(EventManagerTest, WatchedVideoAnswersOneFrameLaterOnce) {
    Boot({});
    driver->setHostVideo(true);
    std::vector<Answer> got;
    em.EventTrigger(EVENT_VIDEO, Into(got));
    ASSERT_TRUE(driver->answerVideo(true));
    EXPECT_TRUE(got.empty()) << "the host answers between frames, not inside the call";
    driver->step(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].event, EVENT_VIDEO);
    EXPECT_TRUE(got[0].ok);
    EXPECT_FALSE(em.IsPending(EVENT_VIDEO));
    // A second answer finds nothing pending.
    native_entry::VideoOK();
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(driver->answerVideo(true)) << "no video plays any more";
}

// An aborted video is not reported as ok = false; the callback just stays. The next trigger of the
// same kind overwrites it, so the later answer reaches second and first stays empty.
TEST_F(EventManagerTest, AbortedVideoKeepsTheCallbackUntilReplaced) {
    Boot({});
    driver->setHostVideo(true);
    std::vector<Answer> first, second;
    em.EventTrigger(EVENT_VIDEO, Into(first));
    ASSERT_TRUE(driver->answerVideo(false));
    driver->step(3);
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(em.IsPending(EVENT_VIDEO));
    em.EventTrigger(EVENT_VIDEO, Into(second));
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(1);
    EXPECT_TRUE(first.empty()) << "the replaced callback never runs";
    EXPECT_EQ(second.size(), 1u);
}

// Pending callbacks are kept per event kind, so a video triggered during an open purchase must not
// push the purchase out, and each answer must find its own callback.
TEST_F(EventManagerTest, PurchasePendingWhileAVideoIsTriggeredKeepsBoth) {
    Boot({});
    driver->setHostVideo(true);
    std::vector<Answer> gold, video;
    em.EventTrigger(EVENT_GOLD_1, Into(gold));
    ASSERT_TRUE(driver->host().isPurchasePending(EVENT_GOLD_1));
    em.EventTrigger(EVENT_VIDEO, Into(video));
    EXPECT_TRUE(em.IsPending(EVENT_GOLD_1));
    EXPECT_TRUE(em.IsPending(EVENT_VIDEO));

    // A late video answer runs only the video's callback.
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(1);
    EXPECT_TRUE(gold.empty());
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].event, EVENT_VIDEO);

    ASSERT_TRUE(driver->answerPurchase(EVENT_GOLD_1, true));
    driver->step(1);
    ASSERT_EQ(gold.size(), 1u);
    EXPECT_EQ(gold[0].event, EVENT_GOLD_1);
    EXPECT_TRUE(gold[0].ok);
    // Still one: the purchase answer didn't run the video's callback again.
    EXPECT_EQ(video.size(), 1u);
}

// A null callback still sends the request to the host but leaves nothing pending for its kind, and
// the callback of another kind is untouched.
TEST_F(EventManagerTest, EmptyTriggerReleasesOnlyItsOwnKind) {
    Boot({});
    std::vector<Answer> gold;
    em.EventTrigger(EVENT_GOLD_2, Into(gold));
    em.EventTrigger(EVENT_FACEBOOK, nullptr);
    // Both triggers go out through the same host call, the sale and the host page alike.
    EXPECT_EQ(driver->hostCalls("BuyCoins"), 2);
    EXPECT_FALSE(em.IsPending(EVENT_FACEBOOK));
    EXPECT_FALSE(driver->host().isPurchasePending(EVENT_FACEBOOK)) << "a host page, not a sale";
    ASSERT_TRUE(driver->answerPurchase(EVENT_GOLD_2, true));
    driver->step(1);
    EXPECT_EQ(gold.size(), 1u) << "the money paid is still credited";
    // The host action answers with nothing pending: no analytics, no count.
    driver->clearHostLog();
    native_entry::BuyCoinSuccessd(EVENT_FACEBOOK);
    EXPECT_TRUE(driver->hostLog().empty());
}

// Cancelling closes the sale at the host, which is why a second answer is refused, but the game
// hears nothing: no ok = false arrives and the callback stays pending.
TEST_F(EventManagerTest, CancelledPurchaseAnswersNothing) {
    Boot({});
    std::vector<Answer> got;
    em.EventTrigger(EVENT_NOVICE_GIFT, Into(got));
    ASSERT_TRUE(driver->answerPurchase(EVENT_NOVICE_GIFT, false));
    EXPECT_FALSE(driver->answerPurchase(EVENT_NOVICE_GIFT, true)) << "answered already";
    driver->step(3);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(em.IsPending(EVENT_NOVICE_GIFT));
}

TEST_F(EventManagerTest, BuyCoinSuccessdOfNoProductDoesNothing) {
    Boot({});
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    // Starting from 2 makes both a wrong increment and a reset visible.
    store.setIntegerForKey("vantrelbuycoincount", 2);
    // Captured only to keep the output quiet; the text is dropped unchecked.
    testing::internal::CaptureStderr();
    for (int number : {0, 1, 4, 8, 15, 99, -1, INT_MIN, INT_MAX}) native_entry::BuyCoinSuccessd(number);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(driver->hostLog().empty());
    EXPECT_EQ(store.getIntegerForKey("vantrelbuycoincount", 0), 2);
}

// The stored count before the purchase picks the token, then goes up by one: at n = 0 by1st0 is
// sent and 1 stored. From the fifth purchase on the last token repeats, so n = 4, 5 and 6 all send
// by5th0.
TEST_F(EventManagerTest, EachPurchaseSendsItsOrdinalToken) {
    Boot({});
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    const char* const expected[] = {"by1st0", "by2nd0", "by3rd0", "by4th0", "by5th0", "by5th0", "by5th0"};
    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(n);
        driver->clearHostLog();
        int credited = 0;
        em.EventTrigger(EVENT_GOLD_3, [&credited](eEventType, bool ok) { credited += ok; });
        // Called on the main thread, so the callback has run by the time this returns and no step
        // is needed before the checks.
        native_entry::BuyCoinSuccessd(EVENT_GOLD_3);
        EXPECT_EQ(credited, 1);
        EXPECT_EQ(store.getIntegerForKey("vantrelbuycoincount", 0), n + 1);
        // The whole list is compared, so the order counts and no further token may appear, not
        // even from the trigger itself.
        const std::vector<std::string> want = {std::string("[\"") + host_config::PurchaseDoneToken() + "\"]",
                                               std::string("[\"") + expected[n] + "\"]",
                                               std::string("[\"") + host_config::StorePackToken(2) + "\"]"};
        EXPECT_EQ(Tokens(), want);
        driver->answerPurchase(EVENT_GOLD_3, false);  // closes the stand-in's confirm screen
    }
}

TEST_F(EventManagerTest, AnswersFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    Boot({});
    driver->setHostVideo(true);
    const std::thread::id main = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    auto record = [&ranOn](eEventType, bool) { ranOn.push_back(std::this_thread::get_id()); };
    em.EventTrigger(EVENT_GOLD_2, record);
    em.EventTrigger(EVENT_VIDEO, record);
    std::thread host([]() {
        native_entry::BuyCoinSuccessd(EVENT_GOLD_2);
        native_entry::VideoOK();
    });
    // Joining first means both answers have been handed in before the checks, and that ranOn is
    // never read while the other thread could still write to it.
    host.join();
    EXPECT_TRUE(ranOn.empty()) << "nothing ran on the host's thread";
    EXPECT_TRUE(em.IsPending(EVENT_GOLD_2));
    driver->step(1);
    ASSERT_EQ(ranOn.size(), 2u);
    for (std::thread::id id : ranOn) EXPECT_EQ(id, main);
    // Unlike the video's callback, which is released by its answer, a purchase's callback stays
    // after a success.
    EXPECT_TRUE(em.IsPending(EVENT_GOLD_2))
        << "a purchase's screen waits for any further success of its pack";
    EXPECT_FALSE(em.IsPending(EVENT_VIDEO));
}

// A negative count is taken as zero: the first ordinal token goes out and 1 is stored, not -4.
TEST_F(EventManagerTest, GarbageCountIsReadAsAFirstPurchase) {
    Boot({});
    pf::KeyValueStore& store = pf::KeyValueStore::getInstance();
    store.setIntegerForKey("vantrelbuycoincount", -5);
    em.EventTrigger(EVENT_GOLD_1, [](eEventType, bool) {});
    native_entry::BuyCoinSuccessd(EVENT_GOLD_1);
    EXPECT_EQ(store.getIntegerForKey("vantrelbuycoincount", 0), 1);
    // Guards the index below; the purchase-done token comes first and the ordinal one second.
    ASSERT_GE(Tokens().size(), 2u);
    EXPECT_EQ(Tokens()[1], std::string("[\"") + host_config::PurchaseOrdinalToken(0) + "\"]");
}

// A dialog that asked for a video is gone when the answer comes: the reward is
// still credited, the refresh of the vanished screen is skipped.
TEST_F(EventManagerTest, LateAnswerAfterTheCallerDiedCreditsOnlyWhatIsSafe) {
    Boot({});
    driver->setHostVideo(true);
    int gold = 0;
    int refreshed = 0;
    auto dialog = pf::Node::create();
    std::weak_ptr<pf::Node> weak = dialog;
    // The reward is added before the dialog is looked up, so it doesn't depend on the dialog.
    // Capturing a weak pointer keeps the pending callback from holding the dialog alive.
    em.EventTrigger(EVENT_VIDEO, [weak, &gold, &refreshed](eEventType, bool ok) {
        if (!ok) return;
        gold += 20;
        if (auto d = weak.lock()) {
            d->setName("refreshed");
            ++refreshed;
        }
    });
    // Drops the last owner before the answer, so lock() returns null and only the refresh is
    // skipped.
    dialog.reset();
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(1);
    EXPECT_EQ(gold, 20);
    EXPECT_EQ(refreshed, 0);
}

// The game scene asks for a relive video, then leaves before the answer.
TEST_F(EventManagerTest, LateAnswerAfterTheGameSceneWentCrashesNothing) {
    test::DriverOptions options;
    options.level = 1;
    options.hostVideo = true;
    Boot(options);
    ASSERT_NE(driver->game(), nullptr);
    driver->game()->ReliveCallBack(91);
    ASSERT_TRUE(driver->host().isVideoPlaying());
    pf::Director::getInstance().replaceScene(pf::Scene::create());
    driver->step(2);
    EXPECT_EQ(driver->game(), nullptr);
    ASSERT_TRUE(driver->answerVideo(true));
    driver->step(2);
    // The callback was used up by the answer although its scene had gone.
    EXPECT_FALSE(em.IsPending(EVENT_VIDEO));
}

// With the debug host, queries return fixed fallbacks, and triggers and direct SDK calls alike
// must leave the host log empty.
TEST_F(EventManagerTest, DebugModeReturnsFallbacksAndSendsNothing) {
    test::DriverOptions options;
    options.host = "debug";
    Boot(options);
    EXPECT_TRUE(isDebug);
    EXPECT_TRUE(em.IsVideoReady());
    EXPECT_EQ(KeshAdSDK::getPackName(), host_config::DebugPackName());
    std::vector<Answer> got;
    em.EventTrigger(EVENT_VIDEO, Into(got));
    em.EventTrigger(EVENT_GOLD_1, Into(got));
    KeshAdSDK::setAdjustEvent("abcdef");
    KeshAdSDK::setUmeng(1, 1);
    KeshAdSDK::setLevel();
    KeshAdSDK::runGameStart(1);
    KeshAdSDK::on_Rank();
    KeshAdSDK::on_Rate();
    KeshAdSDK::sendMail();
    KeshAdSDK::on_Exit();
    native_entry::MySignInSuccessd();
    // Gives a delayed answer or host call a full second to show up before the checks.
    driver->run(1.f);
    EXPECT_TRUE(driver->hostLog().empty());
    EXPECT_TRUE(got.empty()) << "no video plays, no purchase answers";
    EXPECT_FALSE(driver->host().isVideoPlaying());
    driver.reset();
    // The next game without the switch talks to the host again.
    Boot({});
    // isDebug outlives a driver, so a new start has to set it back.
    EXPECT_FALSE(isDebug);
}

}  // namespace
