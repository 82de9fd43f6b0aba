// Work posted from other threads waits for the main thread's next drain and
// runs there, in order; work posted on the main thread runs at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/MainThread.h"

namespace {

TEST(MainThreadTest, OtherThreadsQueueAndTheMainThreadRunsInOrder) {
    pf::MainThread::adopt();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&]() {
        EXPECT_FALSE(pf::MainThread::isCurrent());
        for (int i = 0; i < 3; ++i)
            pf::MainThread::run([&order, &ranOn, i]() {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs on the poster's thread";
    EXPECT_EQ(pf::MainThread::queuedCount(), 3);

    pf::MainThread::run([&order]() { order.push_back(9); });
    EXPECT_EQ(order, std::vector<int>{9}) << "the main thread's own work runs at once";

    pf::MainThread::runQueued();
    EXPECT_EQ(order, (std::vector<int>{9, 0, 1, 2}));
    for (std::thread::id id : ranOn) EXPECT_EQ(id, main);
    EXPECT_EQ(pf::MainThread::queuedCount(), 0);
}

TEST(MainThreadTest, OnlyTheMainThreadDrains) {
    pf::MainThread::adopt();
    int runs = 0;
    std::thread([&runs]() {
        pf::MainThread::run([&runs]() { ++runs; });
        pf::MainThread::runQueued();  // not the main thread: leaves the queue alone
    }).join();
    EXPECT_EQ(runs, 0);
    pf::MainThread::runQueued();
    EXPECT_EQ(runs, 1);
}

TEST(MainThreadTest, WorkQueuedWhileDrainingWaitsForTheNextDrain) {
    pf::MainThread::adopt();
    int late = 0;
    std::thread([&late]() {
        pf::MainThread::run([&late]() {
            // A task that posts from another thread while the drain runs.
            std::thread([&late]() { pf::MainThread::run([&late]() { ++late; }); }).join();
        });
    }).join();
    pf::MainThread::runQueued();
    EXPECT_EQ(late, 0);
    EXPECT_EQ(pf::MainThread::queuedCount(), 1);
    pf::MainThread::runQueued();
    EXPECT_EQ(late, 1);
}

}  // namespace
