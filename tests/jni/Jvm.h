#pragma once
// The Java VM of the JVM test program: made once per process, with the stand-in
// host classes (java/host) on its class path, checked JNI (-Xcheck:jni) and the
// game's shared library loaded by the stand-in's class, as a phone loads it.
// The helpers here talk to the stand-in with plain JNI, apart from the helper
// under test.
#include <jni.h>

#include <string>
#include <vector>

namespace jvmtest {

/// The main thread's environment; makes the VM on first use.
JNIEnv* Env();

/// A Java string made for one helper call and deleted after it.
class JString {
public:
    JString(JNIEnv* env, const std::string& ascii) : env_(env), ref_(env->NewStringUTF(ascii.c_str())) {}
    ~JString() { env_->DeleteLocalRef(ref_); }
    JString(const JString&) = delete;
    JString& operator=(const JString&) = delete;
    jstring get() const { return ref_; }

private:
    JNIEnv* env_;
    jstring ref_;
};

/// A static void method of cls (slashed name) with args; fails the test if it throws.
void CallVoid(const char* cls, const char* name, const char* signature, ...);
/// A static method returning a string; "" if it throws (the test fails).
std::string CallString(const char* cls, const char* name, const char* signature, ...);
/// A static method returning a boolean; false if it throws (the test fails).
bool CallBool(const char* cls, const char* name, const char* signature, ...);
/// A static method returning an int.
int CallInt(const char* cls, const char* name, const char* signature, ...);
/// A static method returning an object (a local reference the caller deletes).
jobject CallObject(const char* cls, const char* name, const char* signature, ...);

void SetStaticBool(const char* cls, const char* field, bool value);
void SetStaticString(const char* cls, const char* field, const std::string& value);

// --- The stand-in host (com.vantrel.StandIn)
/// Forgets every call and answer setting.
void ClearHost();
/// Every call the host got since the last clear, as "Method(arg,…)", texts quoted.
std::vector<std::string> HostCalls();
/// The calls of one method.
std::vector<std::string> HostCalls(const std::string& method);

/// Folder of the compiled stand-in classes: "host", "noactivity" or "nopackage".
std::string ClassesDir(const std::string& variant);

}  // namespace jvmtest
