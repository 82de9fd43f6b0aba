#pragma once
// An OpenGL ES 2 context on Mesa's surfaceless EGL platform with a pbuffer of
// its own, current on the creating thread: GL drawing with no display and no
// GPU (llvmpipe draws), as the GL renderer's tests need it.
#include <string>

#include "platform/render/Renderer.h"

namespace test {

class EglSurface {
public:
    /// A pbuffer of w × h pixels and a context, made current; ok() tells whether it worked.
    EglSurface(int w, int h);
    ~EglSurface();
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    bool ok() const { return context_ != nullptr; }
    /// Why there is no context, for a skipped test's message.
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Makes this context current on the calling thread (another thread's, say).
    bool makeCurrent();
    /// Leaves no context current on the calling thread.
    void release();
    /// Destroys the context and the surface, as a phone does with a lost surface.
    void destroy();
    /// The bound framebuffer's pixels (the pbuffer's, unless a test bound another), rows
    /// from the top, as the host would show them.
    pf::PixelImage read() const;

private:
    void* display_ = nullptr;
    void* config_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string error_;
};

}  // namespace test
