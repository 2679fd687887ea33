// Feeds arbitrary command lines to the option parser: the bytes split at each NUL into arguments.
// What it accepts must be a run that ends: a headless run has a frame count, a flight or a replay, a flight
// flies at least one frame and at most a day of game time, and a level index lies in 0..39.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "app/options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(bytes[i]));
        }
    }
    std::string error;
    const auto options = rb::ParseOptions(args, error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    // --help and --version answer and end, whatever else the line asks for.
    if (options->help || options->version) return 0;
    if (options->headless && !options->frames && !options->stage && options->replayFile.empty()) std::abort();
    if (options->level < 0 || options->level > 39) std::abort();
    const std::uint64_t frames = rb::FlightFrames(options->maxSeconds);
    if (frames == 0 || frames > static_cast<std::uint64_t>(rb::kMaxFlightSeconds * 60.0) + 1) std::abort();
    return 0;
}
