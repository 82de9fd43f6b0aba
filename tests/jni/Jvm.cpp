#include "tests/jni/Jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace jvmtest {
namespace {

JNIEnv* MakeVm() {
    std::string classPath = "-Djava.class.path=" + ClassesDir("host");
    // Serial GC: one collector thread on a small CI machine, and System.gc() is a full collection.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        std::fprintf(stderr, "JVM test: no Java VM could be made\n");
        std::abort();
    }
    auto* jni = static_cast<JNIEnv*>(env);
    // The host app loads the library through one of its own classes; so do we.
    JString path(jni, BF_PHONE_LIBRARY);
    jclass standIn = jni->FindClass("com/vantrel/StandIn");
    jmethodID load = standIn ? jni->GetStaticMethodID(standIn, "load", "(Ljava/lang/String;)V") : nullptr;
    if (load) jni->CallStaticVoidMethod(standIn, load, path.get());
    if (!load || jni->ExceptionCheck()) {
        jni->ExceptionDescribe();
        std::fprintf(stderr, "JVM test: %s could not be loaded\n", BF_PHONE_LIBRARY);
        std::abort();
    }
    jni->DeleteLocalRef(standIn);
    return jni;
}

// Finds the class and static method; records a test failure when either is missing.
jmethodID Static(JNIEnv* env, const char* cls, const char* name, const char* signature, jclass& outClass) {
    outClass = env->FindClass(cls);
    jmethodID id = outClass ? env->GetStaticMethodID(outClass, name, signature) : nullptr;
    if (!id) {
        env->ExceptionClear();
        ADD_FAILURE() << "the stand-in has no " << cls << "." << name << signature;
    }
    return id;
}

void Check(JNIEnv* env, const char* cls, const char* name) {
    if (!env->ExceptionCheck()) return;
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << cls << "." << name << " threw";
}

std::string Utf(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

JNIEnv* Env() {
    static JNIEnv* env = MakeVm();
    return env;
}

void CallVoid(const char* cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass c = nullptr;
    jmethodID id = Static(env, cls, name, signature, c);
    if (id) {
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(c, id, args);
        va_end(args);
        Check(env, cls, name);
    }
    if (c) env->DeleteLocalRef(c);
}

std::string CallString(const char* cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass c = nullptr;
    jmethodID id = Static(env, cls, name, signature, c);
    std::string out;
    if (id) {
        va_list args;
        va_start(args, signature);
        auto text = static_cast<jstring>(env->CallStaticObjectMethodV(c, id, args));
        va_end(args);
        Check(env, cls, name);
        // The stand-in's texts in these helpers are ASCII or read through the helper under test.
        out = Utf(env, text);
        if (text) env->DeleteLocalRef(text);
    }
    if (c) env->DeleteLocalRef(c);
    return out;
}

int CallInt(const char* cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass c = nullptr;
    jmethodID id = Static(env, cls, name, signature, c);
    int out = -1;
    if (id) {
        va_list args;
        va_start(args, signature);
        out = env->CallStaticIntMethodV(c, id, args);
        va_end(args);
        Check(env, cls, name);
    }
    if (c) env->DeleteLocalRef(c);
    return out;
}

jobject CallObject(const char* cls, const char* name, const char* signature, ...) {
    JNIEnv* env = Env();
    jclass c = nullptr;
    jmethodID id = Static(env, cls, name, signature, c);
    jobject out = nullptr;
    if (id) {
        va_list args;
        va_start(args, signature);
        out = env->CallStaticObjectMethodV(c, id, args);
        va_end(args);
        Check(env, cls, name);
    }
    if (c) env->DeleteLocalRef(c);
    return out;
}

void SetStaticBool(const char* cls, const char* field, bool value) {
    JNIEnv* env = Env();
    jclass c = env->FindClass(cls);
    jfieldID id = c ? env->GetStaticFieldID(c, field, "Z") : nullptr;
    if (id) env->SetStaticBooleanField(c, id, value ? JNI_TRUE : JNI_FALSE);
    else ADD_FAILURE() << "no boolean field " << cls << "." << field;
    env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
}

void SetStaticString(const char* cls, const char* field, const std::string& value) {
    JNIEnv* env = Env();
    jclass c = env->FindClass(cls);
    jfieldID id = c ? env->GetStaticFieldID(c, field, "Ljava/lang/String;") : nullptr;
    if (id) {
        JString text(env, value);
        env->SetStaticObjectField(c, id, text.get());
    } else {
        ADD_FAILURE() << "no text field " << cls << "." << field;
    }
    env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
}

void ClearHost() {
    CallVoid("com/vantrel/StandIn", "clear", "()V");
}

std::vector<std::string> HostCalls() {
    std::vector<std::string> out;
    std::istringstream lines(CallString("com/vantrel/StandIn", "calls", "()Ljava/lang/String;"));
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

std::vector<std::string> HostCalls(const std::string& method) {
    std::vector<std::string> out;
    for (const std::string& call : HostCalls())
        if (call.compare(0, method.size() + 1, method + "(") == 0) out.push_back(call);
    return out;
}

std::string ClassesDir(const std::string& variant) {
    return std::string(BF_JNI_CLASSES) + "/" + variant;
}

}  // namespace jvmtest
