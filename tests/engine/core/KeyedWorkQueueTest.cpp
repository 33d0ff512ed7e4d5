/*
 * Checks a work queue that runs one job per key on its own threads and gives each result out once.
 * Requests go in by key, and results are fetched either without waiting or with Wait. The second
 * test holds the only worker at a gate, so what happens meanwhile does not depend on timing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/KeyedWorkQueue.h"

namespace {

using Engine::KeyedWorkQueue;
using namespace std::chrono_literals;

// A job that can be held at its start, to see what happens while it runs.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int started = 0;
    void Pass() {
        std::unique_lock<std::mutex> lock(mutex);
        // Counted before the wait, so WaitStarted can return while the job is still held. The wait
        // lets go of the mutex, which WaitStarted and Open both need.
        ++started;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    void WaitStarted(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return started >= count; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(KeyedWorkQueueTest, EachKeyIsDoneOnceAndHandedOverOnce) {
    std::atomic<int> runs{0};
    KeyedWorkQueue<int, int> queue(2, [&](int& n) {
        ++runs;
        return n * 10;
    });
    queue.Request("a", 1);
    queue.Request("a", 99);  // already asked for: the first job stands
    queue.Request("b", 2);
    ASSERT_TRUE(queue.WaitIdle(std::chrono::steady_clock::now() + 10s));
    int out = 0;
    EXPECT_TRUE(queue.TakeIfDone("a", &out));
    EXPECT_EQ(out, 10);
    EXPECT_FALSE(queue.TakeIfDone("a", &out)) << "handed over already";
    EXPECT_TRUE(queue.Wait("b", &out));
    EXPECT_EQ(out, 20);
    EXPECT_FALSE(queue.Wait("never", &out)) << "never asked for";
    EXPECT_EQ(runs, 2);
}

TEST(KeyedWorkQueueTest, AWaitedJobNotStartedIsDoneHereAndAClearedResultIsDropped) {
    // Declared before the queue and therefore destroyed after it, since the worker thread uses it.
    Gate gate;
    KeyedWorkQueue<int, int> queue(1, [&](int& n) {
        if (n == 0) gate.Pass();
        return n;
    });
    queue.Request("busy", 0);
    gate.WaitStarted(1);  // the one thread is held by "busy"
    queue.Request("queued", 7);
    int out = 0;
    // The gate opens only further down, so a Wait that left this job to the worker would never
    // return.
    EXPECT_TRUE(queue.Wait("queued", &out)) << "done on this thread, not after the busy one";
    EXPECT_EQ(out, 7);
    EXPECT_FALSE(queue.WaitIdle(std::chrono::steady_clock::now() + 20ms)) << "busy is still running";
    // The clear comes while "busy" is still running, so its result arrives only after its key was
    // forgotten.
    queue.Clear();
    gate.Open();
    EXPECT_TRUE(queue.WaitIdle(std::chrono::steady_clock::now() + 10s));
    EXPECT_FALSE(queue.Requested("busy"));
    EXPECT_FALSE(queue.TakeIfDone("busy", &out)) << "finished after a clear: thrown away";
}

}  // namespace
