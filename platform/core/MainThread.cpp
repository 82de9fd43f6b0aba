/*
 * Runs tasks at once when the caller is the adopted thread, and otherwise parks them in a
 * mutex-guarded queue that runQueued() empties. adopt() must come first: until then isCurrent() is
 * false for every thread, so run() only queues and runQueued() returns without running anything.
 */
#include "platform/core/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace pf {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> waiting;
};

Queue& queue() {
    static Queue q;
    return q;
}

std::atomic<std::thread::id> g_main{std::thread::id()};

}  // namespace

void MainThread::adopt() {
    g_main.store(std::this_thread::get_id());
}

bool MainThread::isCurrent() {
    const std::thread::id main = g_main.load();
    // A default id means no thread was adopted yet.
    return main != std::thread::id() && main == std::this_thread::get_id();
}

void MainThread::run(std::function<void()> task) {
    if (!task) return;
    if (isCurrent()) {
        task();
        return;
    }
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.waiting.push_back(std::move(task));
}

void MainThread::runQueued() {
    if (!isCurrent()) return;
    Queue& q = queue();
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (q.waiting.empty()) return;  // the usual frame: nothing to do, nothing allocated
        // Leaves the shared queue empty for new arrivals. If a task here calls run(), that work
        // executes immediately, ahead of the tasks still left in this batch.
        tasks.swap(q.waiting);
    }
    // Outside the lock, so a task may post more work from another thread meanwhile.
    for (auto& task : tasks) task();
}

int MainThread::queuedCount() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return static_cast<int>(q.waiting.size());
}

}  // namespace pf
