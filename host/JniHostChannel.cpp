/*
 * Turns each channel call into a JNI call by method name and signature. Calls without a result go
 * through Send, which fixes the target class; hasVideo and getPackName use the helper directly,
 * because they need an answer and a fallback for it.
 */
#include "host/JniHostChannel.h"

#include "host/KeshAdSDK.h"
#include "platform/jni/Jni.h"

namespace {

// JNI signatures of the host's methods.
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kInt = "(I)V";
constexpr const char* kTwoInts = "(II)V";
constexpr const char* kNothing = "()V";

// The signature must match the arguments in number, order and type: a string goes with kText, one
// int with kInt, two with kTwoInts. The compiler does not check this, since the signature is only
// text.
template <typename... Args>
void Send(const char* method, const char* signature, const Args&... args) {
    pf::jni::callStaticVoid(g_sKeshSDKClass, method, signature, args...);
}

}  // namespace

bool JniHostChannel::hasVideo(const std::string& placement) {
    // A host that cannot answer has no video: the player sees the no-video notice.
    return pf::jni::callStaticBoolean(false, g_sKeshSDKClass, "hasVideo", "(Ljava/lang/String;)Z", placement);
}

void JniHostChannel::playVideo(const std::string& placement) {
    Send("play_Video", kText, placement);
}

void JniHostChannel::buyCoins(int number) {
    Send("BuyCoins", kInt, number);
}

void JniHostChannel::setAdjustEvent(const std::string& token) {
    Send("SetAdjustEvent", kText, token);
}

// Both arguments are ints, so a swapped pair would still fit the signature; the order has to be
// kept by hand, here and in setUmengWin.
void JniHostChannel::setRankValue(int value, int kind) {
    Send("Set_RankValue", kTwoInts, value, kind);
}

void JniHostChannel::setUmengWin(int level, int result) {
    Send("SetUmengWin", kTwoInts, level, result);
}

void JniHostChannel::setLevel(int cleared) {
    Send("SetLevel", kInt, cleared);
}

void JniHostChannel::runGameStart(int level) {
    Send("RunGameStart", kInt, level);
}

void JniHostChannel::onRank() {
    Send("on_Rank", kNothing);
}

void JniHostChannel::onRate() {
    Send("on_Rate", kNothing);
}

void JniHostChannel::sendMail() {
    Send("onSendMail", kNothing);
}

void JniHostChannel::onExit() {
    Send("on_Exit", kNothing);
}

std::string JniHostChannel::getPackName() {
    // The second call is made on this object, not on the class, so the reference must live until
    // the name has been read.
    pf::jni::LocalRef activity =
        pf::jni::callStaticObject(g_sKeshSDKClass, "GetActivity", "()Landroid/app/Activity;");
    if (!activity) return "no Activity";
    return pf::jni::callString("not method found", activity.get(), g_sKeshMainActivityClass, "GetPackageName",
                               "()Ljava/lang/String;");
}
