// The headless run: a virtual frame, no window. The offscreen frame is made
// only when something is drawn.
#include "platform/app/Backend.h"
#include "platform/core/Director.h"
#include "platform/render/Renderer.h"

namespace pf {
namespace {

class HeadlessBackend final : public AppBackend {
public:
    bool open(const AppOptions& options, std::string& error) override {
        frame_ = Size(static_cast<float>(options.width), static_cast<float>(options.height));
        if (frame_.width < 1.f || frame_.height < 1.f) {
            error = "the frame is " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                    " pixels; it needs at least 1x1";
            return false;
        }
        return true;
    }
    Size frameSize() const override { return frame_; }
    // Events come from the test driver, never from a queue of ours.
    bool pollEvents(Application&) override { return true; }
    Renderer* renderer() override {
        if (!renderer_)
            renderer_ =
                Renderer::createOffscreen(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
        return renderer_.get();
    }
    bool isHeadless() const override { return true; }
    void resizeWindow(int widthPoints, int heightPoints, Application&) override {
        if (widthPoints < 1 || heightPoints < 1) return;
        frame_ = Size(static_cast<float>(widthPoints), static_cast<float>(heightPoints));
        renderer_.reset();  // the next frame is drawn on a surface of the new size
        Director::getInstance().resizeFrame(frame_);
    }
    void close() override { renderer_.reset(); }

private:
    Size frame_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<AppBackend> createHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace pf
