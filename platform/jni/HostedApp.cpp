#include "platform/jni/HostedApp.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/core/MainThread.h"
#include "platform/input/EventDispatcher.h"
#include "platform/jni/Jni.h"
#include "platform/render/Renderer.h"
#include "platform/storage/KeyValueStore.h"

namespace pf {
namespace jni {
namespace {

// MotionEvent's action numbers.
constexpr jint kTouchDown = 0;
constexpr jint kTouchUp = 1;
constexpr jint kTouchMove = 2;
constexpr jint kTouchCancel = 3;

// The largest frame the game draws, in pixels a side: beyond every phone and
// tablet screen, and a frame buffer (256 MiB) a device can still hold.
constexpr jint kMaxFramePx = 8192;

// The local static is built on first use, so no initialisation order matters. The function stays
// empty until registerHostedApp fills it, and nativeStart answers false while it is.
AppFactory& factory() {
    static AppFactory f;
    return f;
}

// Never destroyed: a host that ends the process without nativeStop (System.exit
// in on_Exit) must not have the game torn down by static destruction, under a
// frame or after the singletons it uses.
std::unique_ptr<Application>& running() {
    static auto* app = new std::unique_ptr<Application>();
    return *app;
}

// nativeStart and nativeStop replace the running game. A thread that calls
// either while another is at it is refused: it would tear down a game that is
// half started.
std::mutex& lifeCycle() {
    static auto* m = new std::mutex();
    return *m;
}

// Whether a game runs, for any thread to read; running() is the main thread's.
std::atomic<bool> g_live{false};

void stop() {
    if (!running()) return;
    g_live = false;
    running().reset();
    // The activity may start the game again in this process; it begins clean.
    EventDispatcher::getInstance().removeAllEventListeners();
    KeyValueStore::getInstance().close();
    // The host's render thread may end now: SDL's state of this thread (its error
    // text) goes with the game, not with the thread that SDL did not make.
    SDL_TLSCleanup();
}

// Frames are stepped and drawn on the main thread only: it owns the scene.
bool onMainThread(const char* what) {
    if (MainThread::isCurrent() && running()) return true;
    logFailure(what, std::string(what) + (g_live ? " was called off the game's main thread; ignored"
                                                 : " was called before nativeStart; ignored"));
    return false;
}

// A null array gives an empty list and null elements are skipped, so the result can be shorter
// than the array: "a", null, "b" gives two roots.
std::vector<std::string> strings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        // Released at the end of each pass, so a long array does not pile up local references.
        LocalRef item(env, env->GetObjectArrayElement(array, i));
        if (catchException(env, "reading nativeStart's asset roots")) break;
        if (item) out.push_back(toUtf8(env, static_cast<jstring>(item.get())));
    }
    return out;
}

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jobjectArray assetRoots, jstring saveDir, jint widthPx,
                             jint heightPx, jstring language) {
    std::unique_lock<std::mutex> lock(lifeCycle(), std::try_to_lock);
    if (!lock.owns_lock()) {
        logFailure("nativeStart", "nativeStart while another thread starts or stops the game; ignored");
        return JNI_FALSE;
    }
    if (g_live && !MainThread::isCurrent()) {
        logFailure(
            "nativeStart",
            "nativeStart was called off the thread of the running game; ignored (nativeStop it there first)");
        return JNI_FALSE;
    }
    // Refused before the old game stops: a bad start changes nothing.
    const std::string saveFolder = saveDir ? toUtf8(env, saveDir) : std::string();
    if (saveFolder.empty()) {
        logFailure("nativeStart",
                   "nativeStart needs the folder of the save file (the app's files folder); "
                   "no game started");
        return JNI_FALSE;
    }
    if (widthPx < 1 || heightPx < 1 || widthPx > kMaxFramePx || heightPx > kMaxFramePx) {
        logFailure("nativeStart", "nativeStart was given a frame of " + std::to_string(widthPx) + "x" +
                                      std::to_string(heightPx) + " pixels; it takes 1 to " +
                                      std::to_string(kMaxFramePx) + " a side; no game started");
        return JNI_FALSE;
    }
    if (running()) {
        logFailure("nativeStart", "nativeStart while the game runs: the old game stops first");
        stop();
    }
    if (!factory()) return JNI_FALSE;
    AppOptions options;
    options.width = widthPx;
    options.height = heightPx;
    options.assetRoots = strings(env, assetRoots);
    options.saveDir = saveFolder;
    options.lang = toUtf8(env, language);
    options.host = "phone";
    std::unique_ptr<Application> app = factory()();
    std::string error;
    running() = std::move(app);
    if (!running() || !running()->start(options, createHostedBackend(widthPx, heightPx), error)) {
        logFailure("nativeStart", "the game could not start: " + error);
        running().reset();
        return JNI_FALSE;
    }
    g_live = true;
    return JNI_TRUE;
}

void JNICALL nativeFrame(JNIEnv*, jclass, jfloat seconds) {
    if (onMainThread("nativeFrame")) running()->stepFrame(seconds);
}

HostedBackend* hostedBackend() {
    return running() ? dynamic_cast<HostedBackend*>(running()->getBackend()) : nullptr;
}

// Draws the frame with OpenGL ES into the host's EGL surface, current on this thread.
jboolean JNICALL nativeDraw(JNIEnv*, jclass) {
    if (!onMainThread("nativeDraw")) return JNI_FALSE;
    HostedBackend* hosted = hostedBackend();
    if (!hosted) return JNI_FALSE;
    hosted->drawInto(HostedDraw::GL_SURFACE);
    if (!hosted->renderer()) {
        logFailure("nativeDraw", "nativeDraw found no OpenGL ES context current on the game's thread");
        return JNI_FALSE;
    }
    return running()->renderFrame() ? JNI_TRUE : JNI_FALSE;
}

