/*
 * Passes reshaped progress to an inner action that shares the ease's target and duration.
 */
#include "platform/core/Ease.h"

#include <cmath>

namespace pf {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;  // the classic 10 % overshoot
}  // namespace

// The base is initialised before inner_, so the duration is read before the pointer is moved away.
ActionEase::ActionEase(std::shared_ptr<ActionInterval> inner)
    : ActionInterval(inner ? inner->getDuration() : 0.f), inner_(std::move(inner)) {}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void ActionEase::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!inner_) return;
    // Every curve ends at 1; passing 1 itself keeps the end value exact.
    inner_->update(t >= 1.f ? 1.f : ease(t));
}

std::shared_ptr<ActionInterval> ActionEase::innerClone() const {
    if (!inner_) return nullptr;
    // The unchecked cast relies on an interval action's clone() returning an interval action.
    return std::static_pointer_cast<ActionInterval>(inner_->clone());
}

float EaseSineIn::ease(float t) const {
    return 1.f - std::cos(t * kPi * 0.5f);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi * 0.5f);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.f);
}

float EaseQuadraticActionOut::ease(float t) const {
    return -t * (t - 2.f);
}

float EaseBackIn::ease(float t) const {
    const float s = kBackOvershoot;
    // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((s + 1.f) * t - s);
}

float EaseBackOut::ease(float t) const {
    const float s = kBackOvershoot;
    t -= 1.f;
    return t * t * ((s + 1.f) * t + s) + 1.f;
}

float EaseInOut::ease(float t) const {
    t *= 2.f;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; the halves meet at 0.5.
    if (t < 1.f) return 0.5f * std::pow(t, rate_);
    return 1.f - 0.5f * std::pow(2.f - t, rate_);
}

float EaseElasticOut::ease(float t) const {
    if (t <= 0.f || t >= 1.f) return t;
    const float period = period_ > 0.f ? period_ : 0.3f;
    // A quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0.
    const float s = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

}  // namespace pf
