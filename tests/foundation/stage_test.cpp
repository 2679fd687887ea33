/*
 * Checks that the display name of each stage below kStageCount reads back as that stage, that near
 * misses are refused, and which stages have levels.
 */
#include <gtest/gtest.h>

#include "foundation/stage.hpp"

namespace rb {
namespace {

TEST(Stage, NamesReadBackAsTheirStageAndNothingElseIsAStage) {
    for (int s = 0; s < kStageCount; ++s) {
        const auto stage = static_cast<Stage>(s);
        EXPECT_EQ(StageNamed(StageDisplayName(stage)), stage) << StageDisplayName(stage);
    }
    // The match is exact: a capital, a trailing blank or a cut-off name is refused.
    for (const char* text : {"", "Moon", "moon ", "none", "venus", "mar"}) {
        EXPECT_FALSE(StageNamed(text)) << '"' << text << '"';
    }
}

TEST(Stage, OnlyMoonAndMarsHaveLevels) {
    const std::pair<Stage, bool> cases[] = {
        {Stage::moon, true}, {Stage::mars, true}, {Stage::space, false}, {Stage::saturn, false}, {Stage::none, false}};
    for (const auto& [stage, has] : cases) EXPECT_EQ(HasLevels(stage), has) << StageDisplayName(stage);
}

}  // namespace
}  // namespace rb
