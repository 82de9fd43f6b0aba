/*
 * Finds Java classes and methods for native code on whichever thread asks, and turns Java
 * exceptions into log lines. A method lookup gets the thread's environment from getEnv, then its
 * class from findClass, then the method id, and stops at the first step that fails. The VM pointer
 * is atomic; the classes found and the loader share one table under a mutex, which is not held
 * while a class loads. setJavaVM has to come first, since getEnv answers nullptr without a VM.
 */
#include "platform/jni/Jni.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace pf {
namespace jni {
namespace {

constexpr int kLinesPerKey = 5;

std::atomic<JavaVM*> g_vm{nullptr};

// Classes found so far (global references) and the loader they came from.
struct ClassTable {
    std::mutex mutex;
    std::map<std::string, jclass> classes;
    jobject loader = nullptr;  // global reference, or nullptr for FindClass
};

ClassTable& classTable() {
    static ClassTable table;
    return table;
}

// Detaches, when the thread ends, a thread that getEnv() attached.
struct Attachment {
    bool attached = false;
    ~Attachment() {
        JavaVM* vm = g_vm.load();
        if (attached && vm) vm->DetachCurrentThread();
    }
};
// One per thread: its destructor runs as the thread ends. The flag stays false on threads that
// were attached elsewhere, so those are not detached here.
thread_local Attachment t_attachment;

// JNI's FindClass wants slashes, so "java.lang.String" becomes "java/lang/String";
// ClassLoader.loadClass takes the dotted name as it is.
std::string slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// Deletes the table's global references; the caller holds the lock.
void forgetClasses(JNIEnv* env, ClassTable& table) {
    for (auto& entry : table.classes)
        if (env) env->DeleteGlobalRef(entry.second);
    table.classes.clear();
}

// The class through the loader (ClassLoader.loadClass), as a local reference.
jclass loadThrough(JNIEnv* env, jobject loader, const std::string& className) {
    LocalRef loaderClass(env, env->GetObjectClass(loader));
    jmethodID loadClass = env->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass",
                                           "(Ljava/lang/String;)Ljava/lang/Class;");
    if (catchException(env, "finding ClassLoader.loadClass") || !loadClass) return nullptr;
    LocalRef name = newString(env, className);
    if (!name) return nullptr;
    jobject found = env->CallObjectMethod(loader, loadClass, name.get());
    if (env->ExceptionCheck()) {
        // ClassNotFoundException: the caller logs the missing class once.
        env->ExceptionClear();
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    return static_cast<jclass>(found);
}

// Clears its own exceptions rather than call catchException, which comes back here for the text: a
// toString that throws would recurse.
std::string throwableText(JNIEnv* env, jthrowable thrown) {
    LocalRef cls(env, env->GetObjectClass(thrown));
    jmethodID toString = env->GetMethodID(static_cast<jclass>(cls.get()), "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck() || !toString) {
        env->ExceptionClear();
        return "a Java exception";
    }
    LocalRef text(env, env->CallObjectMethod(thrown, toString));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "a Java exception";
    }
    return toUtf8(env, static_cast<jstring>(text.get()));
}

// out is emptied first, so a failed lookup leaves no stale method in it. On success out.cls is the
// table's global reference: the caller must not delete it.
bool findAny(Method& out, const std::string& className, const char* name, const char* signature,
             bool isStatic) {
    out = Method();
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = findClass(env, className);
    if (!cls) return false;
    jmethodID id =
        isStatic ? env->GetStaticMethodID(cls, name, signature) : env->GetMethodID(cls, name, signature);
    if (env->ExceptionCheck() || !id) {
        env->ExceptionClear();  // NoSuchMethodError
        logFailure(detail::describe(className, name), "Java method " + detail::describe(className, name) +
                                                          " " + signature +
                                                          " is missing; using the fallback");
        return false;
    }
    out.env = env;
    out.cls = cls;
    out.id = id;
    return true;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    // Handing over the same VM again keeps the loader and the classes found so far.
    if (g_vm.exchange(vm) == vm) return;
    ClassTable& table = classTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // References of another VM are no use (and cannot be deleted through this one).
    table.classes.clear();
    table.loader = nullptr;
}

JavaVM* getJavaVM() {
    return g_vm.load();
}

JNIEnv* getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("brickfield native"), nullptr};
#ifdef __ANDROID__
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(&attached, &args) != JNI_OK) return nullptr;
    env = attached;
#else
    if (vm->AttachCurrentThread(&env, &args) != JNI_OK) return nullptr;
#endif
    t_attachment.attached = true;
    return static_cast<JNIEnv*>(env);
}

