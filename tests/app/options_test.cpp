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
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace rb
