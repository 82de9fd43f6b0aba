// The phone's frame, drawn where the host activity says: with OpenGL ES into
// its EGL surface (a GLSurfaceView's render thread, which is the game's main
// thread, with the context current), or, the fallback, by SDL's software
// renderer offscreen for the host to copy out. Each renderer is made on the
// first frame drawn with it, on the game's thread.

#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace pf {
namespace {

class PhoneBackend final : public HostedBackend {
public:
    PhoneBackend(int widthPx, int heightPx) : width_(widthPx), height_(heightPx) {}

    bool open(const AppOptions&, std::string& error) override {
        if (width_ < 1 || height_ < 1) {
            error = "the frame is " + std::to_string(width_) + "x" + std::to_string(height_) +
                    " pixels; it needs at least 1x1";
            return false;
        }
        return true;
    }
    Size frameSize() const override { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // Events come from the host activity, never from a queue of ours.
    bool pollEvents(Application&) override { return true; }
    Renderer* renderer() override {
        if (target_ == HostedDraw::PIXELS) {
            if (!pixels_) pixels_ = Renderer::createOffscreen(width_, height_);
            return pixels_.get();
        }
        if (!gl_) {
            gl_ = Renderer::createForCurrentGl(
                GlTarget{[this](int& ow, int& oh) { ow = width_, oh = height_; }, false});
        }
        return gl_.get();
    }
    bool isHeadless() const override { return false; }
    /// The host's surface changed size: the same layout drawn at the scale that fits it now.
    void resizeWindow(int widthPx, int heightPx, Application&) override {
        if (widthPx < 1 || heightPx < 1) return;
        width_ = widthPx;
        height_ = heightPx;
        pixels_.reset();  // the fallback's surface is made again at the new size
        Director::getInstance().resizeFrame(frameSize());
        if (gl_) gl_->invalidate();
    }
    void close() override {
        gl_.reset();
        pixels_.reset();
    }

    void drawInto(HostedDraw target) override { target_ = target; }
    void surfaceCreated() override {
        if (!gl_) return;
        gl_->contextLost();
        gl_.reset();
    }

private:
    int width_, height_;
    HostedDraw target_ = HostedDraw::GL_SURFACE;
    std::unique_ptr<Renderer> gl_;
    std::unique_ptr<Renderer> pixels_;
};

}  // namespace

std::unique_ptr<HostedBackend> createHostedBackend(int widthPx, int heightPx) {
    return std::make_unique<PhoneBackend>(widthPx, heightPx);
}

}  // namespace pf
