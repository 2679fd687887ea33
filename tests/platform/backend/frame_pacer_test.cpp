#include "platform/backend/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rb {
namespace {

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kPeriod = 1'000'000'000 / 60;  // 16.67 ms

struct Pictures {
    std::vector<std::int64_t> starts;  // ns
    std::vector<int> frames;           // the frames each ran
};

// A window's pictures when each takes the work given (ns) and then waits for the next frame due,
// as the window does: the frames each picture runs and when it starts.
Pictures Paced(const std::vector<std::int64_t>& work) {
    FramePacer pacer(kPeriod);
    Pictures out;
    std::int64_t now = 0;
    for (const std::int64_t w : work) {
        out.starts.push_back(now);
        out.frames.push_back(pacer.FramesDue(now));
        now = std::max(now + w, pacer.NextDue());
    }
    return out;
}

TEST(FramePacer, PicturesStartOnTheGridOfTheFramesAndRunTheFramesOwed) {
    const struct {
        const char* what;
        std::vector<std::int64_t> work;
        std::vector<int> frames;
    } cases[] = {
        // The work of a picture is taken out of its wait: one frame each.
        {"short pictures", {5 * kMs, 2 * kMs, 16 * kMs, 1 * kMs}, {1, 1, 1, 1}},
        // A 20 ms picture ends after the next frame was due: that frame starts at once, and the
        // one after it on the grid again, so the overrun costs no frame.
        {"an overrun", {1 * kMs, 20 * kMs, 3 * kMs, 3 * kMs}, {1, 1, 1, 1}},
        // 40 ms: two frames came due while it drew (at 33.3 and 50 ms of the grid); 55 ms: three.
        {"a longer overrun", {1 * kMs, 40 * kMs, 3 * kMs, 3 * kMs}, {1, 1, 2, 1}},
        {"a still longer one", {1 * kMs, 55 * kMs, 3 * kMs, 3 * kMs}, {1, 1, 3, 1}},
        // A stall of seconds is no debt: the frames owed are capped and the grid starts again.
        {"a stall", {1 * kMs, 2000 * kMs, 3 * kMs, 3 * kMs}, {1, 1, FramePacer::kMostFramesAtOnce, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(Paced(c.work).frames, c.frames) << c.what;
}

TEST(FramePacer, UnevenPicturesKeepTheGameToTheClock) {
    // Pictures of 1 to 60 ms in an uneven rhythm: by the start of every picture the game has run
    // exactly the frames due by then, one for each period begun since the first.
    const std::vector<std::int64_t> pattern{3 * kMs, 17 * kMs, 1 * kMs, 45 * kMs, 9 * kMs, 60 * kMs, 16 * kMs};
    std::vector<std::int64_t> work;
    for (int i = 0; i < 50; ++i) work.insert(work.end(), pattern.begin(), pattern.end());
    const Pictures pictures = Paced(work);
    std::int64_t run = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        run += pictures.frames[i];
        EXPECT_EQ(run, pictures.starts[i] / kPeriod + 1) << "picture " << i;
    }
}

TEST(FramePacer, SleepsUntilTheDeadline) {
    const std::int64_t deadline = MonotonicNanoseconds() + 3 * kMs;
    SleepUntil(deadline);
    EXPECT_GE(MonotonicNanoseconds(), deadline);
}

}  // namespace
}  // namespace rb
