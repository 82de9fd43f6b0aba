// The phone's life cycle as the host activity drives it through GameLib.java's
// native methods: start on the render thread, frames stepped and drawn into the
// activity's buffer (the fallback without OpenGL ES; the GL frames are
// GlesDrawTest's), touches and Back, background and foreground, calls from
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
#include "platform/files/FileUtils.h"
#include "platform/jni/HostedApp.h"
#include "platform/jni/Jni.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "tests/jni/HostedFixture.h"
#include "tests/jni/Jvm.h"

namespace {

using jvmtest::kGameLib;
using jvmtest::kHeight;
using jvmtest::kWidth;
constexpr const char* kApkAssets = BF_TEST_APK "/assets";

class HostedAppTest : public jvmtest::HostedFixture {};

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
