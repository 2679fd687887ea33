#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rb {

// The executable's command line.
struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;                   // empty: the default data directory
    std::optional<std::uint64_t> frames;   // run this many frames, then quit
    std::string screenshot;                // after the last frame, write it to this PNG file
};

// Parses the arguments after the program name. On a bad command line returns nothing and sets `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

// The text of --help.
std::string UsageText();

}  // namespace rb
