#include "host/DesktopHostChannel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/AnalyticsLog.h"
#include "host/HostOverlay.h"
#include "host/NativeEntry.h"
#include "platform/core/Director.h"
#include "platform/storage/KeyValueStore.h"

namespace {

// Numbers that open a host page rather than sell something; they never answer.
bool IsHostAction(int number) {
    return number == 2 || number == 3;
}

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
    static unsigned counter = 0;
    pf::Director::getInstance().getScheduler().schedule([fn](float) { fn(); }, nullptr, 0.f, 0, 0.f,
                                                        "HostAnswer" + std::to_string(++counter));
}

}  // namespace

DesktopHostChannel::DesktopHostChannel() : self_(std::make_shared<DesktopHostChannel*>(this)) {}

DesktopHostChannel::~DesktopHostChannel() = default;

bool DesktopHostChannel::answerVideo(bool watched) {
    if (!videoPlaying_) return false;
    videoPlaying_ = false;
    closeOverlay();
    if (watched) NextFrame([]() { native_entry::VideoOK(); });
    return true;
}

bool DesktopHostChannel::answerPurchase(int number, bool ok) {
    if (!purchases_.erase(number)) return false;
    closeOverlay();
    if (ok) {
        NextFrame([number]() { native_entry::BuyCoinSuccessd(number); });
    }
    return true;
}

bool DesktopHostChannel::hasVideo(const std::string& placement) {
    record("hasVideo", "[" + Quote(placement) + "]", false);
    return videoReady_;
}

void DesktopHostChannel::playVideo(const std::string& placement) {
    record("play_Video", "[" + Quote(placement) + "]", false);
    closeOverlay();
    videoPlaying_ = true;
    std::weak_ptr<DesktopHostChannel*> weak = self_;
    overlay_ = host_overlay::ShowVideo(pf::Director::getInstance().getRunningScene(), kVideoSeconds,
                                       [weak](bool watched) {
                                           if (auto self = weak.lock()) (*self)->answerVideo(watched);
                                       });
}

void DesktopHostChannel::buyCoins(int number) {
    record("BuyCoins", "[" + std::to_string(number) + "]", IsHostAction(number));
    if (IsHostAction(number)) return;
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
    record("SetAdjustEvent", "[" + Quote(token) + "]", true);
}

void DesktopHostChannel::setRankValue(int value, int kind) {
    record("Set_RankValue", Ints(value, kind), true);
}

void DesktopHostChannel::setUmengWin(int level, int result) {
    record("SetUmengWin", Ints(level, result), true);
}

void DesktopHostChannel::setLevel(int cleared) {
    record("SetLevel", "[" + std::to_string(cleared) + "]", true);
}

void DesktopHostChannel::runGameStart(int level) {
    record("RunGameStart", "[" + std::to_string(level) + "]", true);
}

void DesktopHostChannel::onRank() {
    record("on_Rank", "[]", true);
}

void DesktopHostChannel::onRate() {
    record("on_Rate", "[]", false);
}

void DesktopHostChannel::sendMail() {
    record("onSendMail", "[]", false);
}

void DesktopHostChannel::onExit() {
    record("on_Exit", "[]", false);
    if (exitHandler_) {
        exitHandler_();
    } else {
        // The platform has no quit request; the store writes through, so nothing is lost.
        std::exit(0);
    }
}

std::string DesktopHostChannel::getPackName() {
    return PackName();
}

void DesktopHostChannel::setPackName(const std::string& name) {
    PackName() = name;
}

void DesktopHostChannel::record(const std::string& method, const std::string& args, bool analytics) {
    calls_.push_back({method, args});
    if (!analytics) return;
    const std::filesystem::path dir = pf::KeyValueStore::getDefaultDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / "analytics.jsonl").string();
    std::string why;
    if (analytics_log::AppendLine(path, "{\"method\":" + Quote(method) + ",\"args\":" + args + "}", why))
        return;
    if (analyticsFailing_) return;  // said once; the next call tries again
    analyticsFailing_ = true;
    std::fprintf(stderr, "brickfield: host calls cannot be recorded in %s (%s); the game goes on without.\n",
                 path.c_str(), why.c_str());
}

void DesktopHostChannel::closeOverlay() {
    if (auto node = overlay_.lock()) host_overlay::Close(node.get());
    overlay_.reset();
}
