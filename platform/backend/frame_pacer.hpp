#pragma once

#include <cstdint>

namespace rb {

// Nanoseconds of the monotonic clock that frames are paced by.
std::int64_t MonotonicNanoseconds();

// Sleeps until the monotonic clock reads `deadline` (nanoseconds): an absolute deadline, so the
// sleep's own lateness never adds up from frame to frame. Returns at once for a time past.
void SleepUntil(std::int64_t deadline);

// The start of every frame at a steady rate: frames start on a grid of deadlines one period
// apart, so the time a frame's work takes is taken out of its wait. A frame whose work overran
// its period is followed at once by the next one, and the grid goes on from that start, so one
// long frame costs only its own overrun, never a whole period more.
class FramePacer {
public:
    // When the next frame is to start (nanoseconds), given that the frame underway ended its work
    // at `now` and the target is `framesPerSecond` (above 0).
    std::int64_t NextStart(std::int64_t now, int framesPerSecond);
    // Sleeps until the next frame is due; at once after an overrun.
    void Wait(int framesPerSecond);

private:
    std::int64_t start = -1;  // when the frame underway was due; -1 before the first frame
};

}  // namespace rb
