/*
 * Pins down the command line from both sides: which argument lists ParseOptions accepts and with
 * what values, and the exact message it gives for those it refuses. A successful parse returns
 * filled options; a failed one returns nothing and puts its reason in the error string. The flight
 * flags have their own pair of tests, and some rules differ between headless runs and the window.
 * The last tests check the help text, and the manual page against it.
 */
#include <gtest/gtest.h>

#include "app/help.hpp"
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
    EXPECT_FALSE(shot->fps);
    EXPECT_FALSE(shot->verbose);
    const auto fps = ParseOptions({"--fps", "--verbose"}, error);
    ASSERT_TRUE(fps) << error;
    EXPECT_TRUE(fps->fps);
    EXPECT_TRUE(fps->verbose);
    EXPECT_FALSE(fps->windowSize);
    EXPECT_FALSE(fps->fullScreen);
    const auto sized = ParseOptions({"--window", "720x1280", "--fullscreen"}, error);
    ASSERT_TRUE(sized) << error;
    // The parentheses around the pair keep the preprocessor from splitting the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(sized->windowSize, (std::pair<int, int>{720, 1280}));
    EXPECT_TRUE(sized->fullScreen);
    const auto times = ParseOptions({"--frame-times", "t.txt"}, error);
    ASSERT_TRUE(times) << error;
    EXPECT_EQ(times->frameTimes, "t.txt");
    // In the window a level opens straight away, flown by the player unless a pilot is named.
    const auto window =
        ParseOptions({"--stage", "mars", "--level", "2", "--frames", "90", "--screenshot", "m.png"}, error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->stage, Stage::mars);
    EXPECT_EQ(window->level, 2);
    // No pilot is named and the parse still succeeds; the same flight with --headless is refused,
    // as the next test shows.
    EXPECT_FALSE(window->autopilot);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
    // Several rows break more than one rule, so they also fix which complaint comes first: an
    // empty --screenshot name is reported before the missing --frames, and --headless with
    // --tutorial asks for something to run. Where a row aims at a conflict between --headless and
    // a window flag, it adds --frames 2 so that a missing frame count cannot be the reason. 12x
    // and 800x480px show that a value must be valid to its end, not just start well.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "12x"}, "--frames needs a whole number, not \"12x\""},
        {{"--frames", "-1"}, "--frames needs a whole number, not \"-1\""},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--fly"}, "unknown option \"--fly\" (see --help)"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frames N: the number of frames to run before the picture"},
        {{"--screenshot", "a.png", "--frames", "2", "--headless"},
         "--screenshot needs the window; leave out --headless"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--frame-times", ""}, "--frame-times needs a file name"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT in pixels, from 320x180 to 16384x16384, not \"800\""},
        {{"--window", "800x48"}, "--window needs WIDTHxHEIGHT in pixels, from 320x180 to 16384x16384, not \"800x48\""},
        {{"--window", "800x480px"},
         "--window needs WIDTHxHEIGHT in pixels, from 320x180 to 16384x16384, not \"800x480px\""},
        {{"--window", "-800x480"},
         "--window needs WIDTHxHEIGHT in pixels, from 320x180 to 16384x16384, not \"-800x480\""},
        {{"--window", "800x480", "--headless", "--frames", "2"},
         "--window and --fullscreen need the window; leave out --headless"},
        {{"--frame-times", "t.txt", "--headless", "--frames", "2"},
         "--frame-times needs the window; leave out --headless"},
        {{"--stage", "mars"}, "--stage needs --level"},
        {{"--stage", "mars", "--level", "2", "--autopilot", "--input", "a.txt"},
         "only one of --autopilot, --human-pilot SEED and --input FILE flies"},
        {{"--stage", "mars", "--level", "2", "--max-seconds", "5"}, "--max-seconds is for headless flights"},
        {{"--headless", "--stage", "mars", "--level", "2"},
         "a flight needs one of --autopilot, --human-pilot SEED and --input FILE"},
        {{"--level", "2"}, "--level, --autopilot, --human-pilot, --input and --max-seconds need --stage"},
        {{"--tutorial", "--stage", "moon", "--level", "1"}, "--tutorial does not go with --stage"},
        {{"--headless", "--tutorial"},
         "--headless needs --frames N, or a flight: --stage S --level N, or --replay FILE"},
    };
    for (const auto& [args, message] : cases) {
        // A new string for each row, so a message left by the row before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

TEST(Options, ReadsAFlight) {
    std::string error;
    const auto options = ParseOptions({"--headless", "--data-dir", "/tmp/x", "--stage", "mars", "--level", "3",
                                       "--input", "flight.txt", "--max-seconds", "42.5"},
                                      error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->stage, Stage::mars);
    EXPECT_EQ(options->level, 3);
    EXPECT_FALSE(options->autopilot);
    EXPECT_EQ(options->inputFile, "flight.txt");
    // 42.5 has an exact binary form, so comparing the doubles for equality is sound.
    EXPECT_EQ(options->maxSeconds, 42.5);
    const auto pilot = ParseOptions({"--headless", "--stage", "moon", "--level", "0", "--autopilot"}, error);
    ASSERT_TRUE(pilot) << error;
    EXPECT_TRUE(pilot->autopilot);
    EXPECT_EQ(pilot->maxSeconds, 120.0);
}

TEST(Options, BadFlightsSayWhatIsWrong) {
    // A bad value is reported before a missing companion flag: venus, level 40 and 0 seconds all
    // come without the other flags a flight needs. The limits are probed just outside: 40 is one
    // past the last level, and 4294967296 one past the largest seed. 1e-12 passes the range check,
    // being above 0, but amounts to 6e-11 of a frame and so gets its own message. Two pilots at
    // once are refused in both modes with different wording: headless needs one, while in the
    // window the player may fly.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--headless", "--stage", "venus"}, "--stage needs moon, mars, space or saturn, not \"venus\""},
        {{"--headless", "--stage", "moon", "--level", "40"}, "--level needs a level index 0..39, not \"40\""},
        {{"--headless", "--stage", "moon", "--level", "-1"}, "--level needs a level index 0..39, not \"-1\""},
        {{"--headless", "--max-seconds", "0"},
         "--max-seconds needs a number of seconds above 0 and at most 86400, not \"0\""},
        {{"--headless", "--max-seconds", "inf"},
         "--max-seconds needs a number of seconds above 0 and at most 86400, not \"inf\""},
        {{"--headless", "--stage", "moon", "--level", "1", "--autopilot", "--max-seconds", "3e18"},
         "--max-seconds needs a number of seconds above 0 and at most 86400, not \"3e18\""},
        {{"--headless", "--stage", "moon", "--level", "1", "--autopilot", "--max-seconds", "1e-12"},
         "--max-seconds 1e-12 is shorter than one frame (1/60 s)"},
        {{"--headless"}, "--headless needs --frames N, or a flight: --stage S --level N, or --replay FILE"},
        {{"--headless", "--data-dir", "d"},
         "--headless needs --frames N, or a flight: --stage S --level N, or --replay FILE"},
        {{"--headless", "--autopilot"}, "--level, --autopilot, --human-pilot, --input and --max-seconds need --stage"},
        {{"--headless", "--stage", "moon", "--autopilot"}, "--stage needs --level"},
        {{"--headless", "--stage", "moon", "--level", "1"},
         "a flight needs one of --autopilot, --human-pilot SEED and --input FILE"},
        {{"--headless", "--stage", "moon", "--level", "1", "--autopilot", "--input", "f"},
         "a flight needs one of --autopilot, --human-pilot SEED and --input FILE"},
        {{"--headless", "--stage", "moon", "--level", "1", "--autopilot", "--frames", "9"},
         "--frames does not go with --stage; use --max-seconds"},
        {{"--input", ""}, "--input needs a file"},
        {{"--headless", "--stage", "moon", "--level", "1", "--human-pilot", "x"},
         "--human-pilot needs a seed, a whole number 0..4294967295, not \"x\""},
        {{"--headless", "--stage", "moon", "--level", "1", "--human-pilot", "4294967296"},
         "--human-pilot needs a seed, a whole number 0..4294967295, not \"4294967296\""},
        {{"--stage", "moon", "--level", "1", "--human-pilot", "3", "--autopilot"},
         "only one of --autopilot, --human-pilot SEED and --input FILE flies"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error, message);
    }
    std::string error;
    const auto human = ParseOptions({"--headless", "--stage", "mars", "--level", "0", "--human-pilot", "7"}, error);
    ASSERT_TRUE(human) << error;
    EXPECT_EQ(human->humanPilot, 7u);
}

