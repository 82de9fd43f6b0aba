/*
 * Changes a node over time or calls a function, through small action objects that can be combined.
 * Interval actions share the timekeeping of ActionInterval and supply update(t) for the progress;
 * instant ones supply execute() and take no time. Sequence, Spawn, Repeat and RepeatForever hold
 * other actions and replace step() to drive them, so they can be nested in each other. An action
 * carries its own target and progress, so one object serves one run at a time, and clone() hands
 * out an unstarted copy for another.
 */
#pragma once
// The concrete actions. Each has a static create() returning a shared pointer.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

namespace pf {

class DelayTime : public ActionInterval {
public:
    explicit DelayTime(float d) : ActionInterval(d) {}
    // Actions derive from enable_shared_from_this, so they need a shared_ptr as owner before
    // shared_from_this() works; create() sees to that.
    static std::shared_ptr<DelayTime> create(float seconds) { return std::make_shared<DelayTime>(seconds); }
    ActionPtr clone() const override { return create(duration_); }
    // Nothing on the node changes while time passes, but ActionInterval leaves update() pure
    // virtual, so an empty one is needed.
    void update(float) override {}
};

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    static std::shared_ptr<CallFunc> create(std::function<void()> fn) {
        return std::make_shared<CallFunc>(std::move(fn));
    }
    // Copies the function with what it captured: values are duplicated, while captured references
    // and shared pointers still lead to the same objects.
    ActionPtr clone() const override { return create(fn_); }
    void execute() override {
        // An empty function is allowed and does nothing; calling it without this test would throw
        // std::bad_function_call.
        if (fn_) fn_();
    }

private:
    // What the function captured lives as long as this action does. A captured shared pointer to
    // the target therefore keeps that node alive until the action is freed.
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    ActionPtr clone() const override { return create(); }
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    ActionPtr clone() const override { return create(); }
    void execute() override;
};

/// Detaches the target from its parent (the node dies when nothing else holds it).
class RemoveSelf : public ActionInstant {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    ActionPtr clone() const override { return create(); }
    // May give up the last outside hold on the node. ActionManager keeps the target alive while
    // its action steps, so the node outlasts this call.
    void execute() override;
};

class Place : public ActionInstant {
public:
    explicit Place(Vec2 p) : pos_(p) {}
    static std::shared_ptr<Place> create(Vec2 p) { return std::make_shared<Place>(p); }
    // Place has no start value to remember, so the position is its whole state apart from what
    // Action and ActionInstant keep.
    ActionPtr clone() const override { return create(pos_); }
    void execute() override;

private:
    Vec2 pos_;
};

/// Runs actions one after another; leftover time flows into the next one.
class Sequence : public ActionInterval {
public:
    explicit Sequence(std::vector<ActionPtr> actions);
    // A braced list such as create({a, b}) picks this overload, and pointers to different action
    // classes convert to ActionPtr; the vector overload suits a list built at run time.
    static std::shared_ptr<Sequence> create(std::initializer_list<ActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    // Relies on the children returning their unused time: a 0.15 s child stepped by 0.2 s from its
    // start gives back 0.05 s, which belongs to the next child in the same frame.
    float step(float dt) override;
    // Action::stop() clears the target of one object only, and each child has a target_ of its
    // own.
    void stop() override;
    // Progress is made in step(), child by child, so there is no overall t to apply here.
    void update(float) override {}

private:
    std::vector<ActionPtr> actions_;
    // Index into actions_ of the child whose turn it is; those before it have had theirs.
    size_t current_ = 0;
};

/// Runs actions side by side; done when the longest is done.
class Spawn : public ActionInterval {
public:
    explicit Spawn(std::vector<ActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<ActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::vector<ActionPtr> actions);
    ActionPtr clone() const override;
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    // Each child applies its own progress, since children of different lengths have different t at
    // the same moment.
    void update(float) override {}

private:
    std::vector<ActionPtr> actions_;
};

/// Runs an action times times in a row.
class Repeat : public ActionInterval {
public:
    Repeat(ActionPtr inner, unsigned times);
    static std::shared_ptr<Repeat> create(ActionPtr inner, unsigned times) {
        return std::make_shared<Repeat>(std::move(inner), times);
    }
    // The inner action is cloned too, or both repeats would advance the same elapsed time and
    // target. inner_ must not be null. Only times_ is passed on, not done_count_: a copy made
    // after 2 of 5 runs still does 5.
    ActionPtr clone() const override { return create(inner_->clone(), times_); }
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    void update(float) override {}

private:
    ActionPtr inner_;
    unsigned times_;
    // Counts finished runs of inner_; the inherited done_ is a separate flag for the whole repeat.
    unsigned done_count_ = 0;
};

/// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    static std::shared_ptr<RepeatForever> create(ActionPtr inner) {
        return std::make_shared<RepeatForever>(std::move(inner));
    }
    ActionPtr clone() const override { return create(inner_->clone()); }
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    // The mark for an infinite action, not a length. Test for it before adding durations up: 0.5
    // plus this would give -0.5.
    float getDuration() const override { return -1.f; }

private:
    ActionPtr inner_;
};

