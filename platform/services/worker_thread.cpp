/*
 * Runs posted tasks one at a time, in order, on its own thread. One mutex guards the queue and
 * both flags; `wake` rouses the worker and `idle` releases Flush. Destruction finishes the queued
 * tasks before joining.
 */
#include "platform/services/worker_thread.hpp"

namespace rb {

// Run may start at once, so the members it uses must be declared before `thread`.
WorkerThread::WorkerThread() : thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    {
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void WorkerThread::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
    }
    wake.notify_one();
}

// Must not be called from a task: `running` would stay true and the wait would never end.
void WorkerThread::Flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return tasks.empty() && !running; });
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        if (tasks.empty()) return;  // stopping, and nothing left to run
        std::function<void()> task = std::move(tasks.front());
        tasks.pop_front();
        running = true;
        // Unlocked so that the task itself can Post. An exception escaping it would terminate the
        // program.
        lock.unlock();
        task();
        lock.lock();
        running = false;
        if (tasks.empty()) idle.notify_all();
    }
}

}  // namespace rb
