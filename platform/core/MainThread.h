#pragma once
// The game runs on one thread: the one that launched it. Work that arrives on
// another thread (a host app answering from its own thread) waits in a queue
// and runs on the main thread at the start of the next frame.
#include <functional>

namespace pf {

class MainThread {
public:
    /// Makes the calling thread the main thread (the application's start does).
    static void adopt();
    /// Whether the calling thread is the main thread; false before any adopt().
    static bool isCurrent();
    /// Runs task at once on the main thread, else queues it for the next frame.
    static void run(std::function<void()> task);
    /// Runs what other threads queued, in arrival order. Main thread only, once a frame;
    /// tasks queued meanwhile wait for the next call.
    static void runQueued();
    /// Tasks waiting in the queue.
    static int queuedCount();
};

}  // namespace pf
