#include "platform/backend/frame_pacer.hpp"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace rb {

namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

void SleepUntil(std::int64_t deadline) {
    const timespec until{static_cast<time_t>(deadline / kNanosecondsPerSecond),
                         static_cast<long>(deadline % kNanosecondsPerSecond)};
    // A signal wakes the sleep early; the deadline stays where it was.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

int FramePacer::FramesDue(std::int64_t now) {
    if (next < 0) next = now;
    // A picture that did not wait for its frame still runs one.
    const std::int64_t due = std::max<std::int64_t>(1, (now - next) / period + 1);
    if (due > kMostFramesAtOnce) {
        next = now + period;
        return kMostFramesAtOnce;
    }
    next += due * period;
    return static_cast<int>(due);
}

}  // namespace rb
