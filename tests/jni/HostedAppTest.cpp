// The phone's life cycle as the host activity drives it through GameLib.java's
// native methods: start on the render thread, frames stepped and drawn into the
// activity's buffer, touches and Back, background and foreground, calls from
// another thread queued for the next frame, stop and start again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/GamePlayTest.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/core/MainThread.h"
#include "platform/files/FileUtils.h"
#include "platform/jni/HostedApp.h"
#include "platform/jni/Jni.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "tests/jni/Jvm.h"

namespace {

constexpr const char* kGameLib = "com/vantrel/pf/GameLib";
constexpr int kWidth = 450;
constexpr int kHeight = 800;
constexpr const char* kApkAssets = BF_TEST_APK "/assets";

class HostedAppTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(jvmtest::Env(), nullptr);
        jvmtest::ClearHost();
        std::string tmpl = (std::filesystem::temp_directory_path() / "brickfield-jni-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        saveDir = tmpl;
    }
    void TearDown() override {
        jvmtest::CallVoid(kGameLib, "nativeStop", "()V");
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
        jvmtest::ClearHost();
    }

    bool Start(int width = kWidth, int height = kHeight, bool hostDebug = false) {
        JNIEnv* env = jvmtest::Env();
        jclass stringClass = env->FindClass("java/lang/String");
        // As the host passes them: its APK (getPackageCodePath()) and the folder of the assets in it.
        jobjectArray roots = env->NewObjectArray(1, stringClass, nullptr);
        env->SetObjectArrayElement(roots, 0, jvmtest::JString(env, kApkAssets).get());
        const bool ok = jvmtest::CallBool(
            kGameLib, "nativeStart", "([Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;Z)Z", roots,
            jvmtest::JString(env, saveDir).get(), width, height, jvmtest::JString(env, "en").get(),
            hostDebug ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef(roots);
        env->DeleteLocalRef(stringClass);
        return ok;
    }
    static bool Draw(jobject buffer, int pitch) {
        return jvmtest::CallBool(kGameLib, "nativeDraw", "(Ljava/nio/ByteBuffer;I)Z", buffer, pitch);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            jvmtest::CallVoid(kGameLib, "nativeFrame", "(F)V", static_cast<jdouble>(1.0 / 60.0));
    }
    static void Touch(int action, pf::Vec2 world) {
        const pf::Vec2 px = pf::Director::getInstance().convertToPixel(world);
        jvmtest::CallVoid(kGameLib, "nativeTouch", "(IIFF)V", action, 0, static_cast<jdouble>(px.x),
                          static_cast<jdouble>(px.y));
    }
    /// Down and up on the centre of a node of the running scene's layout, a frame apart.
    static void TapNode(const pf::Node* node) {
        const pf::Size& s = node->getContentSize();
        const pf::Vec2 at = node->convertToWorldSpace(pf::Vec2(s.width / 2, s.height / 2));
        Touch(0, at);
        Frames(1);
        Touch(1, at);
        Frames(1);
    }
    static pf::Node* HomeButton(const std::string& name) {
        auto* home = dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene());
        return home && home->GetRootNode() ? home->GetRootNode()->getChildByName(name) : nullptr;
    }
    /// Runs a GameLib method from a native thread of its own (attached to the VM);
    /// nativeFrame gets a frame of 1/60 s.
    static void FromAnotherThread(const char* method) {
        std::thread other([method]() {
            JNIEnv* env = pf::jni::getEnv();
            // The library's class lookup: a native thread's FindClass sees only Java's own classes.
            jclass lib = pf::jni::findClass(env, "com.vantrel.pf.GameLib");
            ASSERT_NE(lib, nullptr);
            const bool frame = std::string(method) == "nativeFrame";
            jmethodID id = env->GetStaticMethodID(lib, method, frame ? "(F)V" : "()V");
            ASSERT_NE(id, nullptr) << method;
            if (frame) {
                env->CallStaticVoidMethod(lib, id, static_cast<jdouble>(1.0 / 60.0));
            } else {
                env->CallStaticVoidMethod(lib, id);
            }
            EXPECT_FALSE(env->ExceptionCheck());
        });
        other.join();
    }

    std::string saveDir;
};

TEST_F(HostedAppTest, TheHostActivityStartsTheGameOnItsThread) {
    ASSERT_TRUE(Start());
    ASSERT_NE(pf::jni::getHostedApp(), nullptr);
    EXPECT_TRUE(pf::MainThread::isCurrent()) << "the starting thread is the game's main thread";
    Frames(2);
    EXPECT_NE(dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene()), nullptr);
    // Start-up reports the progress over JNI: the library's own channel is in place.
    EXPECT_EQ(jvmtest::HostCalls("SetLevel"), std::vector<std::string>{"SetLevel(0)"});
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saveDir) / "brickfield.db"));
    // Every file comes straight out of the APK; nothing is unpacked beside the save.
    EXPECT_EQ(pf::FileUtils::getInstance().getAssetRoots(), std::vector<std::string>{kApkAssets});
    EXPECT_EQ(pf::FileUtils::getInstance().fullPathForFilename("img/img.png"),
              std::string(kApkAssets) + "/img/img.png");
    for (const auto& entry : std::filesystem::directory_iterator(saveDir))
        EXPECT_NE(entry.path().filename(), "assets") << "the assets were unpacked";
}

