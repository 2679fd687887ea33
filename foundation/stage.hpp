#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rb {

// The stages in play order. The integer is what the preference "Stage" stores and indexes every
// per-stage table; the member names are also shown to the player.
enum class Stage : std::int32_t { moon = 0, mars = 1, space = 2, saturn = 3, none = 4 };

inline constexpr int kStageCount = 4;

// The stages that ship levels, in play order; space and saturn have none yet.
inline constexpr Stage kStagesWithLevels[] = {Stage::moon, Stage::mars};

bool HasLevels(Stage stage);

// The stage's lower-case display name ("moon"), or "none" for anything outside the four stages.
const char* StageDisplayName(Stage stage);

// The stage whose display name is `name` ("mars"), or nothing for any other text.
std::optional<Stage> StageNamed(std::string_view name);

}  // namespace rb
