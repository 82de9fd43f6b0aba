/*
 * Sets up EGL in a fixed order, display, config, pbuffer and context, and stops at the first
 * failure with a message in error_. A context that exists is the sign of success: ok(),
 * makeCurrent() and read() all go by context_. Handles are stored as soon as they are made, so
 * destroy() can free a half-finished setup, and it may be called again later.
 */
#include "tests/support/EglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace test {
namespace {

// eglGetError also resets the thread's error, so this must run right after the failed call, before
// any other EGL call.
std::string eglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof(code), "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

}  // namespace

EglSurface::EglSurface(int w, int h) : width_(w), height_(h) {
    // Mesa's surfaceless platform needs no display server and no GPU device.
    EGLDisplay display = EGL_NO_DISPLAY;
    // Asking without a display lists the client extensions. The result is null where EGL cannot
    // answer that, hence the check before strstr.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error_ = eglError("eglInitialize (Mesa's EGL: libegl-mesa0, libgl1-mesa-dri)");
        return;
    }
    display_ = display;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no match, so count is checked too. The sizes of 8 are minimums,
    // and the first config in EGL's own order is taken.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error_ = eglError("eglChooseConfig (an RGBA8 pbuffer for OpenGL ES 2)");
        return;
    }
    config_ = config;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        error_ = eglError("eglCreatePbufferSurface");
        return;
    }
    surface_ = surface;
    // eglCreateContext makes a context for the API bound to this thread, so OpenGL ES is bound
    // first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error_ = eglError("eglCreateContext (OpenGL ES 2)");
        return;
    }
    context_ = context;
    if (!makeCurrent()) {
        // The error is read before destroy(), whose EGL calls would replace it; destroy() then
        // clears context_, so ok() turns false.
        error_ = eglError("eglMakeCurrent");
        destroy();
    }
}

EglSurface::~EglSurface() {
    // The display stays initialised: EGL hands every caller the same one, and a
    // later surface of the same test may be using it already.
    destroy();
}

// False once destroy() has run. A context can be current on only one thread at a time, so the
// thread holding it has to call release() first.
bool EglSurface::makeCurrent() {
    return context_ && eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_),
                                      static_cast<EGLSurface>(surface_), static_cast<EGLContext>(context_));
}

void EglSurface::release() {
    if (display_)
        eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void EglSurface::destroy() {
    if (!display_) return;
    // Unbinds only if this context is current here, so another context in use on the thread stays
    // bound.
    if (context_ && eglGetCurrentContext() == static_cast<EGLContext>(context_)) release();
    if (context_) eglDestroyContext(static_cast<EGLDisplay>(display_), static_cast<EGLContext>(context_));
    if (surface_) eglDestroySurface(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_));
    context_ = nullptr;
    surface_ = nullptr;
}

// The context must be current on the calling thread. After destroy() the image comes back empty.
pf::PixelImage EglSurface::read() const {
    pf::PixelImage img;
    if (!context_) return img;
    img.width = width_;
    img.height = height_;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
    // Rows of 4-byte pixels need no padding at alignment 4. A leftover 8 would stretch a 3-pixel
    // row from 12 to 16 bytes and write past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    img.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are copied in reverse: at height 800, row 0
    // comes from row 799.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&img.rgba[row * static_cast<size_t>(y)],
                    &bottomUp[row * static_cast<size_t>(height_ - 1 - y)], row);
    return img;
}

}  // namespace test