TEST_F(HostedAppTest, FramesAreDrawnIntoTheActivitysBuffer) {
    ASSERT_TRUE(Start());
    Frames(30);
    JNIEnv* env = jvmtest::Env();
    const int pitch = kWidth * 4 + 64;  // rows with padding, as a surface may have
    std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * kHeight, 0);
    jobject buffer = env->NewDirectByteBuffer(pixels.data(), static_cast<jlong>(pixels.size()));
    EXPECT_TRUE(Draw(buffer, pitch));

    // The same frame as the renderer holds it, row by row, and not one colour.
    pf::PixelImage frame = pf::jni::getHostedApp()->getBackend()->renderer()->readPixels();
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    bool same = true;
    for (int y = 0; y < kHeight && same; ++y)
        same = std::equal(frame.rgba.begin() + y * kWidth * 4, frame.rgba.begin() + (y + 1) * kWidth * 4,
                          pixels.begin() + y * pitch);
    EXPECT_TRUE(same);
    EXPECT_NE(frame.at(10, 10), frame.at(kWidth / 2, kHeight / 2)) << "the home screen, not a blank frame";

    // A buffer too small for the frame is refused, never written past its end.
    jobject small = env->NewDirectByteBuffer(pixels.data(), static_cast<jlong>(kWidth * 4 * 10));
    EXPECT_FALSE(Draw(small, kWidth * 4));
    EXPECT_FALSE(Draw(buffer, kWidth)) << "a pitch shorter than a row";
    EXPECT_FALSE(Draw(nullptr, pitch));
    env->DeleteLocalRef(small);
    env->DeleteLocalRef(buffer);
}

TEST_F(HostedAppTest, TouchesAndBackReachTheGame) {
    ASSERT_TRUE(Start());
    Frames(60);
    // Back on the home screen hands leaving the app to the host.
    jvmtest::CallVoid(kGameLib, "nativeBack", "()V");
    Frames(1);
    EXPECT_EQ(jvmtest::HostCalls("on_Exit"), std::vector<std::string>{"on_Exit()"});

    pf::Node* play = HomeButton("BtnPlay");
    ASSERT_NE(play, nullptr);
    TapNode(play);
    Frames(2);
    EXPECT_NE(dynamic_cast<GamePlayTest*>(pf::Director::getInstance().getRunningScene()), nullptr)
        << "the play button started a level";
}

TEST_F(HostedAppTest, BackgroundStopsTheFramesAndForegroundResumesThem) {
    ASSERT_TRUE(Start());
    Frames(2);
    pf::Director& director = pf::Director::getInstance();
    jvmtest::CallVoid(kGameLib, "nativePause", "()V");
    EXPECT_TRUE(pf::jni::getHostedApp()->isInBackground());
    EXPECT_FALSE(director.isAnimating());
    jvmtest::CallVoid(kGameLib, "nativeResume", "()V");
    EXPECT_FALSE(pf::jni::getHostedApp()->isInBackground());
    EXPECT_TRUE(director.isAnimating());
}

TEST_F(HostedAppTest, CallsFromAnotherThreadWaitForTheNextFrame) {
    ASSERT_TRUE(Start());
    Frames(2);
    FromAnotherThread("nativePause");
    EXPECT_FALSE(pf::jni::getHostedApp()->isInBackground()) << "nothing ran on the other thread";
    const uint64_t frames = pf::Director::getInstance().getTotalFrames();
    FromAnotherThread("nativeFrame");
    EXPECT_EQ(pf::Director::getInstance().getTotalFrames(), frames) << "frames are the main thread's";
    EXPECT_FALSE(pf::jni::getHostedApp()->isInBackground());
    Frames(1);
    EXPECT_TRUE(pf::jni::getHostedApp()->isInBackground()) << "it ran at the start of the frame";
    FromAnotherThread("nativeResume");
    Frames(1);
    EXPECT_FALSE(pf::jni::getHostedApp()->isInBackground());
    FromAnotherThread("nativeStop");
    EXPECT_NE(pf::jni::getHostedApp(), nullptr) << "only the main thread stops the game";
}

TEST_F(HostedAppTest, StopsAndStartsAgainAndRefusesAFrameOfNothing) {
    ASSERT_TRUE(Start());
    Frames(2);
    jvmtest::CallVoid(kGameLib, "nativeStop", "()V");
    EXPECT_EQ(pf::jni::getHostedApp(), nullptr);
    Frames(2);  // a frame after the stop does nothing
    EXPECT_FALSE(Start(0, 0));
    EXPECT_EQ(pf::jni::getHostedApp(), nullptr);
    ASSERT_TRUE(Start());
    Frames(2);
    EXPECT_NE(dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene()), nullptr);
}

TEST_F(HostedAppTest, HostDebugGivesEveryFallback) {
    ASSERT_TRUE(Start(kWidth, kHeight, true));
    Frames(2);
    EXPECT_TRUE(jvmtest::HostCalls().empty()) << "start-up reports nothing to the host";
}

}  // namespace
