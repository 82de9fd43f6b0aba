/*
 * Passes the game's calls to the one channel held in g_channel, unless isDebug is set: then
 * questions get fixed answers and requests and reports are dropped. getChannel creates the desktop
 * channel on first need, so another channel has to be set before the first call that should reach
 * it.
 */
#include "host/KeshAdSDK.h"

#include <utility>

#include "data/DataManager.h"
#include "host/DesktopHostChannel.h"
#include "host/HostConfig.h"

bool isDebug = false;
const char* const g_sKeshSDKClass = "com.vantrel.KeshSDK";
const char* const g_sKeshMainActivityClass = "com.vantrel.KeshMainActivity";

namespace {
// Owns the current channel; empty until getChannel or setChannel fills it.
std::unique_ptr<HostChannel> g_channel;

int ClearedLevels() {
    return DataManager::GetInstance()->GetUnlockLevelsTotal();
}
}  // namespace

std::string KeshAdSDK::getPackName() {
    if (isDebug) return host_config::DebugPackName();
    return getChannel().getPackName();
}

// Goes straight to the desktop class, whichever channel is current and whatever isDebug says.
void KeshAdSDK::setPackName(const std::string& name) {
    DesktopHostChannel::setPackName(name);
}

bool KeshAdSDK::hostCoversGame() {
    // isDebug is tested first, so in debug no channel is created just to be asked.
    return !isDebug && getChannel().coversGame();
}

bool KeshAdSDK::hasVideo(const std::string& placement) {
    if (isDebug) return true;
    return getChannel().hasVideo(placement);
}

void KeshAdSDK::playVideo(const std::string& placement) {
    if (!isDebug) getChannel().playVideo(placement);
}

void KeshAdSDK::on_BuyCoins(int number) {
    if (!isDebug) getChannel().buyCoins(number);
}

void KeshAdSDK::setLevel() {
    if (!isDebug) getChannel().setLevel(ClearedLevels());
}

void KeshAdSDK::runGameStart(int level) {
    if (!isDebug) getChannel().runGameStart(level);
}

void KeshAdSDK::setAdjustEvent(const std::string& token) {
    if (!isDebug) getChannel().setAdjustEvent(token);
}

void KeshAdSDK::setUmeng(int level, int result) {
    if (isDebug) return;
    getChannel().setRankValue(ClearedLevels(), 0);
    getChannel().setUmengWin(level, result);
}

void KeshAdSDK::on_Rank() {
    if (!isDebug) getChannel().onRank();
}

void KeshAdSDK::on_Rate() {
    if (!isDebug) getChannel().onRate();
}

void KeshAdSDK::sendMail() {
    if (!isDebug) getChannel().sendMail();
}

void KeshAdSDK::on_Exit() {
    if (!isDebug) getChannel().onExit();
}

// The reference is good only until setChannel replaces the channel, so fetch it anew for each use
// instead of keeping it.
HostChannel& KeshAdSDK::getChannel() {
    if (!g_channel) g_channel = std::make_unique<DesktopHostChannel>();
    return *g_channel;
}

// Destroys the former channel. After a null argument the next getChannel creates a desktop channel
// again.
void KeshAdSDK::setChannel(std::unique_ptr<HostChannel> channel) {
    g_channel = std::move(channel);
}
