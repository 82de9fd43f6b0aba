// The JNI host channel against the stand-in host classes in a real Java VM:
// every operation with its method name, signature and argument order, the
// package name by the host's four steps, debug mode, a throwing host, texts
// that JNI's own UTF calls would corrupt, and a long run that leaves the local
// reference table where it started.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/ItemType.h"
#include "host/EventManager.h"
#include "host/HostConfig.h"
#include "host/JniHostChannel.h"
#include "host/KeshAdSDK.h"
#include "i18n/LanguageManager.h"
#include "platform/core/Director.h"
#include "platform/jni/Jni.h"
#include "platform/ui/Text.h"
#include "tests/jni/Jvm.h"
#include "tests/support/Driver.h"

namespace {

using jvmtest::HostCalls;

class JniHostChannelTest : public testing::Test {
protected:
    void SetUp() override { Boot("sim"); }
    // The game goes first, while the VM side it talks to is still set up. isDebug and the helper's
    // class loader are global and outlive the driver, so they are put back by hand for the next
    // case.
    void TearDown() override {
        driver.reset();
        isDebug = false;
        ResetLoader();
        jvmtest::ClearHost();
    }
    void Boot(const std::string& host) {
        // Destroys the running game before the next one is built. Assigning the new driver alone
        // would construct it while the old one still existed.
        driver.reset();
        ASSERT_NE(jvmtest::Env(), nullptr);
        // Cleared before the start too, so that the game boots against the default answers and not
        // those of an earlier case.
        jvmtest::ClearHost();
        test::DriverOptions options;
        options.host = host;
        // The options take a factory, not a finished channel, so a channel can be made for the
        // game being started.
        options.channel = []() { return std::make_unique<JniHostChannel>(); };
        driver = std::make_unique<test::Driver>(options);
        ASSERT_TRUE(driver->started());
        jvmtest::ClearHost();  // start-up reported the progress; each case reads only its own calls
    }
    /// Package-name lookups go through the classes of one stand-in folder.
    void UseLoader(const std::string& variant) {
        JNIEnv* env = jvmtest::Env();
        jvmtest::JString dir(env, jvmtest::ClassesDir(variant));
        jobject loader = jvmtest::CallObject("com/vantrel/StandIn", "loaderFor",
                                             "(Ljava/lang/String;)Ljava/lang/ClassLoader;", dir.get());
        ASSERT_NE(loader, nullptr);
        pf::jni::setClassLoader(env, loader);
        env->DeleteLocalRef(loader);
    }
    // Goes back to the loader that owns the host class, which undoes UseLoader.
    static void ResetLoader() { pf::jni::useClassLoaderOf(jvmtest::Env(), g_sKeshSDKClass); }
    // Takes the Java method's name, which can differ from the KeshAdSDK one: "SetAdjustEvent", not
    // "setAdjustEvent". The throw stays set until the host is cleared.
    static void Throw(const char* method) {
        JNIEnv* env = jvmtest::Env();
        jvmtest::CallVoid("com/vantrel/StandIn", "throwFrom", "(Ljava/lang/String;)V",
                          jvmtest::JString(env, method).get());
    }
    // Taken from DataManager instead of being a fixed number, so the expected texts follow the
    // progress the booted game really has.
    static std::string Cleared() {
        return std::to_string(DataManager::GetInstance()->GetUnlockLevelsTotal());
    }

