#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rb {

// A thread of a local service that runs posted tasks one after another, the way a service client
// reports on a thread of its own. Destruction runs what is still queued, then joins.
class WorkerThread {
public:
    WorkerThread();
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Safe on any thread, the worker's own included.
    void Post(std::function<void()> task);
    // Blocks until every task posted before this call has run. Never call it on the worker.
    void Flush();
    bool OnWorker() const { return std::this_thread::get_id() == thread.get_id(); }

private:
    void Run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> tasks;
    bool running = false;  // a task is being run
    bool stopping = false;
    std::thread thread;
};

}  // namespace rb
