#pragma once
// The platform's JNI helper: the Java VM, the calling thread's environment,
// classes by dotted name, methods by name and signature, and calls that never
// crash the game. A method that is missing or throws is a logged failure that
// answers the caller's fallback; every local reference made here is released.
#include <jni.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/jni/JniString.h"
#include "platform/jni/LocalRef.h"

namespace pf {
namespace jni {

// --- The VM and the threads

/// Keeps the VM that JNI_OnLoad (or a test that made one) hands over; nullptr forgets it.
void setJavaVM(JavaVM* vm);
JavaVM* getJavaVM();
/// The calling thread's environment; nullptr without a VM. A thread that is not
/// attached yet is attached, and detached again when the thread ends.
JNIEnv* getEnv();

// --- Classes

/// Classes are looked up through loader from now on (FindClass on a phone's own
/// native threads sees only the system classes); nullptr goes back to FindClass.
/// Classes found so far are forgotten.
void setClassLoader(JNIEnv* env, jobject loader);
/// Takes the loader of className, which FindClass must see on the calling thread
/// (JNI_OnLoad's does); false when it does not.
bool useClassLoaderOf(JNIEnv* env, const std::string& className);
/// A class by dotted name ("com.vantrel.KeshSDK"), kept as a global reference until
/// the loader changes; nullptr (logged) when there is none.
jclass findClass(JNIEnv* env, const std::string& className);

// --- Methods and failures

/// A method found on a class, ready to call on the calling thread.
struct Method {
    JNIEnv* env = nullptr;
    jclass cls = nullptr;  // global reference, owned by the class table
    jmethodID id = nullptr;
};

/// Finds a static method by dotted class name, name and JNI signature; false (logged) when missing.
bool findStaticMethod(Method& out, const std::string& className, const char* name, const char* signature);
/// The same for an instance method.
bool findMethod(Method& out, const std::string& className, const char* name, const char* signature);

/// Clears a pending Java exception and logs it as the failure of what; true if there was one.
bool catchException(JNIEnv* env, const std::string& what);
/// One line to the platform's log (logcat on a phone, stderr elsewhere). After a few
/// lines with the same key the rest are counted, not written: a host that fails every
/// frame must not flood the log.
void logFailure(const std::string& key, const std::string& line);

namespace detail {

// One argument of a call, converted for the JNI varargs: numbers pass as they are,
// texts become Java strings that live until the call is over.
template <typename T, typename = void>
struct Arg {
    static_assert(std::is_arithmetic<T>::value || std::is_convertible<T, jobject>::value,
                  "a Java call takes int, float, bool, text or a jobject");
    Arg(JNIEnv*, T v) : value(v) {}
    bool ok() const { return true; }
    T raw() const { return value; }
    T value;
};
template <typename T>
struct Arg<T, std::enable_if_t<std::is_convertible<const T&, std::string>::value>> {
    Arg(JNIEnv* env, const T& text) : ref(newString(env, std::string(text))) {}
    bool ok() const { return static_cast<bool>(ref); }
    jobject raw() const { return ref.get(); }
    LocalRef ref;
};
template <>
struct Arg<bool> {
    Arg(JNIEnv*, bool v) : value(v ? JNI_TRUE : JNI_FALSE) {}
    bool ok() const { return true; }
    jboolean raw() const { return value; }
    jboolean value;
};

template <typename... Args>
struct ArgList {
    ArgList([[maybe_unused]] JNIEnv* env, const Args&... args) : items(Arg<Args>(env, args)...) {}
    bool ok() const {
        return std::apply([](const auto&... a) { return (true && ... && a.ok()); }, items);
    }
    template <typename Call>
    auto apply(Call&& call) const {
        return std::apply([&](const auto&... a) { return call(a.raw()...); }, items);
    }
    std::tuple<Arg<Args>...> items;
};

std::string describe(const std::string& className, const char* name);
/// Whether obj may take an instance method of cls; logs when it may not.
bool checkInstance(JNIEnv* env, jobject obj, jclass cls, const std::string& what);

}  // namespace detail

// --- Calls: each finds the method, converts the arguments (int, float, bool,
// text, jobject), calls it and releases what it made. Missing, throwing or
// refused calls are logged and give the fallback.

/// A static void method; false when it did not run to the end.
template <typename... Args>
bool callStaticVoid(const std::string& className, const char* name, const char* signature,
                    const Args&... args) {
    Method m;
    if (!findStaticMethod(m, className, name, signature)) return false;
    detail::ArgList<Args...> list(m.env, args...);
    if (!list.ok()) return false;
    list.apply([&](auto... raw) { m.env->CallStaticVoidMethod(m.cls, m.id, raw...); });
    return !catchException(m.env, detail::describe(className, name));
}

/// A static boolean method, or fallback.
template <typename... Args>
bool callStaticBoolean(bool fallback, const std::string& className, const char* name, const char* signature,
                       const Args&... args) {
    Method m;
    if (!findStaticMethod(m, className, name, signature)) return fallback;
    detail::ArgList<Args...> list(m.env, args...);
    if (!list.ok()) return fallback;
    const jboolean result =
        list.apply([&](auto... raw) { return m.env->CallStaticBooleanMethod(m.cls, m.id, raw...); });
    if (catchException(m.env, detail::describe(className, name))) return fallback;
    return result == JNI_TRUE;
}

/// A static method that returns an object; an empty LocalRef when it failed (or returned null).
template <typename... Args>
LocalRef callStaticObject(const std::string& className, const char* name, const char* signature,
                          const Args&... args) {
    Method m;
    if (!findStaticMethod(m, className, name, signature)) return LocalRef();
    detail::ArgList<Args...> list(m.env, args...);
    if (!list.ok()) return LocalRef();
    LocalRef result(
        m.env, list.apply([&](auto... raw) { return m.env->CallStaticObjectMethod(m.cls, m.id, raw...); }));
    if (catchException(m.env, detail::describe(className, name))) return LocalRef();
    return result;
}

/// An instance method of className that returns a string, called on obj; fallback
/// when it failed, returned null, or obj is no instance of className.
template <typename... Args>
std::string callString(const std::string& fallback, jobject obj, const std::string& className,
                       const char* name, const char* signature, const Args&... args) {
    Method m;
    if (!obj || !findMethod(m, className, name, signature)) return fallback;
    if (!detail::checkInstance(m.env, obj, m.cls, detail::describe(className, name))) return fallback;
    detail::ArgList<Args...> list(m.env, args...);
    if (!list.ok()) return fallback;
    LocalRef result(m.env,
                    list.apply([&](auto... raw) { return m.env->CallObjectMethod(obj, m.id, raw...); }));
    if (catchException(m.env, detail::describe(className, name)) || !result) return fallback;
    return toUtf8(m.env, static_cast<jstring>(result.get()));
}

}  // namespace jni
}  // namespace pf
