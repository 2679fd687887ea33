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
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "--frames needs a whole number, not \"12x\""},
        {{"--frames", "-1"}, "--frames needs a whole number, not \"-1\""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--fly"}, "unknown option \"--fly\" (see --help)"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace rb
