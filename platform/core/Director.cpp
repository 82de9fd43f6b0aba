#include "platform/core/Director.h"

#include <cmath>

#include "platform/core/detail/StableSort.h"

namespace pf {

bool Scene::init() {
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

Director& Director::getInstance() {
    // Never destroyed: nodes held by other singletons still find it while the process exits.
    static Director* director = new Director();
    return *director;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || pending_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = scene;
    scene->onEnter();
    if (running_ == scene) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    pending_ = (scene == running_) ? nullptr : std::move(scene);
}

void Director::applyPendingScene() {
    if (!pending_) return;
    std::shared_ptr<Scene> next = std::move(pending_);
    pending_.reset();
    std::shared_ptr<Scene> old = std::move(running_);
    running_.reset();
    if (old) {
        old->onExit();
        old->cleanup();
        old.reset();  // the old scene dies before the new one enters
    }
    running_ = next;
    next->onEnter();
    if (running_ == next) next->onEnterTransitionDidFinish();
}

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    updateVisibleSize();
}

void Director::resizeFrame(const Size& pixels) {
    frameSize_ = pixels;
    fitViewToFrame();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    const Size& f = frameSize_;
    const Size& d = designSize_;
    viewRect_ = Rect(0.f, 0.f, f.width, f.height);
    if (f.width <= 0.f || f.height <= 0.f || d.width <= 0.f || d.height <= 0.f) {
        scale_ = 1.f;
        visibleSize_ = d;
        return;
    }
    // The visible side is computed from the sizes directly so exact ratios stay exact.
    if (policy_ == ResolutionPolicy::FIXED_WIDTH) {
        scale_ = f.width / d.width;
        visibleSize_ = Size(d.width, f.height * d.width / f.width);
    } else {
        scale_ = f.height / d.height;
        visibleSize_ = Size(f.width * d.height / f.height, d.height);
    }
}

void Director::fitViewToFrame() {
    const Size& f = frameSize_;
    const Size& v = visibleSize_;
    if (f.width <= 0.f || f.height <= 0.f || v.width <= 0.f || v.height <= 0.f) {
        scale_ = 1.f;
        viewRect_ = Rect(0.f, 0.f, f.width, f.height);
        return;
    }
    // The side that fills the frame is taken as it is; the other is centred on a
    // whole pixel, so the picture is not resampled between two pixels.
    const float sx = f.width / v.width, sy = f.height / v.height;
    if (sx <= sy) {
        scale_ = sx;
        const float h = v.height * sx;
        viewRect_ = Rect(0.f, std::floor((f.height - h) * 0.5f + 0.5f), f.width, h);
    } else {
        scale_ = sy;
        const float w = v.width * sy;
        viewRect_ = Rect(std::floor((f.width - w) * 0.5f + 0.5f), 0.f, w, f.height);
    }
}

Vec2 Director::convertToWorld(const Vec2& pixel) const {
    return Vec2((pixel.x - viewRect_.origin.x) / scale_, (viewRect_.getMaxY() - pixel.y) / scale_);
}

Vec2 Director::convertToPixel(const Vec2& world) const {
    return Vec2(viewRect_.origin.x + world.x * scale_, viewRect_.getMaxY() - world.y * scale_);
}

void Director::mainLoop(float dt) {
    ++frames_;
    if (!animating_) return;
    if (dt < 0.f) dt = 0.f;
    applyPendingScene();
    totalTime_ += dt;
    // Actions first: an action started by an update or a timer then begins
    // stepping next frame, like one started from a callback of another action.
    actions_.update(dt);
    scheduler_.update(dt);
}

void Director::collectDrawList(DrawList& out) {
    out.clear();
    if (!running_) return;
    running_->visit(out, Transform::identity(), DrawState{});
    // Through a kept buffer: std::stable_sort would allocate on every frame.
    detail::stableSortWithBuffer(
        out, sortScratch_, [](const DrawCommand& a, const DrawCommand& b) { return a.globalZ < b.globalZ; });
    // After the sort: the overlay is drawn over every global z.
    if (overlay_) overlay_->visit(out, Transform::identity(), DrawState{});
}

void Director::reset() {
    pending_.reset();
    if (running_) {
        std::shared_ptr<Scene> old = std::move(running_);
        running_.reset();
        old->onExit();
        old->cleanup();
    }
    actions_.removeAll();
    scheduler_.unscheduleAll();
    frames_ = 0;
    totalTime_ = 0.0;
    animating_ = true;
}

}  // namespace pf
