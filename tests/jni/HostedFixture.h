#pragma once
// What the tests of the phone's life cycle share: a game started through
// GameLib.nativeStart on this thread (the host's render thread) with a fresh
// save folder, frames, touches and taps through GameLib's natives, and calls
// from a native thread of their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/Director.h"
#include "platform/jni/Jni.h"
#include "platform/ui/Widget.h"
#include "scenes/HelloWorld.h"
#include "tests/jni/Jvm.h"

namespace jvmtest {

constexpr const char* kGameLib = "com/vantrel/pf/GameLib";
constexpr int kWidth = 450;
constexpr int kHeight = 800;

class HostedFixture : public testing::Test {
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
        // As the host passes them: its APK (getPackageCodePath()) and the folder of the assets in it.
        jobjectArray roots = env->NewObjectArray(1, stringClass, nullptr);
        env->SetObjectArrayElement(roots, 0, jvmtest::JString(env, BF_TEST_APK "/assets").get());
        jstring save = folder ? env->NewStringUTF(folder) : nullptr;
        const bool ok = env->CallStaticBooleanMethod(lib, start, roots, save, width, height,
                                                     jvmtest::JString(env, "en").get()) == JNI_TRUE;
        EXPECT_FALSE(env->ExceptionCheck());
        if (save) env->DeleteLocalRef(save);
        env->DeleteLocalRef(roots);
        env->DeleteLocalRef(stringClass);
        return ok;
    }
    /// A GameLib method without arguments (nativeFrame: a frame of 1/60 s) from the
    /// calling thread's environment.
    static void CallHere(const char* method) {
        JNIEnv* env = pf::jni::getEnv();
        // The library's class lookup: a native thread's FindClass sees only Java's own classes.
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
    /// The fallback draw: the frame copied into the host's buffer.
    static bool Draw(jobject buffer, int pitch) {
        return jvmtest::CallBool(kGameLib, "nativeDrawPixels", "(Ljava/nio/ByteBuffer;I)Z", buffer, pitch);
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
    /// Runs a GameLib method from a native thread of its own (attached to the VM).
    static void FromAnotherThread(const char* method) {
        std::thread other([method]() { CallHere(method); });
        other.join();
    }

    std::string saveDir;
};

}  // namespace jvmtest
