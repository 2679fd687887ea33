#include "foundation/stage.hpp"

#include <algorithm>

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
        if (name == StageDisplayName(static_cast<Stage>(s))) return static_cast<Stage>(s);
    }
    return std::nullopt;
}

}  // namespace rb
