#include "tests/jni/Jvm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>

// Under LeakSanitizer (--sanitize): the Java VM keeps what it allocates until
// the process ends; the game's own leaks are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\n";
}

namespace jvmtest {
namespace {

JNIEnv* MakeVm() {
    // Has to live until JNI_CreateJavaVM returns, because the first option points into its buffer.
    std::string classPath = "-Djava.class.path=" + ClassesDir("host");
    // Serial GC: one collector thread on a small CI machine, and System.gc() is a full collection.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},         {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},        {const_cast<char*>("-Xmx128m"), nullptr},
        {const_cast<char*>("-XX:TieredStopAtLevel=1"), nullptr},
    };
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
    args.options = options;
    // An option the VM does not know makes the start fail, so checked JNI cannot be dropped
    // without notice.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    // Every test needs the VM and has nothing to fall back on, so the process ends here and in the
    // load check below.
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
    // A null load stands for a missing class as well as a missing method; in both cases the
    // pending exception printed next names the cause.
    if (!load || jni->ExceptionCheck()) {
        jni->ExceptionDescribe();
        std::fprintf(stderr, "JVM test: %s could not be loaded\n", BF_PHONE_LIBRARY);
        std::abort();
    }
    jni->DeleteLocalRef(standIn);
    return jni;
}

// Calls a static method with the caller's va_list through call(env, class, method,
// args); records a test failure when the method is missing or throws.
template <typename Result, typename Call>
Result CallStatic(const char* cls, const char* name, const char* signature, va_list args, Result fallback,
                  Call call) {
    JNIEnv* env = Env();
    jclass c = env->FindClass(cls);
    // GetStaticMethodID must not be given a null class, so a failed FindClass goes straight to the
    // failure branch.
    jmethodID id = c ? env->GetStaticMethodID(c, name, signature) : nullptr;
    Result out = fallback;
    if (!id) {
        // The failed lookup left an error pending, which would disturb the next JNI call.
        env->ExceptionClear();
        ADD_FAILURE() << "the stand-in has no " << cls << "." << name << signature;
    } else {
        out = call(env, c, id, args);
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << cls << "." << name << " threw";
            // What a throwing JNI call returns is undefined, so it is replaced before anyone can
            // use it.
            out = fallback;
        }
    }
    // The main thread is native code that never returns to Java, so the VM would not free this
    // reference by itself.
    if (c) env->DeleteLocalRef(c);
    return out;
}

// Reads JNI's modified UTF-8 unchanged, which equals UTF-8 for ASCII only. A null string becomes
// "".
std::string Utf(JNIEnv* env, jstring text) {
    if (!text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace

JNIEnv* Env() {
    // A function-local static is initialised once, on the first call, and the VM then stays until
    // the process ends.
    static JNIEnv* env = MakeVm();
    return env;
}

void CallVoid(const char* cls, const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    // A void call has no result to pass through the template, so an int stands in for it.
    CallStatic<int>(cls, name, signature, args, 0, [](JNIEnv* env, jclass c, jmethodID id, va_list a) {
        env->CallStaticVoidMethodV(c, id, a);
        return 0;
    });
    va_end(args);
}

std::string CallString(const char* cls, const char* name, const char* signature, ...) {
    va_list args;
    // The compiler cannot check the variable arguments, so their number and types have to match
    // the JNI signature.
    va_start(args, signature);
    // The stand-in's texts read here are ASCII; others go through the helper under test.
    std::string out = CallStatic<std::string>(
        cls, name, signature, args, std::string(), [](JNIEnv* env, jclass c, jmethodID id, va_list a) {
            auto text = static_cast<jstring>(env->CallStaticObjectMethodV(c, id, a));
            // Utf must not run while an exception is pending, so the empty text is returned before
            // it.
            if (env->ExceptionCheck()) return std::string();  // CallStatic reports it
            std::string utf = Utf(env, text);
            if (text) env->DeleteLocalRef(text);
            return utf;
        });
    va_end(args);
    return out;
}

bool CallBool(const char* cls, const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    const bool out = CallStatic<bool>(cls, name, signature, args, false,
                                      [](JNIEnv* env, jclass c, jmethodID id, va_list a) {
                                          return env->CallStaticBooleanMethodV(c, id, a) == JNI_TRUE;
                                      });
    va_end(args);
    return out;
}

int CallInt(const char* cls, const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    // The fallback is -1, so a failed call cannot pass for a real count: a test expecting 0 live
    // objects would still fail.
    const int out =
        CallStatic<int>(cls, name, signature, args, -1, [](JNIEnv* env, jclass c, jmethodID id, va_list a) {
            return static_cast<int>(env->CallStaticIntMethodV(c, id, a));
        });
    va_end(args);
    return out;
}

jobject CallObject(const char* cls, const char* name, const char* signature, ...) {
    va_list args;
    va_start(args, signature);
    // The reference goes to the caller undeleted, and it is null after a failure.
    jobject out = CallStatic<jobject>(cls, name, signature, args, nullptr,
                                      [](JNIEnv* env, jclass c, jmethodID id, va_list a) {
                                          return env->CallStaticObjectMethodV(c, id, a);
                                      });
    va_end(args);
    return out;
}

void SetStaticBool(const char* cls, const char* field, bool value) {
    JNIEnv* env = Env();
    jclass c = env->FindClass(cls);
    jfieldID id = c ? env->GetStaticFieldID(c, field, "Z") : nullptr;
    if (id)
        env->SetStaticBooleanField(c, id, value ? JNI_TRUE : JNI_FALSE);
    else
        ADD_FAILURE() << "no boolean field " << cls << "." << field;
    // Clears the error a missing class or field leaves; without one pending it does nothing.
    env->ExceptionClear();
    if (c) env->DeleteLocalRef(c);
}

void SetStaticString(const char* cls, const char* field, const std::string& value) {
    JNIEnv* env = Env();
    jclass c = env->FindClass(cls);
    jfieldID id = c ? env->GetStaticFieldID(c, field, "Ljava/lang/String;") : nullptr;
    if (id) {
        // The local reference ends with this block, but the static field keeps the string alive.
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
    // An empty record gives no line at all, so no calls means an empty list and not one empty
    // entry.
    for (std::string line; std::getline(lines, line);) out.push_back(line);
    return out;
}

std::vector<std::string> HostCalls(const std::string& method) {
    std::vector<std::string> out;
    // The opening bracket is part of the comparison, so "SetLevel" matches "SetLevel(7)" but not a
    // method whose name merely begins that way.
    for (const std::string& call : HostCalls())
        if (call.compare(0, method.size() + 1, method + "(") == 0) out.push_back(call);
    return out;
}

std::string ClassesDir(const std::string& variant) {
    return std::string(BF_JNI_CLASSES) + "/" + variant;
}

}  // namespace jvmtest
