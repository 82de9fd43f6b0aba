// The phone's life cycle as the host activity drives it through GameLib.java's
// native methods: start on the render thread, frames stepped and drawn into the
// activity's buffer, touches and Back, background and foreground, calls from
// another thread queued for the next frame, stop and start again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/GamePlayTest.h"
#include "host/HostConfig.h"
#include "platform/app/Application.h"
#include "platform/core/Director.h"
#include "platform/core/MainThread.h"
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

    bool Start(int width = kWidth, int height = kHeight) { return StartIn(saveDir.c_str(), width, height); }
    /// nativeStart from the calling thread (attached to the VM if it is not the
    /// test's), with a save folder (null: none) and a frame size.
    static bool StartIn(const char* folder, int width = kWidth, int height = kHeight) {
        JNIEnv* env = pf::jni::getEnv();
        jclass lib = pf::jni::findClass(env, "com.vantrel.pf.GameLib");
        jmethodID start =
            lib ? env->GetStaticMethodID(lib, "nativeStart",
                                         "([Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;)Z")
                : nullptr;
        if (!start) {
            ADD_FAILURE() << "GameLib has no nativeStart";
            return false;
        }
        jclass stringClass = env->FindClass("java/lang/String");
        jobjectArray roots = env->NewObjectArray(2, stringClass, nullptr);
        env->SetObjectArrayElement(roots, 0, jvmtest::JString(env, BF_ASSET_DIR).get());
        env->SetObjectArrayElement(roots, 1, jvmtest::JString(env, BF_BUILD_ASSET_DIR).get());
        jstring save = folder ? env->NewStringUTF(folder) : nullptr;
        const bool ok = env->CallStaticBooleanMethod(lib, start, roots, save, width, height,
                                                     jvmtest::JString(env, "en").get()) == JNI_TRUE;
        EXPECT_FALSE(env->ExceptionCheck());
        if (save) env->DeleteLocalRef(save);
        env->DeleteLocalRef(roots);
        env->DeleteLocalRef(stringClass);
        return ok;
    }
    /// A GameLib method without arguments from the calling thread's environment.
    static void CallHere(const char* method) {
        JNIEnv* env = pf::jni::getEnv();
        jclass lib = pf::jni::findClass(env, "com.vantrel.pf.GameLib");
        const bool frame = std::string(method) == "nativeFrame";
        jmethodID id = lib ? env->GetStaticMethodID(lib, method, frame ? "(F)V" : "()V") : nullptr;
        ASSERT_NE(id, nullptr) << method;
        if (frame) {
            env->CallStaticVoidMethod(lib, id, static_cast<jdouble>(1.0 / 60.0));
        } else {
            env->CallStaticVoidMethod(lib, id);
        }
        EXPECT_FALSE(env->ExceptionCheck());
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
        std::thread other([method]() { CallHere(method); });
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

TEST_F(HostedAppTest, AStartFromAnotherThreadLeavesTheRunningGameAlone) {
    ASSERT_TRUE(Start());
    Frames(2);
    pf::Application* game = pf::jni::getHostedApp();
    bool started = true;
    std::thread other([&started, this]() { started = StartIn(saveDir.c_str()); });
    other.join();
    EXPECT_FALSE(started) << "only the game's own thread may start it again";
    EXPECT_EQ(pf::jni::getHostedApp(), game);
    EXPECT_TRUE(pf::MainThread::isCurrent()) << "the game stays on its thread";
    const uint64_t frames = pf::Director::getInstance().getTotalFrames();
    Frames(1);
    EXPECT_EQ(pf::Director::getInstance().getTotalFrames(), frames + 1);
}

TEST_F(HostedAppTest, TwoThreadsStartingAtOnceGetOneGame) {
    // Both threads call nativeStart at the same moment; the one that got the game
    // steps it and stops it on its own thread once both have their answer.
    std::atomic<int> ready{0}, answered{0}, games{0};
    auto render = [&]() {
        ++ready;
        while (ready < 2) std::this_thread::yield();
        const bool mine = StartIn(saveDir.c_str());
        if (mine) ++games;
        ++answered;
        while (answered < 2) std::this_thread::yield();
        if (!mine) return;
        CallHere("nativeFrame");
        CallHere("nativeFrame");
        EXPECT_NE(dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene()), nullptr);
        CallHere("nativeStop");
    };
    std::thread a(render), b(render);
    a.join();
    b.join();
    EXPECT_EQ(games, 1) << "one game, on the thread that got it";
    EXPECT_EQ(pf::jni::getHostedApp(), nullptr) << "its thread stopped it";
}

TEST_F(HostedAppTest, AStartWithoutASaveFolderOrWithAnImpossibleFrameStartsNothing) {
    // No save folder must never mean one of the desktop's: point those at a folder we can watch.
    const std::filesystem::path desktop = std::filesystem::path(saveDir) / "desktop";
    std::filesystem::create_directories(desktop);
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string keptXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", desktop.c_str(), 1);
    const std::string folder = (std::filesystem::path(saveDir) / "phone").string();
    std::filesystem::create_directories(folder);
    struct Case {
        const char* what;
        const char* folder;
        int width, height;
    };
    const Case cases[] = {
        {"no save folder", nullptr, kWidth, kHeight},
        {"an empty save folder", "", kWidth, kHeight},
        {"a frame of 2147483647 x 2147483647", folder.c_str(), 2147483647, 2147483647},
        {"a frame wider than 8192", folder.c_str(), 8193, kHeight},
        {"a frame taller than 8192", folder.c_str(), kWidth, 100000},
        {"a frame of no width", folder.c_str(), 0, kHeight},
        {"a frame of negative height", folder.c_str(), kWidth, -800},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(StartIn(c.folder, c.width, c.height)) << c.what;
        EXPECT_EQ(pf::jni::getHostedApp(), nullptr) << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(desktop)) << c.what << " wrote a save outside the app";
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << c.what;
    }
    // The largest frame it takes, and then the usual start, both work.
    EXPECT_TRUE(StartIn(folder.c_str(), 8192, 16)) << "8192 pixels a side is allowed";
    EXPECT_TRUE(StartIn(folder.c_str()));
    Frames(2);
    EXPECT_NE(dynamic_cast<HelloWorld*>(pf::Director::getInstance().getRunningScene()), nullptr);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "brickfield.db"));
    if (oldXdg) {
        setenv("XDG_DATA_HOME", keptXdg.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(HostedAppTest, OnlyTheBuildSettingTurnsTheHostOff) {
    // The host cannot switch its own calls off: nativeStart takes no debug flag.
    JNIEnv* env = jvmtest::Env();
    jclass lib = env->FindClass(kGameLib);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(env->GetStaticMethodID(lib, "nativeStart",
                                     "([Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;Z)Z"),
              nullptr);
    env->ExceptionClear();
    env->DeleteLocalRef(lib);
    ASSERT_TRUE(Start());
    Frames(2);
    EXPECT_EQ(jvmtest::HostCalls().empty(), host_config::DebugBuild())
        << "start-up reports the progress unless the library was built with BF_HOST_DEBUG";
}

}  // namespace
