#pragma once
// The phone's life cycle: the host activity drives the game through the
// native methods of the platform's Java class (GameLib.java). It starts the
// game on its render thread, which becomes the game's main thread, steps and
// draws a frame whenever it wants one (with OpenGL ES into its EGL surface,
// current on that thread; or, the fallback, into a buffer of pixels), and
// forwards touches, the Back key and going to the background and back. Calls
// from other threads are queued for the main thread's next frame.
#include <jni.h>

#include <functional>
#include <memory>
#include <string>

namespace pf {

class Application;

namespace jni {

using AppFactory = std::function<std::unique_ptr<Application>()>;

/// Binds the native methods that javaClass (dotted name) declares to the game that
/// factory makes; false (logged) when the class or one of its methods is missing.
bool registerHostedApp(JNIEnv* env, const std::string& javaClass, AppFactory factory);

/// The running application, or nullptr before nativeStart and after nativeStop.
Application* getHostedApp();

}  // namespace jni
}  // namespace pf
