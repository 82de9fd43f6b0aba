#pragma once
// Per-frame updates and keyed interval callbacks. Targets are held weakly:
// a callback of a node that died is dropped, one of a node off stage waits.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class Node;

class Scheduler {
public:
    /// Calls target->update(dt) every frame while the target is running.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    /// Calls fn every interval seconds (0 = every frame); repeat is the number of
    /// extra calls after the first (-1 = forever); the first call comes after delay
    /// (no delay: after one interval). fn gets the seconds since its last call.
    /// A key already scheduled on the target is replaced. A null target never pauses.
    void schedule(std::function<void(float)> fn, Node* target, float interval, int repeat, float delay,
                  const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);
    void unscheduleAll();

    /// Advances every entry by dt seconds. Entries added during the call start next frame.
    void update(float dt);

private:
    struct UpdateEntry {
        std::weak_ptr<Node> target;
        Node* raw = nullptr;
        bool removed = false;
    };
    struct TimerEntry {
        std::weak_ptr<Node> target;
        Node* raw = nullptr;
        std::string key;
        std::function<void(float)> fn;
        float interval = 0.f;
        int repeat = -1;  // extra calls left; -1 forever
        float delay = 0.f;
        float elapsed = 0.f;
        bool first = true;
        bool removed = false;
    };
    void advance(TimerEntry& t, float dt);
    bool fire(TimerEntry& t, float elapsed);
    void dropRemoved();

    std::vector<UpdateEntry> updates_;
    std::vector<std::shared_ptr<TimerEntry>> timers_;
    bool updating_ = false;
    bool dirty_ = false;  // some entry is marked removed
};

}  // namespace pf
