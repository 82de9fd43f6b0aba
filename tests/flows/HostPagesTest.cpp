// The desktop stand-in answers every host call where the player can see it, as
// the phone does: each settings button that hands the player over to the host
// shows that host's page until the player comes back, a sent rating ends on the
// rating page's thank-you (or the mail, for a low one), Back on the bare home
// screen asks before leaving, and the video and purchase screens speak the
// player's language on a face nothing of the game shows through. Every call
// lands in analytics.jsonl.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/storage/KeyValueStore.h"
#include "tests/flows/FlowFixture.h"

namespace flows {
namespace {

class HostPages : public FlowTest {
protected:
    std::string Shown(const std::string& path) const { return TextOf(d->find("HostOverlay/" + path)); }
    bool PageUp() const {
        const pf::Node* n = d->find("HostOverlay");
        return n && n->isVisible();
    }
    /// Whether analytics.jsonl holds a line of this host method.
    bool Recorded(const std::string& method) const {
        std::ifstream in(d->saveDir() + "/analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("{\"method\":\"" + method + "\"", 0) == 0) return true;
        return false;
    }
    void OpenSettings() {
        TapAndSettle("BtnSet");
        ASSERT_TRUE(Open(UI_SET));
    }
};

TEST_F(HostPages, EachSettingsButtonThatHandsOverShowsItsHostPageUntilThePlayerComesBack) {
    struct Case {
        const char* button;
        const char* method;  // the host call, as analytics.jsonl records it
        const char* title;
        std::string body;
    };
    // A player with seven levels won: the game tells the host so at start.
    std::string save = (std::filesystem::temp_directory_path() / "bf-host-pages-XXXXXX").string();
    ASSERT_NE(mkdtemp(save.data()), nullptr);
    {
        pf::KeyValueStore store;
        ASSERT_TRUE(store.open(save + "/" + pf::KeyValueStore::kFileName));
        store.setIntegerForKey("UnlockLevel_0_1", 8);
    }
    test::DriverOptions o;
    o.saveDir = save;
    Boot(o);
    const std::string cleared = std::to_string(DataManager::GetInstance()->GetUnlockLevelsTotal());
    EXPECT_EQ(cleared, "7");
    const Case cases[] = {
        {"BtnRank", "on_Rank", "Leaderboard", "Levels cleared: " + cleared},
        {"BtnShare", "BuyCoins", "Share", "Your friends get a link to the game."},
        {"BtnFacebook", "BuyCoins", "Facebook", "The game's page opens in your browser."},
        {"BtnContact", "onSendMail", "Contact Us", "Your email to the developers is ready."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OpenSettings();
        d->clearHostLog();
        ASSERT_TRUE(d->tapIn(UI_SET, c.button));
        d->step(2);
        ASSERT_TRUE(PageUp()) << "the host's page shows";
        EXPECT_EQ(Shown("Title"), c.title);
        EXPECT_EQ(Shown("Body"), c.body);
        EXPECT_EQ(Shown("close/Text"), "Close");
        EXPECT_EQ(d->hostCalls(c.method), 1);
        EXPECT_TRUE(Recorded(c.method));
        // Under the page the settings take no tap; its close button brings the player back.
        EXPECT_TRUE(d->tapIn(UI_SET, "BtnClose"));
        Settle();
        EXPECT_TRUE(Open(UI_SET)) << "the page covers the settings";
        TapAndSettle("HostOverlay/close");
        EXPECT_FALSE(PageUp());
        TapInAndSettle(UI_SET, "BtnClose");
        EXPECT_FALSE(Open(UI_SET)) << "back in the game, the settings take taps again";
    }
    d.reset();
    std::filesystem::remove_all(save);
}

TEST_F(HostPages, ASentRatingEndsOnTheRatingPagesThankYouOrOnTheMail) {
    struct Case {
        const char* star;
        const char* method;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        {"Star/5", "on_Rate", "Rate Us", "Thank you for your rating!"},
        {"Star/4", "on_Rate", "Rate Us", "Thank you for your rating!"},
        {"Star/2", "onSendMail", "Contact Us", "Your email to the developers is ready."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        Boot();
        OpenSettings();
        TapInAndSettle(UI_SET, "BtnRate");
        ASSERT_TRUE(Open(UI_RATE));
        TapInAndSettle(UI_RATE, c.star);
        TapInAndSettle(UI_RATE, "BtnRate");
        ASSERT_TRUE(PageUp());
        EXPECT_EQ(Shown("Title"), c.title);
        EXPECT_EQ(Shown("Body"), c.body);
        EXPECT_TRUE(Recorded(c.method));
        TapAndSettle("HostOverlay/close");
        EXPECT_FALSE(PageUp());
        EXPECT_FALSE(Open(UI_RATE));
        EXPECT_TRUE(Open(UI_SET)) << "the player is back where the rating started";
        EXPECT_TRUE(DataManager::GetInstance()->GetRateState());
    }
}

TEST_F(HostPages, BackOnTheBareHomeScreenAsksBeforeLeaving) {
    struct Case {
        const char* lang;
        const char* question;
        const char* yes;
        const char* no;
    };
    const Case cases[] = {
        {"en", "Do you want to quit the game?", "Yes", "No"},
        {"de", "Möchtest du das Spiel beenden?", "Ja", "Nein"},
        {"ja", "ゲームを終了しますか？", "はい", "いいえ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::DriverOptions o;
        o.lang = c.lang;
        Boot(o);
        int quits = 0;
        d->host().setExitHandler([&quits]() { ++quits; });
        ASSERT_NE(Home(), nullptr);

        // No: the player stays on the home screen, which takes taps again.
        d->pressBack();
        d->step(2);
        ASSERT_TRUE(PageUp());
        EXPECT_EQ(Shown("Question"), c.question);
        EXPECT_EQ(Shown("yes/Text"), c.yes);
        EXPECT_EQ(Shown("no/Text"), c.no);
        TapAndSettle("HostOverlay/no");
        EXPECT_FALSE(PageUp());
        EXPECT_EQ(quits, 0);
        // Back over the question is no as well.
        d->pressBack();
        d->step(2);
        ASSERT_TRUE(PageUp());
        d->pressBack();
        Settle();
        EXPECT_FALSE(PageUp());
        EXPECT_EQ(quits, 0);
        EXPECT_NE(Home(), nullptr);
        TapAndSettle("BtnSet");
        EXPECT_TRUE(Open(UI_SET)) << "the home screen takes taps after the question";
        TapInAndSettle(UI_SET, "BtnClose");

        // Yes: the game leaves.
        d->pressBack();
        d->step(2);
        TapAndSettle("HostOverlay/yes");
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(d->hostCalls("on_Exit"), 3);
        EXPECT_TRUE(Recorded("on_Exit"));
    }
}

TEST_F(HostPages, VideoAndPurchaseScreensSpeakThePlayersLanguage) {
    struct Case {
        const char* lang;
        const char* video;
        const char* countdown;  // at the start of the 5 s video
        const char* close;
        const char* purchase;
        const char* product;  // the first gold pack
        const char* buy;
        const char* cancel;
    };
    const Case cases[] = {
        {"en", "Rewarded Video", "Reward in 5\u00a0s", "Close", "Confirm Purchase", "200\u00a0gold coins",
         "Buy", "Cancel"},
        {"de", "Video mit Belohnung", "Belohnung in 5\u00a0s", "Schließen", "Kauf bestätigen",
         "200\u00a0Münzen", "Kaufen", "Abbrechen"},
        {"ja", "リワード動画", "あと5秒で報酬", "閉じる", "購入の確認", "ゴールド200枚", "購入",
         "キャンセル"},
        {"ru", "Видео с наградой", "Награда через 5\u00a0с", "Закрыть", "Подтвердите покупку",
         "200\u00a0золотых монет", "Купить", "Отмена"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        test::DriverOptions o;
        o.lang = c.lang;
        o.hostVideo = true;
        Boot(o);
        TapAndSettle("Top/BtnGold");
        ASSERT_TRUE(Open(UI_STORE));
        ASSERT_TRUE(d->tapIn(UI_STORE, "PageGold/BtnGem/BtnBuy"));
        d->step(2);
        ASSERT_TRUE(d->host().isVideoPlaying());
        EXPECT_EQ(Shown("Title"), c.video);
        EXPECT_EQ(Shown("Countdown"), c.countdown);
        EXPECT_EQ(Shown("close/Text"), c.close);
        d->run(DesktopHostChannel::kVideoSeconds + 0.5f);
        EXPECT_EQ(Shown("Countdown"), LanguageManager::GetStringByKey(LanguageKey::obj().host_video_done));
        TapAndSettle("HostOverlay/close");

        ASSERT_TRUE(d->tapIn(UI_STORE, "PageGold/BtnGemFromMoney1/BtnBuy"));
        d->step(2);
        ASSERT_TRUE(d->host().isPurchasePending(EVENT_GOLD_1));
        EXPECT_EQ(Shown("Title"), c.purchase);
        EXPECT_EQ(Shown("Product"), c.product);
        EXPECT_EQ(Shown("confirm/Text"), c.buy);
        EXPECT_EQ(Shown("cancel/Text"), c.cancel);
        TapAndSettle("HostOverlay/cancel");
        EXPECT_FALSE(d->host().isPurchasePending(EVENT_GOLD_1));
    }
}

// Where the host's words stand, nothing of the store beneath shows through:
// the purchase's face is one colour between its lines, the video all black.
TEST_F(HostPages, NothingOfTheGameShowsThroughTheHostsScreens) {
    test::DriverOptions o;
    o.hostVideo = true;
    Boot(o);
    TapAndSettle("Top/BtnGold");
    ASSERT_TRUE(Open(UI_STORE));
    struct Band {
        const char* what;
        const char* row;  // the store row whose button raises the screen
        float from, to;   // the band of the screen checked, fractions of the card or screen height
        bool card;        // within the card (else the whole screen)
    };
    const Band bands[] = {
        {"purchase", "PageGold/BtnGemFromMoney1/BtnBuy", 0.30f, 0.40f, true},
        {"video", "PageGold/BtnGem/BtnBuy", 0.70f, 0.95f, false},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.what);
        ASSERT_TRUE(d->tapIn(UI_STORE, b.row));
        d->step(2);
        const pf::PixelImage image = d->pixels();
        ASSERT_FALSE(image.empty());
        pf::Rect area(pf::Vec2(0.f, 0.f), pf::Director::getInstance().getVisibleSize());
        if (b.card) {
            const pf::Node* card = d->find("HostOverlay/Card");
            ASSERT_NE(card, nullptr);
            area = pf::Rect(card->convertToWorldSpace(pf::Vec2(0.f, 0.f)), card->getContentSize());
        }
        const pf::Director& dir = pf::Director::getInstance();
        const pf::Vec2 corner = dir.convertToPixel(pf::Vec2(area.getMinX() + 8.f, area.getMinY()));
        const pf::Color4B face = image.at(static_cast<int>(corner.x), static_cast<int>(corner.y) - 2);
        int differ = 0, seen = 0;
        for (float fy = b.from; fy <= b.to; fy += 0.01f)
            for (float fx = 0.02f; fx <= 0.98f; fx += 0.01f) {
                const pf::Vec2 p = dir.convertToPixel(
                    pf::Vec2(area.getMinX() + fx * area.size.width, area.getMinY() + fy * area.size.height));
                const pf::Color4B c = image.at(static_cast<int>(p.x), static_cast<int>(p.y));
                ++seen;
                differ += c.r != face.r || c.g != face.g || c.b != face.b;
            }
        EXPECT_GT(seen, 100);
        EXPECT_EQ(differ, 0) << "the store shows through the " << b.what << " screen";
        if (!b.card) {
            EXPECT_EQ(face.r + face.g + face.b, 0) << "a video is black around its words";
        }
        TapAndSettle(b.card ? "HostOverlay/cancel" : "HostOverlay/close");
    }
}

}  // namespace
}  // namespace flows