    std::unique_ptr<test::Driver> driver;
};

TEST_F(JniHostChannelTest, EveryOperationCallsItsHostMethodWithItsArgumentsInOrder) {
    struct Case {
        const char* operation;
        std::function<void()> call;
        std::vector<std::string> host;
    };
    const std::string c = Cleared();
    const Case cases[] = {
        {"hasVideo", []() { KeshAdSDK::hasVideo("menu"); }, {"hasVideo(\"menu\")"}},
        {"playVideo", []() { KeshAdSDK::playVideo(""); }, {"play_Video(\"\")"}},
        {"on_BuyCoins", []() { KeshAdSDK::on_BuyCoins(11); }, {"BuyCoins(11)"}},
        {"setAdjustEvent", []() { KeshAdSDK::setAdjustEvent("ab12cd"); }, {"SetAdjustEvent(\"ab12cd\")"}},
        // Two calls, the leaderboard value first.
        {"setUmeng", []() { KeshAdSDK::setUmeng(4, 1); }, {"Set_RankValue(" + c + ",0)", "SetUmengWin(4,1)"}},
        {"setLevel", []() { KeshAdSDK::setLevel(); }, {"SetLevel(" + c + ")"}},
        {"runGameStart", []() { KeshAdSDK::runGameStart(6); }, {"RunGameStart(6)"}},
        {"on_Rank", []() { KeshAdSDK::on_Rank(); }, {"on_Rank()"}},
        {"on_Rate", []() { KeshAdSDK::on_Rate(); }, {"on_Rate()"}},
        {"sendMail", []() { KeshAdSDK::sendMail(); }, {"onSendMail()"}},
        {"on_Exit", []() { KeshAdSDK::on_Exit(); }, {"on_Exit()"}},
        {"getPackName", []() { KeshAdSDK::getPackName(); }, {"GetActivity()", "GetPackageName()"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.operation);
        // Clearing for each row lets the comparison cover the complete list, so an extra or
        // repeated call fails as well as a missing one.
        jvmtest::ClearHost();
        k.call();
        EXPECT_EQ(HostCalls(), k.host);
    }
}

TEST_F(JniHostChannelTest, VideoAnswerOfTheHostIsWhatHasVideoSays) {
    // Both answers are tried, because either one alone could also come from a fixed fallback. The
    // second check takes the way through EventManager that the game uses.
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        jvmtest::SetStaticBool("com/vantrel/StandIn", "videoReady", ready);
        EXPECT_EQ(KeshAdSDK::hasVideo(""), ready);
        EXPECT_EQ(EventManager::_obj().IsVideoReady(), ready);
    }
}

TEST_F(JniHostChannelTest, SignInAnswerSendsTheLeaderboardValue) {
    // The call starts in Java, enters the native library and comes back out to the host. The value
    // is expected even though the sign-in answer is false.
    jvmtest::CallVoid("com/vantrel/KeshMainActivity", "answerSignIn", "(Z)V", JNI_FALSE);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"Set_RankValue(" + Cleared() + ",0)"});
}

TEST_F(JniHostChannelTest, PackageNameByTheHostsFourSteps) {
    struct Case {
        const char* name;
        const char* loader;        // stand-in folder, or null for the full stand-in
        const char* activityKind;  // what the full stand-in's GetActivity answers
        const char* throwing;      // a step that throws, or null
        std::string expected;
    };
    // The steps share two failure texts: whatever goes wrong in getting an activity ends as "no
    // Activity", and whatever goes wrong in asking it for the name ends as "not method found". A
    // missing method, a null and a throw are listed apart because each takes a different way to
    // the same text.
    const Case cases[] = {
        {"the host's package", nullptr, "main", nullptr, "com.vantrel.standin"},
        {"no GetActivity", "noactivity", "main", nullptr, "no Activity"},
        {"no GetPackageName", "nopackage", "main", nullptr, "not method found"},
        {"GetActivity answers null", nullptr, "none", nullptr, "no Activity"},
        {"GetActivity throws", nullptr, "main", "GetActivity", "no Activity"},
        {"another activity class", nullptr, "plain", nullptr, "not method found"},
        {"GetPackageName throws", nullptr, "main", "GetPackageName", "not method found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the settings below, since clearing would also forget activityKind and
        // the throw.
        jvmtest::ClearHost();
        if (c.loader) UseLoader(c.loader);
        jvmtest::SetStaticString("com/vantrel/StandIn", "activityKind", c.activityKind);
        if (c.throwing) Throw(c.throwing);
        EXPECT_EQ(KeshAdSDK::getPackName(), c.expected);
        EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());
        ResetLoader();
    }
}

TEST_F(JniHostChannelTest, TestPackageOfTheHostOpensTheTestDefaults) {
    jvmtest::SetStaticString("com/vantrel/StandIn", "packageName", BF_TEST_PACKAGE_ID);
    // Nothing is restarted between the two reads, so 9999 and then 100 show that the default
    // follows the package name at the time of the read and not one remembered from the start.
    EXPECT_EQ(DataManager::GetInstance()->GetPropCt(ITEM_GOLD), 9999);
    jvmtest::SetStaticString("com/vantrel/StandIn", "packageName", "com.vantrel.brickfield");
    EXPECT_EQ(DataManager::GetInstance()->GetPropCt(ITEM_GOLD), 100);
}

