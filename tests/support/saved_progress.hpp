#pragma once

#include <filesystem>
#include <optional>

#include "platform/storage/preferences.hpp"
#include "progress/stage_data.hpp"

namespace rb::test {

// Both read the disk once the running engine's file writer has written what it was handed.

// The record saved for the stage in the data directory `dataDir` ("Moon", "Mars", ...), read
// back through the game's own decoder; nothing when there is no readable file.
std::optional<StageData> SavedStage(const std::filesystem::path& dataDir, const char* file);
// The preferences saved in the data directory `dataDir`.
Preferences SavedPrefs(const std::filesystem::path& dataDir);

}  // namespace rb::test
