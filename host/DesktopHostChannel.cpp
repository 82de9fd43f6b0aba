/*
 * Host calls pass through record, and those that need the player then put an overlay on the
 * running scene. The overlay's callback comes back through answerVideo or answerPurchase, or just
 * clears page_, and a success reaches the game on a later frame through native_entry. One overlay
 * is tracked at a time in overlay_, so whatever opens a new one calls closeOverlay first.
 * Callbacks hold a weak copy of self_ and do nothing once the channel is gone.
 */
#include "host/DesktopHostChannel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/AnalyticsLog.h"
#include "host/HostOverlay.h"
#include "host/NativeEntry.h"
#include "i18n/LanguageManager.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Control characters below 0x20 are dropped, not escaped, so a line break in text cannot split a
// log line. The cast to unsigned keeps UTF-8 bytes, which may be negative as char, from being
// dropped with them. The input a"b comes out as "a\"b".
std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

std::string Ints(int a, int b) {
    return "[" + std::to_string(a) + "," + std::to_string(b) + "]";
}

std::string& PackName() {
    static std::string name = "com.vantrel.brickfield";
    return name;
}

// The answer runs a frame later, as the phone's host calls back between frames.
void NextFrame(std::function<void()> fn) {
    // A growing number makes each key distinct, HostAnswer1 and then HostAnswer2, so two answers
    // scheduled before the same frame do not share a key.
    static unsigned counter = 0;
    pf::Director::getInstance().getScheduler().schedule([fn](float) { fn(); }, nullptr, 0.f, 0, 0.f,
                                                        "HostAnswer" + std::to_string(++counter));
}

}  // namespace

// self_ is the lasting owner of a small holder with this pointer. When the channel is destroyed
// the holder goes too, and lock() in an overlay's callback then yields null.
DesktopHostChannel::DesktopHostChannel() : self_(std::make_shared<DesktopHostChannel*>(this)) {}

DesktopHostChannel::~DesktopHostChannel() = default;

bool DesktopHostChannel::answerVideo(bool watched) {
    // The flag is cleared before anything else, so one play gets one answer: a second call returns
    // false and sends nothing. An aborted video also returns true, but the game is not told of it.
    if (!videoPlaying_) return false;
    videoPlaying_ = false;
    closeOverlay();
    if (watched) NextFrame([]() { native_entry::VideoOK(); });
    return true;
}

bool DesktopHostChannel::answerPurchase(int number, bool ok) {
    // erase gives the number of entries removed, so the test and the removal are one step and a
    // request cannot be answered twice.
    if (!purchases_.erase(number)) return false;
    closeOverlay();
    if (ok) {
        NextFrame([number]() { native_entry::BuyCoinSuccessd(number); });
    }
    return true;
}

bool DesktopHostChannel::hasVideo(const std::string& placement) {
    record("hasVideo", "[" + Quote(placement) + "]");
    return videoReady_;
}

void DesktopHostChannel::playVideo(const std::string& placement) {
    record("play_Video", "[" + Quote(placement) + "]");
    closeOverlay();
    videoPlaying_ = true;
    std::weak_ptr<DesktopHostChannel*> weak = self_;
    overlay_ = host_overlay::ShowVideo(pf::Director::getInstance().getRunningScene(), kVideoSeconds,
                                       [weak](bool watched) {
                                           if (auto self = weak.lock()) (*self)->answerVideo(watched);
                                       });
}

void DesktopHostChannel::buyCoins(int number) {
    record("BuyCoins", "[" + std::to_string(number) + "]");
    const LanguageKey& k = LanguageKey::obj();
    // These two numbers show a page and leave before purchases_ is touched, so they never count as
    // pending and answerPurchase returns false for them.
    if (number == 2) return showPage("facebook", k.facebook, k.host_facebook_text);
    if (number == 3) return showPage("share", k.share, k.host_share_text);
    closeOverlay();
    purchases_.insert(number);
    std::weak_ptr<DesktopHostChannel*> weak = self_;
    overlay_ = host_overlay::ShowPurchase(pf::Director::getInstance().getRunningScene(), number,
                                          [weak, number](bool ok) {
                                              if (auto self = weak.lock())
                                                  (*self)->answerPurchase(number, ok);
                                          });
}

void DesktopHostChannel::setAdjustEvent(const std::string& token) {
    record("SetAdjustEvent", "[" + Quote(token) + "]");
}

void DesktopHostChannel::setRankValue(int value, int kind) {
    record("Set_RankValue", Ints(value, kind));
    cleared_ = value;
}

