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

// The level index the player chose, as the preference "Level" holds it: 0..39. Any other value
// came from a damaged or edited prefs.json (the panels write no other): a warning names it, and it
// is read, and from then on held, as the nearest level.
int SelectedLevel();

}  // namespace rb
