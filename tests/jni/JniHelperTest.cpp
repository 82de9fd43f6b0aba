// The platform's JNI helper against a real Java VM: texts both ways through
// UTF-16, missing classes and methods and throwing methods as fallbacks with
// nothing left pending, and native threads attached and detached again.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/jni/Jni.h"
#include "tests/jni/Jvm.h"

namespace {

using jvmtest::Env;

class JniHelperTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Env(), nullptr);
        jvmtest::ClearHost();
    }
    void TearDown() override { jvmtest::ClearHost(); }
};

TEST(JniText, Utf8AndUtf16BothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"ascii", "abc", u"abc"},
        {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"emoji outside the BMP", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"CJK", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pf::jni::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(pf::jni::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(JniText, BadSequencesBecomeReplacementCharacters) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // The expected count is one U+FFFD for each byte that fits no valid sequence, not one for each
    // broken sequence. With E2 82 the lead byte is replaced first, decoding goes on at 82, and
    // that is now a stray continuation byte, which makes two.
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", u"a\uFFFDz"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
        // Java's modified UTF-8 writes NUL so; as UTF-8 it is an overlong form.
        {"overlong NUL", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"cut short", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\xBD", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // Checked in one direction only, since U+FFFD no longer tells which bytes it replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pf::jni::utf8ToUtf16(c.utf8), c.utf16);
    }
    // EF BF BD is U+FFFD in UTF-8. The x and y on either side show that a lone surrogate does not
    // swallow its neighbours.
    EXPECT_EQ(pf::jni::utf16ToUtf8(u"x\xD83Dy"), "x\xEF\xBF\xBDy") << "a lone high surrogate";
    EXPECT_EQ(pf::jni::utf16ToUtf8(u"\xDE00"), "\xEF\xBF\xBD") << "a lone low surrogate";
}

TEST_F(JniHelperTest, JavaSeesEveryCharacterAndGivesItBack) {
    const std::string text = std::string("a\0b", 3) + "\xF0\x9F\x98\x80\xC3\xA9";
    ASSERT_TRUE(
        pf::jni::callStaticVoid("com.vantrel.KeshSDK", "SetAdjustEvent", "(Ljava/lang/String;)V", text));
    EXPECT_EQ(jvmtest::CallString("com/vantrel/StandIn", "lastTextCodePoints", "()Ljava/lang/String;"),
              "61 0 62 1f600 e9");
    JNIEnv* env = Env();
    auto back =
        static_cast<jstring>(jvmtest::CallObject("com/vantrel/StandIn", "lastText", "()Ljava/lang/String;"));
    EXPECT_EQ(pf::jni::toUtf8(env, back), text);
    env->DeleteLocalRef(back);
    EXPECT_EQ(pf::jni::toUtf8(env, nullptr), "");
}

TEST_F(JniHelperTest, MissingClassesAndMethodsGiveTheFallback) {
    JNIEnv* env = Env();
    // A failed class or method lookup raises a Java error inside the VM, and the helper has to
    // clear it before it returns its fallback.
    EXPECT_FALSE(pf::jni::callStaticVoid("com.vantrel.Nowhere", "on_Rank", "()V"));
    EXPECT_EQ(pf::jni::findClass(env, "com.vantrel.Nowhere"), nullptr);
    EXPECT_FALSE(pf::jni::callStaticVoid("com.vantrel.KeshSDK", "noSuchMethod", "()V"));
    // The right name with the wrong signature is no method either.
    EXPECT_TRUE(pf::jni::callStaticBoolean(true, "com.vantrel.KeshSDK", "hasVideo", "()Z"));
    // The fallback here is false where the call before passed true, so the answer must follow the
    // caller's value and cannot be a constant.
    EXPECT_FALSE(pf::jni::callStaticBoolean(false, "com.vantrel.KeshSDK", "BuyCoins", "(I)Z", 9));
    EXPECT_FALSE(pf::jni::callStaticObject("com.vantrel.KeshSDK", "GetActivity", "()Ljava/lang/Object;"));
    // Must come before HostCalls, which makes JNI calls of its own and would run into an exception
    // left pending.
    EXPECT_FALSE(env->ExceptionCheck()) << "nothing may stay pending";
    EXPECT_TRUE(jvmtest::HostCalls().empty());
    // Found once, a class is kept.
    EXPECT_EQ(pf::jni::findClass(env, "com.vantrel.KeshSDK"), pf::jni::findClass(env, "com.vantrel.KeshSDK"));
}

TEST_F(JniHelperTest, AThrowingMethodIsAFailureWithTheFallback) {
    JNIEnv* env = Env();
    jvmtest::CallVoid("com/vantrel/StandIn", "throwFrom", "(Ljava/lang/String;)V",
                      jvmtest::JString(env, "hasVideo").get());
    // With the host set to answer true, a false result can only be the fallback.
    jvmtest::SetStaticBool("com/vantrel/StandIn", "videoReady", true);
    EXPECT_FALSE(pf::jni::callStaticBoolean(false, "com.vantrel.KeshSDK", "hasVideo", "(Ljava/lang/String;)Z",
                                            std::string()));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(jvmtest::HostCalls(), std::vector<std::string>{"hasVideo(\"\")"}) << "the call was made";
    jvmtest::ClearHost();
    // The fallback stays false, so this true has to come from the host itself once ClearHost has
    // lifted the throw.
    EXPECT_TRUE(pf::jni::callStaticBoolean(false, "com.vantrel.KeshSDK", "hasVideo", "(Ljava/lang/String;)Z",
                                           std::string()))
        << "the next call works again";
}

TEST_F(JniHelperTest, NativeThreadsAreAttachedAndDetachedWhenTheyEnd) {
    std::mutex mutex;
    std::condition_variable changed;
    bool attached = false;
    bool release = false;
    JNIEnv* workerEnv = nullptr;
    // The worker reports its result and then waits, which keeps its thread alive while the main
    // thread reads the list of Java threads. The checks made before the join use EXPECT: an ASSERT
    // would return early and destroy a joinable std::thread, which ends the program.
    std::thread worker([&]() {
        JNIEnv* env = pf::jni::getEnv();
        // The worker calls the host too: it must be a real Java thread.
        const bool called = pf::jni::callStaticVoid("com.vantrel.KeshSDK", "SetLevel", "(I)V", 7);
        std::unique_lock<std::mutex> lock(mutex);
        // A failed host call is passed on as null, so one check covers both the attachment and the
        // call.
        workerEnv = called ? env : nullptr;
        attached = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the main thread can take it to see attached and later to
        // set release.
        changed.wait(lock, [&]() { return release; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&]() { return attached; });
    }
    // Read without the lock: the worker wrote workerEnv before setting attached under the mutex
    // and does not write it again.
    EXPECT_NE(workerEnv, nullptr);
    EXPECT_NE(workerEnv, Env()) << "each thread has its own environment";
    const std::string whileRunning =
        jvmtest::CallString("com/vantrel/StandIn", "threadNames", "()Ljava/lang/String;");
    {
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
    }
    // The second list of names is meaningful only after the join, because the detaching belongs to
    // the end of the thread.
    worker.join();
    const std::string afterwards =
        jvmtest::CallString("com/vantrel/StandIn", "threadNames", "()Ljava/lang/String;");
    EXPECT_NE(whileRunning.find("brickfield native"), std::string::npos);
    EXPECT_EQ(afterwards.find("brickfield native"), std::string::npos) << "the ended thread is detached";
    EXPECT_EQ(jvmtest::HostCalls(), std::vector<std::string>{"SetLevel(7)"});
    EXPECT_EQ(pf::jni::getEnv(), Env()) << "the main thread keeps its environment";
}

}  // namespace
