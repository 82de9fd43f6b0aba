#pragma once
// Owns the running scene, the frame's time services and the screen fitting.
// World coordinates are design units with (0, 0) at the bottom-left corner of
// the visible area. The visible area is fitted to the whole frame at start;
// after a resize it keeps its design size and is drawn as large as it fits,
// centred, with bars where the shapes differ.
#include <cstdint>
#include <memory>

#include "platform/core/ActionManager.h"
#include "platform/core/Geometry.h"
#include "platform/core/Node.h"
#include "platform/core/Scheduler.h"

namespace pf {

/// A root node that fills the visible area.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create() { return make<Scene>(); }
    bool init() override;
    /// The colour the frame is cleared to before the scene draws.
    void setBackgroundColor(const Color4B& c) { background_ = c; }
    const Color4B& getBackgroundColor() const { return background_; }

private:
    Color4B background_{0, 0, 0, 255};
};

enum class ResolutionPolicy {
    FIXED_WIDTH,   // the design width fills the window; the visible height follows
    FIXED_HEIGHT,  // the design height fills the window; the visible width follows
};

class Director {
public:
    static Director& getInstance();

    void runWithScene(std::shared_ptr<Scene> scene);
    /// Takes effect at the start of the next frame, so a scene never dies inside its own callback.
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningSceneShared() const { return running_; }

    /// Seconds per frame the loop aims at.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Stopped animation means no updates, no actions and no drawing.
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    /// Window size in pixels, set by the application backend; the visible area
    /// is fitted to it (whole, no bars).
    void setFrameSize(const Size& pixels);
    /// The window's new size in pixels after a resize: the visible area keeps its
    /// size in design units and is drawn at the largest scale that shows it whole,
    /// centred in the frame.
    void resizeFrame(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    /// Where the visible area is drawn in the frame, in pixels (top-left origin, y
    /// down); the whole frame unless a resize left bars.
    const Rect& getViewRect() const { return viewRect_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// Visible area in design units.
    const Size& getVisibleSize() const { return visibleSize_; }
    Vec2 getVisibleOrigin() const { return {0.f, 0.f}; }
    const Size& getWinSize() const { return visibleSize_; }
    /// Pixels per design unit.
    float getContentScale() const { return scale_; }
    /// Window pixel (top-left origin, y down) to world point; bars map outside the visible area.
    Vec2 convertToWorld(const Vec2& pixel) const;
    /// World point to window pixel (top-left origin, y down).
    Vec2 convertToPixel(const Vec2& world) const;

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }

    /// One frame of dt seconds: swap in a pending scene, step the actions, then
    /// the updates and timers. Drawing is the backend's job (it calls collectDrawList).
    /// With animation stopped only the frame count moves.
    void mainLoop(float dt);
    /// Draw commands of the running scene, sorted by global z (stable), then the overlay's.
    void collectDrawList(DrawList& out);
    /// A node drawn over every scene, after everything else (the keyboard focus mark);
    /// it is not part of the scene, so it takes no touches. Null removes it.
    void setOverlay(std::shared_ptr<Node> overlay) { overlay_ = std::move(overlay); }
    Node* getOverlay() const { return overlay_.get(); }
    uint64_t getTotalFrames() const { return frames_; }
    /// Seconds of game time run so far.
    double getTotalTime() const { return totalTime_; }

    /// Drops the scene and every schedule and action (tests, shutdown).
    void reset();

private:
    Director() = default;
    void applyPendingScene();
    void updateVisibleSize();
    /// Scale and view rectangle that show the visible area whole in the frame.
    void fitViewToFrame();

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;
    std::shared_ptr<Node> overlay_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    Size frameSize_{720.f, 1280.f};
    Size designSize_{720.f, 1280.f};
    ResolutionPolicy policy_ = ResolutionPolicy::FIXED_HEIGHT;
    Size visibleSize_{720.f, 1280.f};
    float scale_ = 1.f;
    Rect viewRect_{0.f, 0.f, 720.f, 1280.f};
    Scheduler scheduler_;
    ActionManager actions_;
    DrawList sortScratch_;  // kept between frames for the draw-list sort
    uint64_t frames_ = 0;
    double totalTime_ = 0.0;
};

}  // namespace pf
