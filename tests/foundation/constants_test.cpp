/*
 * Pins the two spellings of a stage: GetStageName gives a capitalised name, or "error" for none
 * and unlisted values, while StageDisplayName keeps moon in lower case.
 */
#include <gtest/gtest.h>

#include "foundation/class_extensions.hpp"
#include "foundation/constants.hpp"

namespace rb {
namespace {

TEST(Stages, StageNamesAreCapitalisedAndAnythingElseIsAnError) {
    EXPECT_EQ(ClassExtensions::GetStageName(Stage::moon), "Moon");
    EXPECT_EQ(ClassExtensions::GetStageName(Stage::mars), "Mars");
    EXPECT_EQ(ClassExtensions::GetStageName(Stage::space), "Space");
    EXPECT_EQ(ClassExtensions::GetStageName(Stage::saturn), "Saturn");
    EXPECT_EQ(ClassExtensions::GetStageName(Stage::none), "error");
    // The cast tries the fallback with a bare number.
    EXPECT_EQ(ClassExtensions::GetStageName(static_cast<Stage>(17)), "error");
    EXPECT_STREQ(StageDisplayName(Stage::moon), "moon");
}

}  // namespace
}  // namespace rb