class MoveTo : public ActionInterval {
public:
    MoveTo(float d, Vec2 to) : ActionInterval(d), to_(to) {}
    static std::shared_ptr<MoveTo> create(float seconds, Vec2 to) {
        return std::make_shared<MoveTo>(seconds, to);
    }
    // from_ is left out, so a copy is not tied to where this one began.
    ActionPtr clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 to_, from_;
};

class MoveBy : public ActionInterval {
public:
    MoveBy(float d, Vec2 by) : ActionInterval(d), by_(by) {}
    static std::shared_ptr<MoveBy> create(float seconds, Vec2 by) {
        return std::make_shared<MoveBy>(seconds, by);
    }
    ActionPtr clone() const override { return create(duration_, by_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 by_, from_;
    Vec2 previous_;  // where we put the node last, to keep moves made by others
};

class ScaleTo : public ActionInterval {
public:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), toX_(sx), toY_(sy) {}
    // One number serves both axes: create(0.3f, 2.f) stores 2 in toX_ and toY_.
    static std::shared_ptr<ScaleTo> create(float seconds, float s) {
        return std::make_shared<ScaleTo>(seconds, s, s);
    }
    static std::shared_ptr<ScaleTo> create(float seconds, float sx, float sy) {
        return std::make_shared<ScaleTo>(seconds, sx, sy);
    }
    ActionPtr clone() const override { return create(duration_, toX_, toY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float toX_, toY_, fromX_ = 1.f, fromY_ = 1.f;
};

class ScaleBy : public ActionInterval {
public:
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    static std::shared_ptr<ScaleBy> create(float seconds, float s) {
        return std::make_shared<ScaleBy>(seconds, s, s);
    }
    static std::shared_ptr<ScaleBy> create(float seconds, float sx, float sy) {
        return std::make_shared<ScaleBy>(seconds, sx, sy);
    }
    ActionPtr clone() const override { return create(duration_, byX_, byY_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float byX_, byY_, fromX_ = 1.f, fromY_ = 1.f;
};

class FadeTo : public ActionInterval {
public:
    FadeTo(float d, uint8_t to) : ActionInterval(d), to_(to) {}
    static std::shared_ptr<FadeTo> create(float seconds, uint8_t opacity) {
        return std::make_shared<FadeTo>(seconds, opacity);
    }
    ActionPtr clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
    static std::shared_ptr<FadeIn> create(float seconds) { return std::make_shared<FadeIn>(seconds); }
    // Without this override the inherited clone() would return a plain FadeTo. FadeIn::create also
    // hides FadeTo::create, so it takes no opacity; the constructor fixes it at 255.
    ActionPtr clone() const override { return create(duration_); }
};

class FadeOut : public FadeTo {
public:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
    static std::shared_ptr<FadeOut> create(float seconds) { return std::make_shared<FadeOut>(seconds); }
    ActionPtr clone() const override { return create(duration_); }
};

class TintTo : public ActionInterval {
public:
    TintTo(float d, Color3B to) : ActionInterval(d), to_(to) {}
    static std::shared_ptr<TintTo> create(float seconds, Color3B to) {
        return std::make_shared<TintTo>(seconds, to);
    }
    ActionPtr clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B to_, from_;
};

/// Degrees, clockwise; turns straight from the current angle (no wrapping to the short way).
class RotateTo : public ActionInterval {
public:
    RotateTo(float d, float deg) : ActionInterval(d), to_(deg) {}
    static std::shared_ptr<RotateTo> create(float seconds, float degrees) {
        return std::make_shared<RotateTo>(seconds, degrees);
    }
    ActionPtr clone() const override { return create(duration_, to_); }
    void startWithTarget(Node* target) override;
    // From 10 to 350 degrees this turns 340 clockwise, not 20 back.
    void update(float t) override;

private:
    float to_, from_ = 0.f;
};

/// Degrees, clockwise.
class RotateBy : public ActionInterval {
public:
    RotateBy(float d, float deg) : ActionInterval(d), by_(deg) {}
    static std::shared_ptr<RotateBy> create(float seconds, float degrees) {
        return std::make_shared<RotateBy>(seconds, degrees);
    }
    ActionPtr clone() const override { return create(duration_, by_); }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float by_, from_ = 0.f;
};

/// Calls fn(value) with value going from `from` to `to` over the duration
/// (drives anything that is not a node property: a bar's percent, a counter).
class ActionFloat : public ActionInterval {
public:
    ActionFloat(float d, float from, float to, std::function<void(float)> fn)
        : ActionInterval(d), from_(from), to_(to), fn_(std::move(fn)) {}
    static std::shared_ptr<ActionFloat> create(float seconds, float from, float to,
                                               std::function<void(float)> fn) {
        return std::make_shared<ActionFloat>(seconds, from, to, std::move(fn));
    }
    ActionPtr clone() const override { return create(duration_, from_, to_, fn_); }
    void update(float t) override {
        // Linear blend: from 20 to 80 at t = 0.25 passes 20 + 60 * 0.25 = 35. A falling range
        // works as well, as the difference is then negative.
        if (fn_) fn_(from_ + (to_ - from_) * t);
    }

private:
    float from_, to_;
    std::function<void(float)> fn_;
};

}  // namespace pf
