#pragma once
// Runs the actions of every node. A target is kept alive while its action
// steps, so an action that removes its own node finishes safely.
#include <memory>
#include <vector>

#include "platform/core/Action.h"

namespace pf {

class ActionManager {
public:
    void addAction(const ActionPtr& action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void removeAll();
    /// Steps every action of every running target by dt seconds.
    void update(float dt);

private:
    struct Entry {
        std::weak_ptr<Node> target;
        Node* raw = nullptr;
        ActionPtr action;
        bool removed = false;
    };
    void markRemoved(Entry& e);
    void dropRemoved();

    std::vector<std::shared_ptr<Entry>> entries_;
    bool updating_ = false;
    bool dirty_ = false;  // some entry is marked removed
};

}  // namespace pf
