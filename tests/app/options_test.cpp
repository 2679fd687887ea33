#include <gtest/gtest.h>

#include "app/options.hpp"

namespace rb {
namespace {

TEST(Options, ReadsEveryFlag) {
    std::string error;
    const auto options = ParseOptions({"--headless", "--frames", "1600", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 1600u);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    const auto shot = ParseOptions({"--screenshot", "docs/moon.png", "--frames", "90"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->screenshot, "docs/moon.png");
    // In the window a level opens straight away, flown by the player unless a pilot is named.
    const auto window = ParseOptions({"--stage", "mars", "--level", "2", "--frames", "90", "--screenshot", "m.png"}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->stage, Stage::mars);
    EXPECT_EQ(window->level, 2);
    EXPECT_FALSE(window->autopilot);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "--frames needs a whole number, not \"12x\""},
        {{"--frames", "-1"}, "--frames needs a whole number, not \"-1\""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--fly"}, "unknown option \"--fly\" (see --help)"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N: the number of frames to run before the picture"},
        {{"--screenshot", "a.png", "--frames", "2", "--headless"}, "--screenshot needs the window; leave out --headless"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--stage", "mars"}, "--stage needs --level"},
        {{"--stage", "mars", "--level", "2", "--autopilot", "--input", "a.txt"}, "--autopilot and --input FILE do not go together"},
        {{"--stage", "mars", "--level", "2", "--max-seconds", "5"}, "--max-seconds is for headless flights"},
        {{"--headless", "--stage", "mars", "--level", "2"}, "a flight needs either --autopilot or --input FILE"},
        {{"--level", "2"}, "--level, --autopilot, --input and --max-seconds need --stage"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace rb