TEST_F(JniHostChannelTest, DebugModeReachesNoHostAndAnswersEveryFallback) {
    jvmtest::ClearHost();
    // Replaces the game that SetUp booted; this second start has to raise isDebug by itself.
    Boot("debug");
    ASSERT_TRUE(isDebug);
    EXPECT_TRUE(KeshAdSDK::hasVideo(""));
    EXPECT_EQ(KeshAdSDK::getPackName(), host_config::DebugPackName());
    KeshAdSDK::playVideo("");
    KeshAdSDK::on_BuyCoins(9);
    KeshAdSDK::setAdjustEvent("ab12cd");
    KeshAdSDK::setUmeng(3, 0);
    KeshAdSDK::setLevel();
    KeshAdSDK::runGameStart(3);
    KeshAdSDK::on_Rank();
    KeshAdSDK::on_Rate();
    KeshAdSDK::sendMail();
    KeshAdSDK::on_Exit();
    // The way in from Java is covered too: in debug mode a sign-in answer must not send the
    // leaderboard value back out.
    jvmtest::CallVoid("com/vantrel/KeshMainActivity", "answerSignIn", "(Z)V", JNI_FALSE);
    // One check at the end is enough, as nothing has cleared the record since the boot; any call
    // above that had got through would still be listed.
    EXPECT_TRUE(HostCalls().empty());
}

// The no-video notice: the panel UIManager raises over the running scene.
bool NoVideoNoticeShown() {
    pf::Scene* scene = pf::Director::getInstance().getRunningScene();
    if (!scene) return false;
    for (const auto& child : scene->getChildren()) {
        // Looks only at direct children of the scene. The cast gives null both when there is no
        // "Text" child and when it is another kind of node, so such panels are passed over.
        auto* text = dynamic_cast<pf::Text*>(child->getChildByName("Text"));
        if (child->getName() == "bg" && text &&
            text->getString() == LanguageManager::GetStringByKey("no_video"))
            return true;
    }
    return false;
}

TEST_F(JniHostChannelTest, AThrowingHostLeavesTheGameRunningWithTheFallback) {
    Throw("hasVideo");
    Throw("SetAdjustEvent");
    bool rewarded = false;
    // EventTrigger asks the host for a video first. The throw turns that answer into false, so the
    // notice appears, play_Video is not called and the callback never reports a reward.
    EventManager::_obj().EventTrigger(EVENT_VIDEO, [&rewarded](eEventType, bool ok) { rewarded = ok; });
    driver->step(2);
    EXPECT_TRUE(NoVideoNoticeShown()) << "a host that cannot answer has no video";
    EXPECT_TRUE(HostCalls("play_Video").empty());
    KeshAdSDK::setAdjustEvent("ab12cd");
    // Lets the game run on after the second throw, so that damage showing up only in later frames
    // would still be caught.
    driver->run(2.f);
    EXPECT_NE(driver->scene(), nullptr);
    EXPECT_FALSE(rewarded);
    EXPECT_FALSE(jvmtest::Env()->ExceptionCheck());

    jvmtest::ClearHost();
    KeshAdSDK::setAdjustEvent("ab12cd");
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"SetAdjustEvent(\"ab12cd\")"}) << "the host works again";
}

TEST_F(JniHostChannelTest, TextWithEmojiAndNulRoundTrips) {
    // JNI's NewStringUTF takes a NUL-terminated text in modified UTF-8, where an emoji is two
    // three-byte surrogates. It would end this token after "a" and misread the four-byte emoji.
    const std::string token = std::string("a\0b", 3) + "\xF0\x9F\x98\x80";
    KeshAdSDK::setAdjustEvent(token);
    EXPECT_EQ(jvmtest::CallString("com/vantrel/StandIn", "lastTextCodePoints", "()Ljava/lang/String;"),
              "61 0 62 1f600");
    JNIEnv* env = jvmtest::Env();
    auto back =
        static_cast<jstring>(jvmtest::CallObject("com/vantrel/StandIn", "lastText", "()Ljava/lang/String;"));
    EXPECT_EQ(pf::jni::toUtf8(env, back), token);
    env->DeleteLocalRef(back);
}

