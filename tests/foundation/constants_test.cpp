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
    EXPECT_EQ(ClassExtensions::GetStageName(static_cast<Stage>(17)), "error");
    EXPECT_STREQ(StageDisplayName(Stage::moon), "moon");
}

TEST(Stages, LaterStagesShareTheMarsLook) {
    for (int stage : {2, 3}) {
        EXPECT_EQ(Constants::StageColor[stage], Constants::StageColor[1]);
        EXPECT_STREQ(Constants::BackgroundSpritePaths[stage], "Backgrounds/Mars");
    }
    EXPECT_NE(Constants::StageColor[0], Constants::StageColor[1]);
}

TEST(Stages, AdvertisingIdsComeFromTheDeploymentSettings) {
    EXPECT_FALSE(Constants::AdMob_AppId().empty());
    EXPECT_FALSE(Constants::AdMob_Reward().empty());
}

}  // namespace
}  // namespace rb
