/*
 * Wraps an interval action so that its progress follows a curve instead of a straight line.
 * ActionEase holds the wrapped action and declares the start, stop and update overrides common to
 * the eases, while a derived class supplies the curve in ease() and its own clone(). Each clone()
 * builds a new wrapper of the same class around what innerClone() returns.
 */
#pragma once
// Eases wrap an interval action and reshape its progress curve.
#include <memory>

#include "platform/core/Action.h"

namespace pf {

class ActionEase : public ActionInterval {
public:
    explicit ActionEase(std::shared_ptr<ActionInterval> inner);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// Maps linear progress t in [0, 1] to eased progress.
    virtual float ease(float t) const = 0;

protected:
    std::shared_ptr<ActionInterval> inner_;
    std::shared_ptr<ActionInterval> innerClone() const;
};

// Declares an ease that has no parameter of its own; only the body of ease() is left to define.
// clone() has to be written per class, because the base cannot know which wrapper type to build.
#define PF_DECLARE_EASE(NAME)                                                    \
    class NAME : public ActionEase {                                             \
    public:                                                                      \
        using ActionEase::ActionEase;                                            \
        static std::shared_ptr<NAME> create(std::shared_ptr<ActionInterval> a) { \
            return std::make_shared<NAME>(std::move(a));                         \
        }                                                                        \
        ActionPtr clone() const override { return create(innerClone()); }        \
        float ease(float t) const override;                                      \
    };

PF_DECLARE_EASE(EaseSineIn)
PF_DECLARE_EASE(EaseSineOut)
PF_DECLARE_EASE(EaseSineInOut)
PF_DECLARE_EASE(EaseQuadraticActionOut)
PF_DECLARE_EASE(EaseBackIn)
PF_DECLARE_EASE(EaseBackOut)
#undef PF_DECLARE_EASE

/// t^rate eased in and out.
class EaseInOut : public ActionEase {
public:
    EaseInOut(std::shared_ptr<ActionInterval> a, float rate) : ActionEase(std::move(a)), rate_(rate) {}
    static std::shared_ptr<EaseInOut> create(std::shared_ptr<ActionInterval> a, float rate) {
        return std::make_shared<EaseInOut>(std::move(a), rate);
    }
    // The rate goes along with the inner action, so a copy keeps the same curve.
    ActionPtr clone() const override { return create(innerClone(), rate_); }
    float ease(float t) const override;

private:
    float rate_;
};

/// Overshoots and settles; period in fractions of the duration (0.3 typical).
class EaseElasticOut : public ActionEase {
public:
    // create() passes its period explicitly, so this default counts only for direct construction;
    // change both together.
    EaseElasticOut(std::shared_ptr<ActionInterval> a, float period = 0.3f)
        : ActionEase(std::move(a)), period_(period) {}
    static std::shared_ptr<EaseElasticOut> create(std::shared_ptr<ActionInterval> a, float period = 0.3f) {
        return std::make_shared<EaseElasticOut>(std::move(a), period);
    }
    ActionPtr clone() const override { return create(innerClone(), period_); }
    float ease(float t) const override;

private:
    float period_;
};

}  // namespace pf
