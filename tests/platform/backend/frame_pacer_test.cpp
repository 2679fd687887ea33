#include "platform/backend/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace rb {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kPeriod = 1'000'000'000 / 60;  // 16.67 ms

// The start of every frame when each takes the work given (ns), paced at 60 frames a second.
std::vector<std::int64_t> Starts(const std::vector<std::int64_t>& work) {
    FramePacer pacer;
    std::vector<std::int64_t> starts{0};
    for (const std::int64_t w : work) starts.push_back(pacer.NextStart(starts.back() + w, 60));
    return starts;
}

TEST(FramePacer, FramesStartOnAGridThatTheirWorkDoesNotShift) {
    // The first frame sets the grid; the later ones start one period apart whatever their work.
    const auto starts = Starts({5 * kMs, 2 * kMs, 16 * kMs, 1 * kMs});
    EXPECT_EQ(starts[2] - starts[1], kPeriod);
    EXPECT_EQ(starts[3] - starts[2], kPeriod);
    EXPECT_EQ(starts[4] - starts[3], kPeriod);
}

TEST(FramePacer, AnOverrunIsFollowedAtOnceAndTheRhythmGoesOn) {
    // A 20 ms frame between short ones: the next frame starts when it ends, not a period later,
    // and the one after it a period after that start.
    const auto starts = Starts({1 * kMs, 3 * kMs, 20 * kMs, 3 * kMs, 3 * kMs});
    EXPECT_EQ(starts[3] - starts[2], 20 * kMs);
    EXPECT_EQ(starts[4] - starts[3], kPeriod);
    EXPECT_EQ(starts[5] - starts[4], kPeriod);
    // A stall of seconds is no debt to be paid back with a burst of short frames.
    const auto stalled = Starts({1 * kMs, 2000 * kMs, 3 * kMs, 3 * kMs});
    EXPECT_EQ(stalled[2] - stalled[1], 2000 * kMs);
    EXPECT_EQ(stalled[3] - stalled[2], kPeriod);
    EXPECT_EQ(stalled[4] - stalled[3], kPeriod);
}

TEST(FramePacer, SleepsUntilTheDeadline) {
    const std::int64_t deadline = MonotonicNanoseconds() + 3 * kMs;
    SleepUntil(deadline);
    EXPECT_GE(MonotonicNanoseconds(), deadline);
}

}  // namespace
}  // namespace rb
