#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

// Jobs done on background threads under a key: asked for once, picked up by key when finished,
// waited for only when the caller cannot do without. Jobs still running when the queue goes are
// finished and thrown away; Clear forgets everything asked for so far (a result that comes in
// afterwards is dropped).
template <class Job, class Result>
class KeyedWorkQueue {
public:
    using Work = std::function<Result(Job&)>;

    // onThreadEnd runs on each thread as it stops (to free what the work keeps per thread).
    KeyedWorkQueue(int threadCount, Work work, std::function<void()> onThreadEnd = {})
        : work(std::move(work)), onThreadEnd(std::move(onThreadEnd)) {
        for (int i = 0; i < threadCount; ++i)
            threads.emplace_back([this] {
                Run();
                if (this->onThreadEnd) this->onThreadEnd();
            });
    }
    ~KeyedWorkQueue() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            queue.clear();
        }
        wake.notify_all();
        for (std::thread& t : threads) t.join();
    }
    KeyedWorkQueue(const KeyedWorkQueue&) = delete;
    KeyedWorkQueue& operator=(const KeyedWorkQueue&) = delete;

    // Starts the job under key, unless one is queued, running or done under it already.
    void Request(const std::string& key, Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (inFlight.count(key) || done.count(key)) return;
            inFlight[key] = generation;
            queue.push_back({key, std::move(job), generation});
        }
        wake.notify_one();
    }
    bool Requested(const std::string& key) const {
        std::lock_guard<std::mutex> lock(mutex);
        return inFlight.count(key) || done.count(key);
    }
    // The result of key, if it is done.
    bool TakeIfDone(const std::string& key, Result* out) {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = done.find(key);
        if (it == done.end()) return false;
        *out = std::move(it->second);
        done.erase(it);
        return true;
    }
    // The result of key, waiting for it; a job no thread has started yet is done here at once
    // rather than after everything queued before it. False if it was never asked for.
    bool Wait(const std::string& key, Result* out) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!inFlight.count(key) && !done.count(key)) return false;
        for (auto queued = queue.begin(); queued != queue.end(); ++queued) {
            if (queued->key != key) continue;
            Entry mine = std::move(*queued);
            queue.erase(queued);
            inFlight.erase(key);
            lock.unlock();
            *out = work(mine.job);
            return true;
        }
        finished.wait(lock, [&] { return done.count(key) > 0 || !inFlight.count(key); });
        auto it = done.find(key);
        if (it == done.end()) return false;
        *out = std::move(it->second);
        done.erase(it);
        return true;
    }
    // Waits until every job asked for is finished, or the deadline; true when none is left.
    bool WaitIdle(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock<std::mutex> lock(mutex);
        return finished.wait_until(lock, deadline, [&] { return inFlight.empty(); });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        ++generation;
        queue.clear();
        inFlight.clear();
        done.clear();
        finished.notify_all();
    }

private:
    struct Entry {
        std::string key;
        Job job;
        uint64_t generation = 0;
    };
    void Run() {
        for (;;) {
            Entry entry;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (stopping) return;
                entry = std::move(queue.front());
                queue.pop_front();
            }
            Result result = work(entry.job);
            {
                std::lock_guard<std::mutex> lock(mutex);
                auto it = inFlight.find(entry.key);
                if (it == inFlight.end() || it->second != entry.generation) continue;
                inFlight.erase(it);
                done.emplace(entry.key, std::move(result));
            }
            finished.notify_all();
        }
    }

    Work work;
    std::function<void()> onThreadEnd;
    mutable std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<Entry> queue;
    std::unordered_map<std::string, uint64_t> inFlight;  // queued or running, by generation
    std::unordered_map<std::string, Result> done;
    uint64_t generation = 0;
    bool stopping = false;
    std::vector<std::thread> threads;  // last: they start once everything above is made
};

}  // namespace Engine
