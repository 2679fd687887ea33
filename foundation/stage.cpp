/*
 * Translates between stages and their lower-case names, tells which stages have levels, and reads
 * the selected level from the preferences. StageNamed searches by way of StageDisplayName, so a
 * name changed there is understood here too.
 */
#include "foundation/stage.hpp"

#include <algorithm>
#include <string>

#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

bool HasLevels(Stage stage) { return std::ranges::find(kStagesWithLevels, stage) != std::end(kStagesWithLevels); }

const char* StageDisplayName(Stage stage) {
    switch (stage) {
        case Stage::moon: return "moon";
        case Stage::mars: return "mars";
        case Stage::space: return "space";
        case Stage::saturn: return "saturn";
        case Stage::none: break;
    }
    return "none";
}

std::optional<Stage> StageNamed(std::string_view name) {
    for (int s = 0; s < kStageCount; ++s) {
        // The match is exact, so "Moon" finds nothing.
        if (name == StageDisplayName(static_cast<Stage>(s))) return static_cast<Stage>(s);
    }
    return std::nullopt;
}

int SelectedLevel() {
    const int stored = PlayerPrefs::GetInt(Constants::PlayerPref_level);
    const int last = static_cast<int>(Constants::LevelsPerStage) - 1;
    if (stored >= 0 && stored <= last) return stored;
    // A stored 57 becomes 39 and -3 becomes 0. Writing the result back lets the next call pass the
    // range test without warning again.
    const int settled = std::clamp(stored, 0, last);
    Log::Warning("the preference \"Level\" holds " + std::to_string(stored) + ", outside 0.." + std::to_string(last) +
                 "; reading it as " + std::to_string(settled));
    PlayerPrefs::SetInt(Constants::PlayerPref_level, settled);
    return settled;
}

}  // namespace rb
