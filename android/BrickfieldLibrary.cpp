// The phone's entry point: JNI_OnLoad runs when the host app loads
// libbrickfield.so. It keeps the Java VM, takes the host's class loader (the
// game's own native threads would not see the host's classes), sends the
// game's host calls over JNI and binds the life-cycle methods of GameLib.java
// to the game. Nothing runs until the host activity calls nativeStart.
#include <jni.h>

#include <memory>

#include "app/AppDelegate.h"
#include "host/HostConfig.h"
#include "host/JniHostChannel.h"
#include "host/KeshAdSDK.h"
#include "platform/jni/HostedApp.h"
#include "platform/jni/Jni.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    pf::jni::setJavaVM(vm);
    JNIEnv* env = pf::jni::getEnv();
    if (!env) return JNI_ERR;
    if (!pf::jni::useClassLoaderOf(env, g_sKeshSDKClass)) {
        pf::jni::logFailure("JNI_OnLoad", std::string("the host has no ") + g_sKeshSDKClass +
                                              "; host calls will use their fallbacks");
    }
    KeshAdSDK::setChannel(std::make_unique<JniHostChannel>());
    pf::jni::registerHostedApp(env, host_config::GameLibClass(), []() -> std::unique_ptr<pf::Application> {
        return std::make_unique<AppDelegate>();
    });
    return JNI_VERSION_1_6;
}