void setClassLoader(JNIEnv* env, jobject loader) {
    if (!env) return;
    ClassTable& table = classTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    // The same name may mean another class under the new loader, so the cache goes with the old
    // one. A jclass that findClass handed out earlier is invalid from here on, including one in a
    // Method still held.
    forgetClasses(env, table);
    if (table.loader) env->DeleteGlobalRef(table.loader);
    table.loader = loader ? env->NewGlobalRef(loader) : nullptr;
}

bool useClassLoaderOf(JNIEnv* env, const std::string& className) {
    if (!env) return false;
    LocalRef cls(env, env->FindClass(slashed(className).c_str()));
    if (env->ExceptionCheck() || !cls) {
        env->ExceptionClear();
        return false;
    }
    LocalRef classClass(env, env->GetObjectClass(cls.get()));
    jmethodID getLoader = env->GetMethodID(static_cast<jclass>(classClass.get()), "getClassLoader",
                                           "()Ljava/lang/ClassLoader;");
    if (catchException(env, "finding Class.getClassLoader") || !getLoader) return false;
    LocalRef loader(env, env->CallObjectMethod(cls.get(), getLoader));
    // Classes of the boot loader answer null here; the loader in use then stays as it was.
    if (catchException(env, "asking " + className + " for its class loader") || !loader) return false;
    setClassLoader(env, loader.get());
    return true;
}

jclass findClass(JNIEnv* env, const std::string& className) {
    if (!env) return nullptr;
    ClassTable& table = classTable();
    jobject loader = nullptr;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        auto it = table.classes.find(className);
        if (it != table.classes.end()) return it->second;
        // A local reference of our own keeps the loader alive after the lock is released, even if
        // setClassLoader deletes the global one meanwhile.
        if (table.loader) loader = env->NewLocalRef(table.loader);
    }
    // Not under the lock: loading may run Java code that calls back in here.
    jclass local = nullptr;
    if (loader) {
        local = loadThrough(env, loader, className);
        env->DeleteLocalRef(loader);
    } else {
        local = env->FindClass(slashed(className).c_str());
        if (env->ExceptionCheck()) {
            env->ExceptionClear();  // NoClassDefFoundError
            local = nullptr;
        }
    }
    if (!local) {
        logFailure(className, "Java class " + className + " is missing; its calls use their fallbacks");
        return nullptr;
    }
    // A local reference holds only on this thread and until the native call returns; the table's
    // entries serve other threads and later calls, so they must be global.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return nullptr;
    std::lock_guard<std::mutex> lock(table.mutex);
    // emplace leaves an entry that is already there alone, so threads racing for one name all get
    // the first reference stored.
    auto inserted = table.classes.emplace(className, global);
    if (!inserted.second) env->DeleteGlobalRef(global);  // another thread was quicker
    return inserted.first->second;
}

bool findStaticMethod(Method& out, const std::string& className, const char* name, const char* signature) {
    return findAny(out, className, name, signature, true);
}

bool findMethod(Method& out, const std::string& className, const char* name, const char* signature) {
    return findAny(out, className, name, signature, false);
}

bool catchException(JNIEnv* env, const std::string& what) {
    if (!env || !env->ExceptionCheck()) return false;
    // Fetched before the clear, which would lose it; cleared before its text is read, since JNI
    // allows hardly any call while an exception is pending.
    auto thrown = static_cast<jthrowable>(env->ExceptionOccurred());
    env->ExceptionClear();
    const std::string text = thrown ? throwableText(env, thrown) : std::string("a Java exception");
    if (thrown) env->DeleteLocalRef(thrown);
    logFailure(what, what + " threw " + text + "; using the fallback");
    return true;
}

void logFailure(const std::string& key, const std::string& line) {
    static std::mutex mutex;
    static std::map<std::string, int> counts;
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        count = ++counts[key];
    }
    // Failures 1 to 5 of a key are written in full, the 6th writes the closing notice, and from
    // the 7th on only the count grows.
    if (count > kLinesPerKey + 1) return;
    const std::string text = count <= kLinesPerKey ? line : key + ": further failures are not logged";
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_WARN, "brickfield", text.c_str());
#else
    std::fprintf(stderr, "brickfield: %s\n", text.c_str());
#endif
}

namespace detail {

std::string describe(const std::string& className, const char* name) {
    return className + "." + name;
}

bool checkInstance(JNIEnv* env, jobject obj, jclass cls, const std::string& what) {
    // Using a method id on an object of an unrelated class is undefined in JNI, so the type is
    // tested first. IsInstanceOf says yes to a null obj; callString turns null away before it gets
    // here.
    if (env->IsInstanceOf(obj, cls)) return true;
    logFailure(what, what + " was asked of an object of another class; using the fallback");
    return false;
}

}  // namespace detail

}  // namespace jni
}  // namespace pf