// Checked JNI (-Xcheck:jni) warns on stdout whenever a thread holds more local
// references than it planned for; this catches what the VM prints meanwhile.
class StdoutCapture {
public:
    // Redirects the descriptor and not a C++ stream, because the VM writes to the process's stdout
    // by itself. The flush sends earlier buffered text to the real stdout first. The duplicated
    // descriptor keeps the temporary file open after fclose; without a file, stdout stays as it
    // was.
    StdoutCapture() {
        std::fflush(stdout);
        saved_ = dup(1);
        std::FILE* file = std::tmpfile();
        fd_ = file ? dup(fileno(file)) : -1;
        if (file) std::fclose(file);
        if (fd_ >= 0) dup2(fd_, 1);
    }
    ~StdoutCapture() { restore(); }
    // Can be called twice: saved_ becomes -1 the first time, so the destructor's later call only
    // returns the text already read.
    std::string restore() {
        if (saved_ < 0) return text_;
        // Text still in the buffer belongs to the capture, so it is flushed before stdout is
        // switched back.
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
        saved_ = -1;
        if (fd_ >= 0) {
            // fd_ and the redirected stdout share one file position, which stands at the end after
            // the writing. Without the rewind the loop would read nothing.
            lseek(fd_, 0, SEEK_SET);
            char buffer[4096];
            for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
                text_.append(buffer, static_cast<size_t>(n));
            close(fd_);
        }
        return text_;
    }

private:
    int saved_ = -1;
    int fd_ = -1;
    std::string text_;
};

TEST_F(JniHostChannelTest, AHundredThousandCallsLeaveTheLocalReferenceTableWhereItStarted) {
    JNIEnv* env = jvmtest::Env();
    // The record of calls would grow by a line for nearly every call, so it is off here; the
    // tracked objects are counted instead.
    jvmtest::CallVoid("com/vantrel/StandIn", "setRecording", "(Z)V", JNI_FALSE);
    jvmtest::CallVoid("com/vantrel/StandIn", "setTracking", "(Z)V", JNI_TRUE);
    JniHostChannel& channel = static_cast<JniHostChannel&>(KeshAdSDK::getChannel());
    constexpr int kCalls = 100000;
    std::string vmOutput;
    {
        // gtest reports on stdout as well, so the expectations stand after this block, where their
        // messages can be seen.
        StdoutCapture capture;
        // The mix: texts handed over, objects handed back, a throwing method,
        // a missing method and plain numbers.
        Throw("on_Rate");
        for (int i = 0; i < kCalls; ++i) {
            // Each branch runs 20000 times. The number in the texts makes every string handed over
            // a new one.
            switch (i % 5) {
                case 0:
                    channel.setAdjustEvent("t" + std::to_string(i));
                    break;
                case 1:
                    channel.hasVideo("p" + std::to_string(i));
                    break;
                case 2:
                    channel.getPackName();
                    break;
                case 3:
                    channel.onRate();
                    break;  // throws
                default:
                    channel.setRankValue(i, 0);
                    // Passes a text although the method does not exist, because a failed lookup
                    // must not leave the argument's reference behind either.
                    pf::jni::callStaticVoid(g_sKeshSDKClass, "noSuchMethod", "(Ljava/lang/String;)V",
                                            std::string("x"));
                    break;
            }
        }
        vmOutput = capture.restore();
    }
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(vmOutput.find("JNI local refs"), std::string::npos) << vmOutput.substr(0, 2000);
    EXPECT_EQ(vmOutput.find("WARNING"), std::string::npos) << vmOutput.substr(0, 2000);
    // Every string handed over and every object handed back (activities, package
    // names, exceptions) is collectable: no local reference holds one.
    const int tracked = jvmtest::CallInt("com/vantrel/StandIn", "trackedCount", "()I");
    // Every round of five tracks five objects: the adjust text, the video text, the activity, the
    // package name and the exception. 100000 / 5 rounds times 5 makes 100000. This check comes
    // first because zero live objects would mean nothing if none had been tracked.
    EXPECT_GE(tracked, kCalls / 5 * 5) << "the calls reached the host";
    EXPECT_EQ(jvmtest::CallInt("com/vantrel/StandIn", "liveTracked", "()I"), 0);
}

}  // namespace
