#pragma once

#include <cstdint>

namespace rb {

// Nanoseconds of the monotonic clock that frames are paced by.
std::int64_t MonotonicNanoseconds();

// Sleeps until the monotonic clock reads `deadline` (nanoseconds): an absolute deadline, so the
// sleep's own lateness never adds up from frame to frame. Returns at once for a time past.
void SleepUntil(std::int64_t deadline);

// The clock a window paces its pictures by: the monotonic clock, or one a test moves by hand.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Nanoseconds.
    virtual std::int64_t Now() = 0;
    // Returns once Now() reads `deadline` or later.
    virtual void WaitUntil(std::int64_t deadline) = 0;
};

class MonotonicClock : public FrameClock {
public:
    std::int64_t Now() override { return MonotonicNanoseconds(); }
    void WaitUntil(std::int64_t deadline) override { SleepUntil(deadline); }
};

// Real time cut into the game's frames: frame n is due one period after frame n - 1, on a grid of
// absolute deadlines, so the time a picture takes to draw is taken out of the wait for the next.
// A picture begins when a frame is due and runs every frame due by then: after an overrun the
// frames it owes run at once, one after another, and the game keeps to the clock. A stall longer
// than kMostFramesAtOnce periods (a dragged window, a stopped process) is dropped instead of
// caught up: the grid starts again from there.
class FramePacer {
public:
    static constexpr int kMostFramesAtOnce = 15;

    explicit FramePacer(std::int64_t period) : period(period) {}
    // The frames due at `now` (nanoseconds) that have not run yet, 1 to kMostFramesAtOnce; counts
    // them as run. The first call starts the grid.
    int FramesDue(std::int64_t now);
    // When the next frame is due.
    std::int64_t NextDue() const { return next; }

private:
    std::int64_t period;     // nanoseconds
    std::int64_t next = -1;  // when the next frame is due; -1 before the first
};

}  // namespace rb
