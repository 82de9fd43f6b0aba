/*
 * Combines actions in sequence, in parallel and in repetition, and animates node properties
 * between two values. Composites start, step and stop their children themselves; sequences and
 * repeats feed the time one round leaves over into the next, so no frame time is lost between
 * them. Property actions read their start value from the node in startWithTarget() and write
 * interpolated values in update(). A callback inside a child's step can stop the whole composite,
 * so its own target is checked after each child step.
 */
#include "platform/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Node.h"
#include "platform/core/detail/TimeStep.h"

namespace pf {
namespace {

std::vector<ActionPtr> withoutNulls(std::vector<ActionPtr> actions) {
    // Empty pointers are dropped once here, so the loops over children need no null checks.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return actions;
}

std::vector<ActionPtr> cloneAll(const std::vector<ActionPtr>& actions) {
    std::vector<ActionPtr> copies;
    copies.reserve(actions.size());
    // Children are copied too, because an action holds its own target and progress and cannot
    // serve two composites at once.
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

float lerp(float a, float b, float t) {
    // The end returns b itself, since a + (b - a) can miss it by a rounding error.
    return t == 1.f ? b : a + (b - a) * t;
}

// Rounds to the nearest value instead of truncating: halfway from 0 to 255 is 127.5 and gives 128.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
    // Eases may overshoot; a byte channel cannot.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f)));
}

// Composite actions are stopped from inside a child's step when a callback
// stops the node's actions; the cleared target says so.
bool stopped(const Action& a) {
    return a.getTarget() == nullptr;
}

}  // namespace

// --- instant actions

void Show::execute() {
    if (target_) target_->setVisible(true);
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

void RemoveSelf::execute() {
    if (target_) target_->removeFromParent();
}

void Place::execute() {
    if (target_) target_->setPosition(pos_);
}

// --- Sequence

Sequence::Sequence(std::vector<ActionPtr> actions)
    : ActionInterval(0.f), actions_(withoutNulls(std::move(actions))) {
    float total = 0.f;
    for (const auto& a : actions_) {
        float d = a->getDuration();
        // One endless child makes the whole sequence endless, whatever the others add up to.
        if (d < 0.f) {
            total = -1.f;
            break;
        }
        total += d;
    }
    duration_ = total;
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<ActionPtr> actions) {
    return std::make_shared<Sequence>(std::vector<ActionPtr>(actions));
}

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

ActionPtr Sequence::clone() const {
    return create(cloneAll(actions_));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Later steps start only when reached, so a MoveTo starts from where the node is then.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

// Runs as many children as fit into dt. With children of 0.15 s and 0.16 s and a dt of 0.2, the
// first returns 0.05 and the second gets that 0.05 in the same frame. An empty sequence finishes
// on its first step and returns all of dt.
float Sequence::step(float dt) {
    if (done_) return dt;
    float left = dt < 0.f ? 0.f : dt;
    while (current_ < actions_.size()) {
        Action& a = *actions_[current_];
        float rest = a.step(left);
        // Going on would start the next child without a target, after the sequence was told to
        // stop.
        if (stopped(*this)) return 0.f;
        if (!a.isDone()) {
            elapsed_ += left;
            return 0.f;
        }
        // Only the time this child really used counts as elapsed.
        elapsed_ += left - rest;
        left = rest;
        a.stop();
        ++current_;
        if (current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return left;
}

void Sequence::stop() {
    // Only the current child can be active: earlier ones were stopped as they finished, and later
    // ones have not been started.
    if (current_ < actions_.size()) actions_[current_]->stop();
    Action::stop();
}

// --- Spawn

Spawn::Spawn(std::vector<ActionPtr> actions)
    : ActionInterval(0.f), actions_(withoutNulls(std::move(actions))) {
    float longest = 0.f;
    for (const auto& a : actions_) {
        float d = a->getDuration();
        if (d < 0.f) {
            longest = -1.f;
            break;
        }
        longest = std::max(longest, d);
    }
    duration_ = longest;
}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<ActionPtr> actions) {
    return std::make_shared<Spawn>(std::vector<ActionPtr>(actions));
}

std::shared_ptr<Spawn> Spawn::create(std::vector<ActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

ActionPtr Spawn::clone() const {
    return create(cloneAll(actions_));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (const auto& a : actions_) a->startWithTarget(target);
}

// Gives each child the same dt and finishes with the longest. With children of 0.1 s and 0.3 s and
// frames of 0.2, the first frame ends only the short one; in the second it returns 0.2, the long
// one returns 0.1, and 0.1 is left over.
float Spawn::step(float dt) {
    if (done_) return dt;
    if (dt < 0.f) dt = 0.f;
    // A finished action hands back the whole dt, so the minimum is what the longest left over.
    float left = dt;
    bool allDone = true;
    for (const auto& a : actions_) {
        float rest = a->step(dt);
        if (stopped(*this)) return 0.f;
        if (a->isDone())
            left = std::min(left, rest);
        else
            allDone = false;
    }
    if (!allDone) {
        elapsed_ += dt;
        return 0.f;
    }
    elapsed_ += dt - left;
    // Children are stopped together at the end, since finished ones are still stepped until the
    // last is done.
    for (const auto& a : actions_) a->stop();
    done_ = true;
    return left;
}

void Spawn::stop() {
    for (const auto& a : actions_) a->stop();
    Action::stop();
}

// --- Repeat

Repeat::Repeat(ActionPtr inner, unsigned times)
    : ActionInterval(0.f), inner_(std::move(inner)), times_(times) {
    float d = inner_ ? inner_->getDuration() : 0.f;
    duration_ = d < 0.f ? -1.f : d * static_cast<float>(times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_count_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

float Repeat::step(float dt) {
    if (done_) return dt;
    float left = dt < 0.f ? 0.f : dt;
    // With nothing to run, the whole frame goes to whatever follows.
    if (!inner_ || times_ == 0) {
        done_ = true;
        return left;
    }
    for (;;) {
        float rest = inner_->step(left);
        if (stopped(*this)) return 0.f;
        if (!inner_->isDone()) return 0.f;
        left = rest;
        if (++done_count_ >= times_) break;
        // Restarting the same object resets its progress and reads the start values anew, so a
        // repeated MoveBy adds up from where the node is now.
        inner_->startWithTarget(target_);
    }
    inner_->stop();
    done_ = true;
    return left;
}

void Repeat::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// --- RepeatForever

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

// Never finishes by itself, so the leftover is always 0; only stop() ends it.
float RepeatForever::step(float dt) {
    if (!inner_) return 0.f;
    float left = dt < 0.f ? 0.f : dt;
    // An inner action that takes no time would loop forever in one frame: it runs once per frame.
    const bool takesTime = inner_->getDuration() > detail::kTimeEpsilon;
    for (;;) {
        float rest = inner_->step(left);
        if (stopped(*this)) return 0.f;
        if (!inner_->isDone()) return 0.f;
        bool consumed = rest < left;
        // Restarted before any return, so the next frame begins with a fresh round.
        inner_->startWithTarget(target_);
        // A round that used no time also ends the frame, as another pass with the same time could
        // loop without end.
        if (!takesTime || !consumed) return 0.f;
        left = rest;
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// --- property actions

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(Vec2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = previous_ = target->getPosition();
}

// Starting at 0 with a delta of 10, t = 0.5 sets 5. If something else then moves the node to 8,
// the start shifts to 3 and the action ends at 13.
void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile are kept: only our own delta is applied.
    from_ += target_->getPosition() - previous_;
    previous_ = from_ + by_ * t;
    target_->setPosition(previous_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        fromX_ = target->getScaleX();
        fromY_ = target->getScaleY();
    }
}

void ScaleBy::update(float t) {
    // The delta is a factor: a scale of 2 with a factor of 1.5 ends at 3.
    if (target_) target_->setScale(lerp(fromX_, fromX_ * byX_, t), lerp(fromY_, fromY_ * byY_, t));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor(
            Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getRotation();
}

void RotateTo::update(float t) {
    // The angle is interpolated as a plain number, so going from 350 to 10 passes through 180.
    if (target_) target_->setRotation(lerp(from_, to_, t));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the start angle alone, so unlike in MoveBy, a rotation set by others meanwhile
    // is overwritten.
    if (target_) target_->setRotation(from_ + by_ * t);
}

}  // namespace pf