TEST(Options, HelpListsTheFlightFlags) {
    for (const char* flag : {"--stage", "--level", "--autopilot", "--input", "--max-seconds"}) {
        EXPECT_NE(UsageText().find(flag), std::string::npos) << flag;
    }
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// The manual page is made from the help's table: every flag is in both, and in the page every
// hyphen of the text is escaped (roff would otherwise print a typographic one that does not
// paste into a shell) and every line starting with a dot is a request of the man macros.
TEST(Help, TheManualPageListsEveryFlagOfTheHelpInValidRoff) {
    // The version and date are made up and passed in, so the title line below can be compared with
    // fixed text.
    const std::string page = ManPage("9.9.9", "2030-01-02");
    for (const std::string flag :
         {"--help", "--version", "--data-dir", "--headless", "--frames", "--screenshot", "--tutorial", "--fps",
          "--window", "--fullscreen", "--stage", "--level", "--autopilot", "--input", "--max-seconds"}) {
        // Two spaces before and one after match a flag at the head of its own entry; a mention in
        // running text, after a single space, does not count.
        EXPECT_NE(UsageText().find("  " + flag + " "), std::string::npos) << flag;
        std::string escaped;
        // Turns --data-dir into \-\-data\-dir. Both branches build a std::string so that the
        // conditional has one type.
        for (const char c : flag) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(page.find(".TP\n\\fB" + escaped + "\\fR"), std::string::npos) << flag;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the rest of the page.
    EXPECT_EQ(page.rfind(".TH RETROBURN 6 \"2030-01-02\" \"retroburn 9.9.9\"", 0), 0u);
    std::size_t start = 0;
    while (start < page.size()) {
        const std::size_t end = page.find('\n', start);
        const std::string line = page.substr(start, end - start);
        start = end + 1;
        if (line.starts_with(".")) {
            // A request without arguments, such as .TP, has no space; find then gives npos and
            // substr keeps the whole line.
            const std::string request = line.substr(0, line.find(' '));
            EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".PP" ||
                        request == ".br")
                << line;
            // Request lines skip the hyphen check: the .TH line, for one, carries its date with
            // plain hyphens.
            continue;
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The i > 0 test comes first so that a hyphen opening a line fails the check instead
            // of reading before the string.
            if (line[i] == '-') { EXPECT_TRUE(i > 0 && line[i - 1] == '\\') << line; }
        }
    }
}

}  // namespace
}  // namespace rb
