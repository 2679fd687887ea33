#include <gtest/gtest.h>

#include <string>

#include "content/help_arrow.hpp"
#include "content/level_file.hpp"

namespace rb {
namespace {

TEST(HelpArrow, LevelsWithARockOrAFarPlatformCarryIt) {
    const struct {
        const char* what;
        std::string objects;
        bool carries;
    } cases[] = {
        {"a platform in view", R"({"name": "P", "tag": "Platform", "position": [10, 2]})", false},
        {"a platform 30 away", R"({"name": "P", "tag": "Platform", "position": [30, 0]})", false},
        {"a platform farther than 30", R"({"name": "P", "tag": "Platform", "position": [30.5, 0]})", true},
        {"the nearer of two platforms counts",
         R"({"name": "P", "tag": "Platform", "position": [40, 0]}, {"name": "Q", "tag": "Platform", "position": [-5, 0]})",
         false},
        {"a rock, platform near",
         R"({"name": "P", "tag": "Platform", "position": [5, 0]}, {"name": "R", "tag": "Rock", "position": [-5, 0]})",
         true},
        {"no platform at all", R"({"name": "G", "tag": "Ground"})", false},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto layout =
            ParseLevel(R"({"rocket": {"position": [0, 0]}, "objects": [)" + c.objects + "]}", "t", error);
        ASSERT_TRUE(layout) << error;
        EXPECT_EQ(CarriesHelpArrow(*layout), c.carries) << c.what;
    }
}

}  // namespace
}  // namespace rb