// The fallback: the frame drawn on the CPU and copied into the host's direct buffer.
jboolean JNICALL nativeDrawPixels(JNIEnv* env, jclass, jobject pixels, jint pitch) {
    if (!onMainThread("nativeDrawPixels")) return JNI_FALSE;
    HostedBackend* hosted = hostedBackend();
    if (!hosted) return JNI_FALSE;
    hosted->drawInto(HostedDraw::PIXELS);
    Renderer* renderer = hosted->renderer();
    if (!renderer || !running()->renderFrame()) return JNI_FALSE;
    // The host's buffer must hold the whole frame: never write past its end.
    void* address = pixels ? env->GetDirectBufferAddress(pixels) : nullptr;
    const jlong capacity = pixels ? env->GetDirectBufferCapacity(pixels) : -1;
    const jlong needed = static_cast<jlong>(pitch) * renderer->getHeight();
    if (!address || pitch < renderer->getWidth() * 4 || capacity < needed) {
        logFailure("nativeDrawPixels", "nativeDrawPixels wants a direct buffer of " +
                                           std::to_string(renderer->getHeight()) + " rows of at least " +
                                           std::to_string(renderer->getWidth() * 4) + " bytes");
        return JNI_FALSE;
    }
    return renderer->readPixels(address, pitch) ? JNI_TRUE : JNI_FALSE;
}

// GLSurfaceView.Renderer.onSurfaceCreated: a new EGL context, the old one gone with
// everything uploaded to it. Before nativeStart there is nothing to forget.
void JNICALL nativeSurfaceCreated(JNIEnv*, jclass) {
    if (!running()) return;
    if (!onMainThread("nativeSurfaceCreated")) return;
    if (HostedBackend* hosted = hostedBackend()) hosted->surfaceCreated();
}

void JNICALL nativeTouch(JNIEnv*, jclass, jint action, jint id, jfloat xPx, jfloat yPx) {
    MainThread::run([action, id, xPx, yPx]() {
        if (!running()) return;
        EventDispatcher& input = EventDispatcher::getInstance();
        const Vec2 world = Director::getInstance().convertToWorld(Vec2(xPx, yPx));
        switch (action) {
            case kTouchDown:
                input.dispatchTouchBegan(id, world);
                break;
            case kTouchMove:
                input.dispatchTouchMoved(id, world);
                break;
            case kTouchUp:
                input.dispatchTouchEnded(id, world);
                break;
            case kTouchCancel:
                input.dispatchTouchCancelled(id);
                break;
            default:
                break;
        }
    });
}

void JNICALL nativeBack(JNIEnv*, jclass) {
    MainThread::run([]() {
        if (!running()) return;
        // Press and release go out in one job, so no frame is stepped between them.
        EventDispatcher::getInstance().dispatchKeyPressed(KeyCode::KEY_BACK);
        EventDispatcher::getInstance().dispatchKeyReleased(KeyCode::KEY_BACK);
    });
}

void JNICALL nativePause(JNIEnv*, jclass) {
    MainThread::run([]() {
        if (running()) running()->enterBackground();
    });
}

void JNICALL nativeResume(JNIEnv*, jclass) {
    MainThread::run([]() {
        if (running()) running()->enterForeground();
    });
}

void JNICALL nativeStop(JNIEnv*, jclass) {
    std::unique_lock<std::mutex> lock(lifeCycle(), std::try_to_lock);
    if (!lock.owns_lock()) {
        logFailure("nativeStop", "nativeStop while another thread starts or stops the game; ignored");
        return;
    }
    if (g_live && !MainThread::isCurrent()) {
        logFailure("nativeStop", "nativeStop was called off the game's main thread; ignored");
        return;
    }
    stop();
}

}  // namespace

bool registerHostedApp(JNIEnv* env, const std::string& javaClass, AppFactory make) {
    factory() = std::move(make);
    jclass cls = findClass(env, javaClass);
    if (!cls) return false;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeStart"),
         const_cast<char*>("([Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;)Z"),
         reinterpret_cast<void*>(&nativeStart)},
        {const_cast<char*>("nativeFrame"), const_cast<char*>("(F)V"), reinterpret_cast<void*>(&nativeFrame)},
        {const_cast<char*>("nativeDraw"), const_cast<char*>("()Z"), reinterpret_cast<void*>(&nativeDraw)},
        {const_cast<char*>("nativeDrawPixels"), const_cast<char*>("(Ljava/nio/ByteBuffer;I)Z"),
         reinterpret_cast<void*>(&nativeDrawPixels)},
        {const_cast<char*>("nativeSurfaceCreated"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&nativeSurfaceCreated)},
        {const_cast<char*>("nativeTouch"), const_cast<char*>("(IIFF)V"),
         reinterpret_cast<void*>(&nativeTouch)},
        {const_cast<char*>("nativeBack"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeBack)},
        {const_cast<char*>("nativePause"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativePause)},
        {const_cast<char*>("nativeResume"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeResume)},
        {const_cast<char*>("nativeStop"), const_cast<char*>("()V"), reinterpret_cast<void*>(&nativeStop)},
    };
    env->RegisterNatives(cls, methods, static_cast<jint>(sizeof(methods) / sizeof(methods[0])));
    return !catchException(env, "binding the native methods of " + javaClass);
}

Application* getHostedApp() {
    return running().get();
}

}  // namespace jni
}  // namespace pf