void DesktopHostChannel::setUmengWin(int level, int result) {
    record("SetUmengWin", Ints(level, result));
}

void DesktopHostChannel::setLevel(int cleared) {
    record("SetLevel", "[" + std::to_string(cleared) + "]");
    cleared_ = cleared;
}

void DesktopHostChannel::runGameStart(int level) {
    record("RunGameStart", "[" + std::to_string(level) + "]");
}

void DesktopHostChannel::onRank() {
    record("on_Rank", "[]");
    const LanguageKey& k = LanguageKey::obj();
    showPage("on_Rank", k.rank, k.host_rank_text,
             LanguageManager::FormatNumber(LanguageManager::GetStringByKey(k.host_rank_text), cleared_));
}

void DesktopHostChannel::onRate() {
    // The phone opens the store's rating page; the player comes back to a thank-you.
    record("on_Rate", "[]");
    showPage("on_Rate", LanguageKey::obj().rate, LanguageKey::obj().host_rate_thanks);
}

void DesktopHostChannel::sendMail() {
    record("onSendMail", "[]");
    showPage("onSendMail", LanguageKey::obj().contact, LanguageKey::obj().host_mail_text);
}

void DesktopHostChannel::onExit() {
    record("on_Exit", "[]");
    closeOverlay();
    // Set after closeOverlay, which empties page_; in the other order coversGame would miss the
    // question while it is up.
    page_ = "on_Exit";
    std::weak_ptr<DesktopHostChannel*> weak = self_;
    overlay_ = host_overlay::ShowQuestion(pf::Director::getInstance().getRunningScene(),
                                          LanguageKey::obj().exit_game, [weak](bool yes) {
                                              auto self = weak.lock();
                                              if (!self) return;
                                              (*self)->page_.clear();
                                              if (yes) (*self)->quit();
                                          });
    if (overlay_.expired()) page_.clear();  // no scene to ask over
}

void DesktopHostChannel::quit() {
    if (exitHandler_) {
        exitHandler_();
    } else if (pf::Application* app = pf::Application::getInstance()) {
        app->requestQuit();  // the run ends as when the window closes
    } else {
        std::exit(0);  // the store writes through, so nothing is lost
    }
}

void DesktopHostChannel::showPage(const std::string& kind, const std::string& titleKey,
                                  const std::string& bodyKey, const std::string& body) {
    closeOverlay();
    page_ = kind;
    std::weak_ptr<DesktopHostChannel*> weak = self_;
    overlay_ = host_overlay::ShowPage(pf::Director::getInstance().getRunningScene(), titleKey, bodyKey, body,
                                      [weak]() {
                                          if (auto self = weak.lock()) (*self)->page_.clear();
                                      });
    // The scene owns the page and overlay_ watches it weakly. Without a running scene ShowPage
    // returns null, and a page_ left set would keep coversGame true with nothing on screen to
    // close.
    if (overlay_.expired()) page_.clear();
}

std::string DesktopHostChannel::getPackName() {
    return PackName();
}

void DesktopHostChannel::setPackName(const std::string& name) {
    PackName() = name;
}

void DesktopHostChannel::record(const std::string& method, const std::string& args) {
    calls_.push_back({method, args});
    // Screens ask whether a video is ready several times a second; the file takes
    // one line for a run of the same question, or it would grow by megabytes an hour.
    std::string line = "{\"method\":" + Quote(method) + ",\"args\":" + args + "}";
    // The whole line is compared, so another placement or a call in between is written again:
    // hasVideo twice, SetLevel, then hasVideo gives three lines for the file and four entries in
    // calls_.
    const bool repeatedPoll = method == "hasVideo" && line == lastLine_;
    lastLine_ = std::move(line);
    if (repeatedPoll) return;
    const std::filesystem::path dir = pf::KeyValueStore::getDefaultDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "analytics.jsonl").string();
    std::string why;
    if (analytics_log::AppendLine(path, lastLine_, why)) return;
    if (analyticsFailing_) return;  // said once; the next call tries again
    analyticsFailing_ = true;
    std::fprintf(stderr, "brickfield: host calls cannot be recorded in %s (%s); the game goes on without.\n",
                 path.c_str(), why.c_str());
}

void DesktopHostChannel::closeOverlay() {
    // The cover is still in the tree when its own button leads here, so it may be closed a second
    // time. videoPlaying_ and purchases_ are left alone; the answer methods clear those.
    if (auto node = overlay_.lock()) host_overlay::Close(node.get());
    overlay_.reset();
    page_.clear();
}
