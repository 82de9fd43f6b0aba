#pragma once
// A JNI local reference that is deleted when it goes out of scope. Native
// code that runs long (the main thread never returns to Java) must release
// every local reference it makes, or the thread's table fills up.
#include <jni.h>

#include <utility>

namespace pf {
namespace jni {

class LocalRef {
public:
    LocalRef() = default;
    /// Takes ownership of ref (may be null).
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() { reset(); }
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            reset();
            env_ = other.env_;
            ref_ = std::exchange(other.ref_, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    /// Deletes the reference now.
    void reset() {
        if (ref_ && env_) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    jobject ref_ = nullptr;
};

}  // namespace jni
}  // namespace pf
