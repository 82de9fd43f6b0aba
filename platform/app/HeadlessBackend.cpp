// No window: a virtual frame of the requested size, and an offscreen frame
// made only when something is drawn (screenshots, tests).
#include "platform/app/Backend.h"
#include "platform/render/Renderer.h"

namespace pf {
namespace {

class HeadlessBackend final : public AppBackend {
public:
    bool open(const AppOptions& options, std::string&) override {
        frame_ = Size(static_cast<float>(options.width), static_cast<float>(options.height));
        return true;
    }
    Size frameSize() const override { return frame_; }
    bool pollEvents(Application&) override { return true; }
    Renderer* renderer() override {
        if (!renderer_) renderer_ = Renderer::createOffscreen(static_cast<int>(frame_.width), static_cast<int>(frame_.height));
        return renderer_.get();
    }
    bool isHeadless() const override { return true; }
    void close() override { renderer_.reset(); }

private:
    Size frame_;
    std::unique_ptr<Renderer> renderer_;
};

}  // namespace

std::unique_ptr<AppBackend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace pf
