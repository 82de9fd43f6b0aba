/*
 * Runs node updates and keyed timers from one update(dt) call, first the updates, then the timers
 * through advance and fire. Callbacks may schedule or unschedule while a pass is running, so
 * removal just marks an entry and dropRemoved sweeps the lists once the pass is over. Entries are
 * matched by the target's raw address, while a weak_ptr tells whether that target still lives.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Node.h"
#include "platform/core/detail/RemoveMarked.h"
#include "platform/core/detail/TimeStep.h"

namespace pf {
namespace {
std::weak_ptr<Node> weakOf(Node* target) {
    // The weak_ptr is empty until a shared_ptr owns the node, so scheduling from a constructor
    // yields an entry that update drops; init() is early enough.
    return target ? target->weak_from_this() : std::weak_ptr<Node>();
}
}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    for (const auto& u : updates_) {
        if (u.raw == target && !u.removed) return;
    }
    updates_.push_back(UpdateEntry{weakOf(target), target, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_) {
        if (u.raw == target && !u.removed) {
            u.removed = true;
            dirty_ = true;
        }
    }
    dropRemoved();
}

void Scheduler::schedule(std::function<void(float)> fn, Node* target, float interval, int repeat, float delay,
                         const std::string& key) {
    if (!fn) return;
    for (auto& t : timers_) {
        if (t->raw == target && t->key == key && !t->removed) {
            // The replacement is a new entry with its own clock, so a callback can reschedule its
            // own key while it is still running.
            t->removed = true;
            dirty_ = true;
        }
    }
    auto t = std::make_shared<TimerEntry>();
    t->target = weakOf(target);
    t->raw = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = interval > 0.f ? interval : 0.f;
    t->repeat = repeat < 0 ? -1 : repeat;
    t->delay = delay > 0.f ? delay : 0.f;
    timers_.push_back(std::move(t));
    dropRemoved();
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : timers_) {
        if (t->raw == target && t->key == key && !t->removed) {
            t->removed = true;
            dirty_ = true;
        }
    }
    dropRemoved();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const auto& t : timers_) {
        if (t->raw == target && t->key == key && !t->removed) return true;
    }
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    // Null would match every timer that has no target.
    if (!target) return;
    for (auto& u : updates_) {
        if (u.raw == target) u.removed = true;
    }
    for (auto& t : timers_) {
        if (t->raw == target) t->removed = true;
    }
    dirty_ = true;
    dropRemoved();
}

void Scheduler::unscheduleAll() {
    for (auto& u : updates_) u.removed = true;
    for (auto& t : timers_) t->removed = true;
    dirty_ = true;
    dropRemoved();
}

void Scheduler::dropRemoved() {
    if (!dirty_ || updating_) return;
    // Cleared before the sweep, because a destructor run by it may mark more entries and come back
    // in here.
    dirty_ = false;
    detail::removeMarked(updates_, [](const UpdateEntry& u) { return u.removed; });
    // A lambda may hold the last reference to a node whose destructor unschedules in here.
    detail::removeMarked(timers_, [](const std::shared_ptr<TimerEntry>& t) { return t->removed; });
}

bool Scheduler::fire(TimerEntry& t, float elapsed) {
    t.fn(elapsed);
    if (t.removed) return false;
    // repeat counts the extra calls left: 2 gives three calls, going 2, 1, 0, and the third one
    // ends the timer.
    if (t.repeat == 0) {
        t.removed = true;
        dirty_ = true;
        return false;
    }
    if (t.repeat > 0) --t.repeat;
    return true;
}

void Scheduler::advance(TimerEntry& t, float dt) {
    const float eps = detail::kTimeEpsilon;
    // Intervals shorter than the time margin would never let the catch-up loop end.
    const float interval = t.interval > eps ? t.interval : 0.f;
    t.elapsed += dt;
    if (t.first) {
        const float wait = t.delay > 0.f ? t.delay : interval;
        if (t.elapsed + eps < wait) return;
        t.first = false;
        const float arg = wait > 0.f ? wait : t.elapsed;
        // The margin lets a timer fire slightly early, so the remainder is held at 0 instead of
        // going negative.
        t.elapsed = t.elapsed > wait ? t.elapsed - wait : 0.f;
        if (!fire(t, arg)) return;
        if (interval == 0.f) {
            t.elapsed = 0.f;
            return;
        }
    } else if (interval == 0.f) {
        const float arg = t.elapsed;
        t.elapsed = 0.f;
        fire(t, arg);
        return;
    }
    // A long frame catches up every interval it covered, so the count stays exact.
    while (t.elapsed + eps >= interval) {
        // update holds the node for the whole call, so raw is valid here. The time not yet used
        // stays in elapsed until the node is back on stage.
        if (t.raw && !t.raw->isRunning()) return;  // taken off stage by its own callback
        t.elapsed = t.elapsed > interval ? t.elapsed - interval : 0.f;
        if (!fire(t, interval)) return;
    }
}

void Scheduler::update(float dt) {
    if (updating_) return;  // a frame inside a frame would run callbacks twice
    if (dt < 0.f) dt = 0.f;
    updating_ = true;
    // Entries added from now on wait for the next frame.
    const size_t updateCount = updates_.size();
    // Goes by index, since a callback may append entries and reallocate the vector.
    for (size_t i = 0; i < updateCount; ++i) {
        if (updates_[i].removed) continue;
        std::shared_ptr<Node> node = updates_[i].target.lock();
        if (!node) {
            updates_[i].removed = true;
            dirty_ = true;
            continue;
        }
        if (node->isRunning()) node->update(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        // The copy keeps the entry alive and in place while its callback changes the list.
        std::shared_ptr<TimerEntry> t = timers_[i];
        if (t->removed) continue;
        std::shared_ptr<Node> node;
        // raw decides whether there is a target, because an expired weak_ptr looks the same as one
        // never set.
        if (t->raw) {
            node = t->target.lock();
            if (!node) {
                t->removed = true;
                dirty_ = true;
                continue;
            }
            // Time off stage is not added to elapsed, so the timer resumes where it stopped.
            if (!node->isRunning()) continue;
        }
        advance(*t, dt);
    }
    // Must come before dropRemoved, which does nothing while the flag is set.
    updating_ = false;
    dropRemoved();
}

}  // namespace pf
