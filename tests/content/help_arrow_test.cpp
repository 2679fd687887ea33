/*
 * Parses small level texts with ParseLevel and checks what CarriesHelpArrow answers for each
 * layout. Every row of the one table gives the objects, the expected answer and, where it matters,
 * the rocket's start.
 */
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
        // A row that leaves this out starts the rocket at the origin, so a platform at [30, 0] is
        // exactly 30 away and gives no arrow, while 30.5 does.
        const char* rocket = "[0, 0]";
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
        // The distance is measured from the rocket, wherever it starts.
        {"a platform near a rocket far from the middle", R"({"name": "P", "tag": "Platform", "position": [95, 40]})",
         false, "[100, 40]"},
        {"a platform in the middle, the rocket far from it", R"({"name": "P", "tag": "Platform", "position": [0, 0]})",
         true, "[-40, 10]"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto layout =
            ParseLevel(std::string(R"({"rocket": {"position": )") + c.rocket + R"(}, "objects": [)" + c.objects + "]}",
                       "t", error);
        ASSERT_TRUE(layout) << error;
        // In the last row the platform is at the origin but about 41.2 from its rocket at [-40,
        // 10], so the arrow is due.
        EXPECT_EQ(CarriesHelpArrow(*layout), c.carries) << c.what;
    }
}

}  // namespace
}  // namespace rb
