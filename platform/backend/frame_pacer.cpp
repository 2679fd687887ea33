#include "platform/backend/frame_pacer.hpp"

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

std::int64_t FramePacer::NextStart(std::int64_t now, int framesPerSecond) {
    const std::int64_t period = kNanosecondsPerSecond / framesPerSecond;
    const std::int64_t due = start + period;
    start = start < 0 || now >= due ? now : due;
    return start;
}

void FramePacer::Wait(int framesPerSecond) { SleepUntil(NextStart(MonotonicNanoseconds(), framesPerSecond)); }

}  // namespace rb
