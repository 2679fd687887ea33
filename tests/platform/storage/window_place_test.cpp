/*
 * Checks that a window's size, position and full-screen flag survive being saved and read back,
 * and what is read when the file is absent, damaged or out of range. Both tests write in a
 * temporary directory, by SaveWindowPlace or as raw text, then compare each field ReadWindowPlace
 * returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/window_place.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(WindowPlace, ASavedPlaceReadsBackAsItWas) {
    const test::TempDir dir;
    const auto file = dir.Path() / "window.json";
    // No file exists yet, so this reads the defaults.
    const WindowPlace nothing = ReadWindowPlace(file);
    EXPECT_EQ(nothing.width, 1280);
    EXPECT_EQ(nothing.height, 720);
    EXPECT_FALSE(nothing.positioned);
    EXPECT_FALSE(nothing.fullScreen);
    // A negative x must survive, and the second save must replace the first one's position and
    // full-screen flag.
    for (const WindowPlace place :
         {WindowPlace{800, 480, true, -1200, 35, true}, WindowPlace{1920, 1080, false, 0, 0, false}}) {
        ASSERT_TRUE(SaveWindowPlace(file, place));
        const WindowPlace read = ReadWindowPlace(file);
        EXPECT_EQ(read.width, place.width);
        EXPECT_EQ(read.height, place.height);
        EXPECT_EQ(read.positioned, place.positioned);
        EXPECT_EQ(read.x, place.x);
        EXPECT_EQ(read.y, place.y);
        EXPECT_EQ(read.fullScreen, place.fullScreen);
    }
}

// A hand-edited or damaged file loses only what is wrong in it; the window still opens.
TEST(WindowPlace, WhatIsOutOfRangeOrDamagedTakesTheDefault) {
    struct Case {
        std::string text;
        WindowPlace expected;
    };
    // Width and height fall back separately: width 100 gives 1280 while height 600 stays. X and Y
    // count only as a pair, so X 10 without Y, or X 2000000 beside Y 5, leaves the window
    // unpositioned. Text cut off mid-object loses even its width of 800.
    const Case cases[] = {
        {R"({"ints": {"Width": 100, "Height": 600, "X": 10, "Y": 20, "FullScreen": 0}})",
         {1280, 600, true, 10, 20, false}},
        {R"({"ints": {"Width": 99999, "Height": 179, "FullScreen": 1}})", {1280, 720, false, 0, 0, true}},
        {R"({"ints": {"Width": 640, "X": 10, "FullScreen": 7}})", {640, 720, false, 0, 0, false}},
        {R"({"ints": {"X": 2000000, "Y": 5}})", {1280, 720, false, 0, 0, false}},
        {R"({"ints": {"Width": "wide", "Height": 500}})", {1280, 500, false, 0, 0, false}},
        {R"({"ints": {"Width": 800)", {1280, 720, false, 0, 0, false}},
        {"", {1280, 720, false, 0, 0, false}},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        const auto file = dir.Path() / "window.json";
        test::WriteText(file, c.text);
        const WindowPlace read = ReadWindowPlace(file);
        EXPECT_EQ(read.width, c.expected.width) << c.text;
        EXPECT_EQ(read.height, c.expected.height) << c.text;
        EXPECT_EQ(read.positioned, c.expected.positioned) << c.text;
        EXPECT_EQ(read.x, c.expected.x) << c.text;
        EXPECT_EQ(read.y, c.expected.y) << c.text;
        EXPECT_EQ(read.fullScreen, c.expected.fullScreen) << c.text;
        // What was read must be fit to save again, over the damaged file.
        EXPECT_TRUE(SaveWindowPlace(file, read)) << c.text;
    }
}

}  // namespace
}  // namespace rb
