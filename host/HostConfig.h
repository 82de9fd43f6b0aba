#pragma once
// Configuration of the host side: analytics event tokens. These are the
// values the analytics services know the events by; they are not secrets.
#include <string>

#include "data/ItemType.h"

namespace host_config {

/// Six-character analytics token of the start of level 1 to 10; empty for other levels.
std::string LevelStartToken(int level);
/// Token of a free start-prop offer, and of one granted.
inline const char* FreePropOfferToken() {
    return "fp0off";
}
inline const char* FreePropGrantedToken() {
    return "fp0got";
}
/// Six-character token of the first win of level 1 to 10; empty for other levels.
std::string LevelPassToken(int level);
/// Tokens of a free ball-skin offer after a win, and of one granted.
inline const char* FreeSkinOfferToken() {
    return "fs0off";
}
inline const char* FreeSkinGrantedToken() {
    return "fs0got";
}
/// Tokens of the free-gold offer after the store closed, and of the gold granted.
inline const char* FreeGoldOfferToken() {
    return "fg0off";
}
inline const char* FreeGoldGrantedToken() {
    return "fg0got";
}
/// Tokens of the lose dialog's skip offer with a video ready, and of a skip request.
inline const char* SkipOfferToken() {
    return "sk0off";
}
inline const char* SkipRequestToken() {
    return "sk0req";
}

/// Tokens of a relive offer (the relive dialog opens) and of a relive request.
inline const char* ReliveOfferToken() {
    return "rl0off";
}
inline const char* ReliveRequestToken() {
    return "rl0req";
}
/// Token of the day's n-th relive request, n from 0; the fifth and later share one.
inline const char* ReliveOrdinalToken(int n) {
    static const char* const kTokens[5] = {"rl1day", "rl2day", "rl3day", "rl4day", "rl5day"};
    return kTokens[n < 0 ? 0 : (n > 4 ? 4 : n)];
}

/// Token of a rewarded-video request sent to the host.
inline const char* VideoRequestToken() {
    return "vd0req";
}
/// Token of a completed purchase.
inline const char* PurchaseDoneToken() {
    return "by0don";
}
/// Token of the n-th purchase, n from 0; the fifth and later share one.
inline const char* PurchaseOrdinalToken(int n) {
    static const char* const kTokens[5] = {"by1st0", "by2nd0", "by3rd0", "by4th0", "by5th0"};
    return kTokens[n < 0 ? 0 : (n > 4 ? 4 : n)];
}
/// Whether this build never reaches the host (every host call returns its
/// fallback): the CMake option BF_HOST_DEBUG, off for a release build.
inline constexpr bool DebugBuild() {
    return BF_HOST_DEBUG != 0;
}
/// The package name every host call reports with --host debug.
inline const char* DebugPackName() {
    return "com.vantrel.brickfield.debug";
}
/// The platform's own Java class on the phone, whose native methods the host
/// activity calls to run the game (android/java/com/vantrel/pf/GameLib.java).
inline const char* GameLibClass() {
    return "com.vantrel.pf.GameLib";
}

/// Tokens of the home screen: the home video offered and granted, the turntable
/// opened, the novice gift bought, the first visit of the home screen.
inline const char* HomeVideoOfferToken() {
    return "hv0off";
}
inline const char* HomeVideoGrantedToken() {
    return "hv0got";
}
inline const char* HomeTurntableToken() {
    return "tt0hom";
}
inline const char* NoviceGiftBoughtToken() {
    return "ng0buy";
}
inline const char* FirstHomeToken() {
    return "fh0ins";
}
/// Tokens of the store: the ball page opened, the free-gold video offered and
/// pressed, a skin video pressed, and gold pack n (0 to 5) bought.
inline const char* StoreBallPageToken() {
    return "st0bal";
}
inline const char* StoreGoldVideoOfferToken() {
    return "st0gvo";
}
inline const char* StoreGoldVideoPressToken() {
    return "st0gvp";
}
inline const char* StoreSkinVideoPressToken() {
    return "st0svp";
}
inline const char* StorePackToken(int n) {
    static const char* const kTokens[6] = {"st1pak", "st2pak", "st3pak", "st4pak", "st5pak", "st6pak"};
    return kTokens[n < 0 ? 0 : (n > 5 ? 5 : n)];
}

/// Tokens of the daily reward: opened, double claim offered, double claim pressed;
/// and of a free turntable spin.
inline const char* DailyOpenToken() {
    return "dy0opn";
}
inline const char* DailyDoubleOfferToken() {
    return "dy2off";
}
inline const char* DailyDoubleRequestToken() {
    return "dy2req";
}
inline const char* TurntableFreeSpinToken() {
    return "tt0fre";
}
/// Tokens of the reward dialog: the double claim offered, and the claim doubled.
inline const char* RewardDoubleOfferToken() {
    return "rw2off";
}
inline const char* RewardDoubleClaimToken() {
    return "rw2got";
}
/// Token of the n-th daily claim of the cycle (0 to 6); null beyond it.
inline const char* DailyClaimToken(int n) {
    static const char* const kTokens[7] = {"dr1clm", "dr2clm", "dr3clm", "dr4clm",
                                           "dr5clm", "dr6clm", "dr7clm"};
    return n >= 0 && n < 7 ? kTokens[n] : nullptr;
}
/// Token of a pack of prop bought in the buy prop dialog; null for the props that send none.
const char* PropPurchaseToken(eItemType prop);

}  // namespace host_config
