#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/stage.hpp"

namespace rb {

// The executable's command line.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;                            // empty: the default data directory
    std::optional<std::uint64_t> frames;            // run this many frames, then quit
    std::string screenshot;                         // after the last frame, write it to this PNG file
    bool tutorial = false;                          // open the game scene as the tutorial
    bool fps = false;                               // show the frame-rate overlay from the start
    bool verbose = false;                           // the debug log's info lines on standard error too
    std::optional<std::pair<int, int>> windowSize;  // the window's width and height, over the remembered
    bool fullScreen = false;                        // the window opens full screen
    std::string frameTimes;                         // the window writes every frame's work and interval here

    // A flight: one level flown headless straight from the game scene, ending with a result line.
    std::optional<Stage> stage;  // set: fly a level of this stage
    int level = 0;               // level index 0..39
    bool autopilot = false;
    std::optional<std::uint32_t> humanPilot;  // set: the autopilot with a person's limits flies, this its seed
    std::string inputFile;                    // the input script, when the autopilot does not fly
    double maxSeconds = 120.0;                // game time after which the flight ends undecided

    std::string replayFile;  // fly this replay again: headless its outcome line, in the window to watch
};

// Parses the arguments after the program name. On a bad command line returns nothing and sets `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace rb
