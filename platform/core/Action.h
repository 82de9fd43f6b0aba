#pragma once
// Timed actions. Time is exact: an action that ends inside a frame hands the
// rest of the frame to whatever follows it, so a sequence of 0.15 s and 0.16 s
// ends at 0.31 s at any frame rate and no step's end is ever skipped.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"

namespace pf {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    static constexpr int INVALID_TAG = -1;
    virtual ~Action() = default;

    /// A fresh, unstarted copy (used by repeats and by reuse on another node).
    virtual std::shared_ptr<Action> clone() const = 0;
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    /// Advances by dt seconds; returns the part of dt left over once the action
    /// has finished (0 while it is still running).
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Total length in seconds; infinite actions report a negative value.
    virtual float getDuration() const { return 0.f; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    Node* target_ = nullptr;
    int tag_ = INVALID_TAG;
};
using ActionPtr = std::shared_ptr<Action>;

/// An action with a duration; update(t) gets the progress t in [0, 1].
class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration) : duration_(duration < 0.f ? 0.f : duration) {}
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    float getElapsed() const { return elapsed_; }
    /// Applies progress t in [0, 1] to the target.
    virtual void update(float t) = 0;

protected:
    float duration_;
    float elapsed_ = 0.f;
    bool done_ = false;
};

/// Runs its job once, in the frame it is reached, and takes no time.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

}  // namespace pf
