#pragma once

#include <filesystem>
#include <optional>

#include "progress/stage_data.hpp"

namespace rb::test {

// The record saved for the stage in the data directory `dataDir` ("Moon", "Mars", ...), read
// back through the game's own decoder; nothing when there is no readable file.
std::optional<StageData> SavedStage(const std::filesystem::path& dataDir, const char* file);

}  // namespace rb::test
