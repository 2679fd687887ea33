// Feeds arbitrary bytes to the replay reader. What it accepts holds a level that exists, no more
// steps than a day of flight and no more poses than its steps have, and encodes back to the same
// bytes; what it refuses is named by file and byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "flight/replay.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    const auto replay = rb::DecodeReplay(input, "best.replay", error);
    if (!replay) {
        if (error.rfind("best.replay: byte ", 0) != 0) std::abort();
        return 0;
    }
    if (replay->level < 0 || replay->level > 39 || replay->steps.size() > rb::kMaxReplaySteps ||
        replay->poses.size() > replay->steps.size() / rb::Replay::kPoseEvery + 1) {
        std::abort();
    }
    if (rb::EncodeReplay(*replay) != input) std::abort();
    return 0;
}
