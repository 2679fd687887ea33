#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/storage/preferences.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

int RunGame(const std::string& args) {
    const std::string command = std::string(RETROBURN_EXECUTABLE) + " " + args + " 2>/dev/null >/dev/null";
    return std::system(command.c_str());
}

TEST(Executable, HeadlessRunsCountPlaytimeAcrossRuns) {
    test::TempDir dir;
    const std::string args = "--headless --frames 1600 --data-dir '" + dir.Path().string() + "'";
    ASSERT_EQ(RunGame(args), 0);
    {
        Preferences first(dir.Path() / "prefs.json");
        EXPECT_EQ(first.GetFloat("Playtime", -1.0f), 20.0f);  // 1600 frames are 26.7 s
        EXPECT_EQ(first.GetInt("Init", -1), 0);
        EXPECT_EQ(first.GetInt("Tutorial", -1), 1);
    }
    ASSERT_EQ(RunGame(args), 0);
    Preferences second(dir.Path() / "prefs.json");
    EXPECT_EQ(second.GetFloat("Playtime", -1.0f), 40.0f);
    EXPECT_EQ(second.GetInt("Tutorial", -1), 1);
}

TEST(Executable, BadFlagIsAUsageError) { EXPECT_NE(RunGame("--frames nine"), 0); }

}  // namespace
}  // namespace rb
