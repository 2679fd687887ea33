/*
 * Passes closures between threads through a list whose mutex is held only to touch it.
 */
#include "platform/core/main_loop_queue.hpp"

namespace rb {

void MainLoopQueue::Post(std::function<void()> work) {
    const std::lock_guard lock(mutex);
    pending.push_back(std::move(work));
}

void MainLoopQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard lock(mutex);
        // Taken out first so that a closure can call Post without deadlocking.
        batch.swap(pending);
    }
    for (auto& work : batch) work();
}

bool MainLoopQueue::Empty() const {
    const std::lock_guard lock(mutex);
    return pending.empty();
}

}  // namespace rb
