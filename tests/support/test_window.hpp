#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/frame_pacer.hpp"
#include "platform/backend/sdl/sdl_backend.hpp"

// Header only: the thread tests share the support folder and have no window library.
namespace rb::test {

// A clock a window's pictures are paced by in a test: each picture works for the next time of
// `workUs` (microseconds, the list round and round), then waits for its deadline and wakes late by
// the next of `lateUs`.
class SteppedClock : public FrameClock {
public:
    SteppedClock(std::vector<std::int64_t> workUs, std::vector<std::int64_t> lateUs)
        : workUs(std::move(workUs)), lateUs(std::move(lateUs)) {}
    std::int64_t Now() override { return now; }
    void WaitUntil(std::int64_t deadline) override {
        now += workUs[pictures % workUs.size()] * 1000;
        now = std::max(now, deadline) + lateUs[pictures % lateUs.size()] * 1000;
        ++pictures;
    }
    int Pictures() const { return pictures; }

private:
    std::vector<std::int64_t> workUs;
    std::vector<std::int64_t> lateUs;
    std::int64_t now = 0;
    int pictures = 0;
};

// A small window drawing into memory (SDL's offscreen driver and its own renderer), paced by
// `clock`, with the rest of `options`; nullptr with `error` when it cannot be opened.
inline std::unique_ptr<SdlBackend> OpenTestWindow(FrameClock& clock, std::string& error, SdlOptions options = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    options.place.width = 320;
    options.place.height = 180;
    options.clock = &clock;
    return SdlBackend::Open(options, error);
}

}  // namespace rb::test
