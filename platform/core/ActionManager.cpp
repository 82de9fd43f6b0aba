/*
 * Keeps a flat list of entries, each tying an action to a weak reference to its node, and steps
 * them in the order they were added. Removal has two phases: markRemoved() flags the entry and
 * stops the action at once, while dropRemoved() erases entries only outside update(), because a
 * step may add or remove actions while the list is being walked. Lookups and counts skip flagged
 * entries, so callers see a removal immediately.
 */
#include "platform/core/ActionManager.h"

#include "platform/core/Node.h"
#include "platform/core/detail/RemoveMarked.h"

namespace pf {

void ActionManager::addAction(const ActionPtr& action, Node* target) {
    if (!action || !target) return;
    auto e = std::make_shared<Entry>();
    e->target = target->weak_from_this();
    // Serves only as a key to compare; the node itself is reached through the weak reference.
    e->raw = target;
    e->action = action;
    action->startWithTarget(target);
    entries_.push_back(std::move(e));
}

void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    dirty_ = true;
    e.action->stop();
}

void ActionManager::dropRemoved() {
    if (!dirty_ || updating_) return;
    // Cleared before erasing, so a removal made from one of those destructors can set it again.
    dirty_ = false;
    // An action's destructor may free nodes whose destructors call back in here.
    detail::removeMarked(entries_,
                         [](const std::shared_ptr<Entry>& e) { return e->removed || e->target.expired(); });
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : entries_) {
        if (e->action.get() == action && !e->removed) {
            markRemoved(*e);
            break;
        }
    }
    dropRemoved();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    for (auto& e : entries_) {
        if (e->raw == target) markRemoved(*e);
    }
    dropRemoved();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_) {
        if (e->raw == target && !e->removed && e->action->getTag() == tag) {
            markRemoved(*e);
            break;
        }
    }
    dropRemoved();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_) {
        if (e->raw == target && !e->removed && e->action->getTag() == tag) return e->action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (const auto& e : entries_) {
        if (e->raw == target && !e->removed) ++n;
    }
    return n;
}

void ActionManager::removeAll() {
    for (auto& e : entries_) markRemoved(*e);
    dropRemoved();
}

void ActionManager::update(float dt) {
    if (updating_) return;  // a frame inside a frame would step actions twice
    updating_ = true;
    // Actions added from now on wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, not a reference: a step may add actions and make the vector
        // reallocate.
        std::shared_ptr<Entry> e = entries_[i];
        if (e->removed) continue;
        // Held for the whole step: an action that removes its own node finishes first.
        std::shared_ptr<Node> node = e->target.lock();
        if (!node) {
            e->removed = true;
            dirty_ = true;
            continue;
        }
        // Actions of a node that is not running keep their entry and progress, and continue once
        // it runs again.
        if (!node->isRunning()) continue;
        e->action->step(dt);
        if (!e->removed && e->action->isDone()) markRemoved(*e);
    }
    updating_ = false;
    dropRemoved();
}

}  // namespace pf
