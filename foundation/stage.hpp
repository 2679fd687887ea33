#pragma once

#include <cstdint>

namespace rb {

// The stages in play order. The integer is what the preference "Stage" stores and indexes every
// per-stage table; the member names are also shown to the player.
enum class Stage : std::int32_t { moon = 0, mars = 1, space = 2, saturn = 3, none = 4 };

inline constexpr int kStageCount = 4;

// The stage's lower-case display name ("moon"), or "none" for anything outside the four stages.
const char* StageDisplayName(Stage stage);

}  // namespace rb
