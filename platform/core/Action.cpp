/*
 * Turns frame time into progress for timed actions and a single execute() for instant ones,
 * returning unused time to the caller. startWithTarget() rearms a finished action, so one object
 * can run again.
 */
#include "platform/core/Action.h"

#include "platform/core/detail/TimeStep.h"

namespace pf {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.f;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    if (dt < 0.f) dt = 0.f;
    elapsed_ += dt;
    if (elapsed_ + detail::kTimeEpsilon >= duration_) {
        // The end is always applied, however far the frame overshoots it.
        float left = elapsed_ - duration_;
        elapsed_ = duration_;
        done_ = true;
        update(1.f);
        // At 0.1 s of 0.15 s, a dt of 0.1 leaves 0.05; no more than dt is ever handed back.
        return left > 0.f ? (left < dt ? left : dt) : 0.f;
    }
    update(elapsed_ / duration_);
    return 0.f;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (done_) return dt;
    done_ = true;
    execute();
    return dt < 0.f ? 0.f : dt;
}

}  // namespace pf
