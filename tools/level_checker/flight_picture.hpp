#pragma once

#include <filesystem>
#include <string>

#include "tools/level_checker/level_check.hpp"

namespace rb {

// The picture of a flight: the level's shapes as they stood at the start and the rocket's path
// over them, coloured by speed from blue (still) through green to red (kFastSpeed and more); the
// path ends in a green dot for a win, a red one otherwise.
struct FlightPicture {
    static constexpr int kWidth = 720;  // pixels, at most
    static constexpr int kMaxHeight = 400;
    static constexpr float kFastSpeed = 4.0f;  // world units per second
};

// Draws the check's flight to `path` as PNG; false with `error` on failure.
bool DrawFlight(const LevelCheck& check, const std::filesystem::path& path, std::string& error);

}  // namespace rb
