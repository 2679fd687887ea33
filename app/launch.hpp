#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/flight_run.hpp"
#include "app/options.hpp"

namespace rb {

class Engine;

// Exit statuses (listed in --help).
constexpr int kExitFailed = 1;  // the data folder or its lock, a save, the level, the window or the screenshot failed
constexpr int kExitUsage = 2;   // a bad command line, input file or replay
constexpr int kExitBusy = 3;    // another game holds the data directory

// What the command line asks for, with the input script read.
struct Launch {
    std::vector<std::string> args;  // after the program name
    AppOptions options;
    FlightRun flight;  // the level to fly, when options.stage is set
};

// Reads the command line and the input script or replay it names. Returns nothing with the exit status in
// `status` when the program ends here: --help and --version printed (0), a bad command line or
// input script or replay reported (kExitUsage).
std::optional<Launch> ReadLaunch(const std::vector<std::string>& args, int& status);

// The window's part of a run: given the engine with the scene to show loaded, runs the frames and
// returns the exit status.
using WindowRun = std::function<int(Engine& engine, const Launch& launch)>;

// Runs the game as `launch` asks, both executables alike: takes the data directory's lock, then
// flies a headless flight and prints its line, or runs headless frames, or hands the engine to
// `window`. Without a window nobody sees the cosmetic effects, so they are skipped.
int RunGame(const Launch& launch, const WindowRun& window);

// The status of a run that got to its end, once every file it saved is written: 128 + the signal
// when an Interruption stopped it, else failed when any save of the run failed.
int Finished(Engine& engine);

}  // namespace rb
