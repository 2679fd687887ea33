#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace rb {

// The one way work from another thread reaches the game: any thread posts, the main loop runs what
// was posted, in posting order, once per frame before the per-frame calls. Work posted while the
// queue is being drained runs in the next frame.
class MainLoopQueue {
public:
    // Safe on any thread.
    void Post(std::function<void()> work);
    // Main loop only. Runs the work posted before this call.
    void Drain();
    // Safe on any thread.
    bool Empty() const;

private:
    mutable std::mutex mutex;
    std::vector<std::function<void()>> pending;
};

}  // namespace rb
