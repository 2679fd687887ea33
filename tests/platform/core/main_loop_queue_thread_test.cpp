/*
 * Checks closures handed between threads in both directions: from several threads to a queue
 * drained by one, and from the test to a worker that runs them itself. The results sit in plain
 * vectors, ints and a bool without locks, so the tests depend on the closures running on a single
 * thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/main_loop_queue.hpp"
#include "platform/services/worker_thread.hpp"

namespace rb {
namespace {

TEST(MainLoopQueueThreads, WorkFromManyThreadsRunsOnTheDrainingThreadInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 2000;
    MainLoopQueue queue;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
    const auto drainer = std::this_thread::get_id();
    bool wrongThread = false;
    std::atomic<int> finished{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are copied because the closure may run after the loop has moved on.
                queue.Post([&, t, i] {
                    wrongThread = wrongThread || std::this_thread::get_id() != drainer;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
            // Counted after the last Post, so once the main loop reads 4 no more work can arrive
            // and an empty queue stays empty.
            ++finished;
        });
    }
    // The main loop's frames, while the posters are still at work.
    while (finished < kThreads || !queue.Empty()) queue.Drain();
    for (std::thread& poster : posters) poster.join();
    queue.Drain();
    EXPECT_FALSE(wrongThread);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(list[static_cast<std::size_t>(i)], i);
    }
}

TEST(MainLoopQueueThreads, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    MainLoopQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        queue.Post([&] { ++runs; });
    });
    // Runs the outer closure only. The inner one stays queued, so work that posts itself again
    // cannot keep a single drain going forever.
    queue.Drain();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(queue.Empty());
    queue.Drain();
    EXPECT_EQ(runs, 2);
}

TEST(WorkerThreadThreads, RunsTasksInOrderAndFinishesThemBeforeItEnds) {
    std::vector<int> done;
    {
        WorkerThread worker;
        for (int i = 0; i < 1000; ++i) {
            worker.Post([&done, &worker, i] {
                EXPECT_TRUE(worker.OnWorker());
                done.push_back(i);
            });
        }
        // Waits for the 1000 tasks, so done can be read here while the worker still exists.
        worker.Flush();
        EXPECT_EQ(done.size(), 1000u);
        // No Flush follows: the worker's destructor has to run these 100 before the block ends,
        // and done outlives it.
        for (int i = 0; i < 100; ++i) worker.Post([&done, i] { done.push_back(1000 + i); });
    }
    ASSERT_EQ(done.size(), 1100u);
    for (int i = 0; i < 1100; ++i) ASSERT_EQ(done[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace rb
