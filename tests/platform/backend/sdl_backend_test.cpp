#include "platform/backend/sdl/sdl_backend.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/backend/frame_times_file.hpp"
#include "tests/support/test_engine.hpp"
#include "tests/support/test_window.hpp"

namespace rb {
namespace {

// What the first picture does not wait for runs once, as soon as that picture is shown: its line
// is in the frame times already, and no later picture has begun.
TEST(SdlBackend, WorkAfterTheFirstPictureRunsOnceWhenItIsShown) {
    const test::TempDir dir;
    test::TestEngine engine(dir.Path());
    const auto timesPath = dir.Path() / "times.txt";
    std::string error;
    auto times = FrameTimesFile::Open(timesPath.string(), error);
    ASSERT_NE(times, nullptr) << error;
    test::SteppedClock clock({1000}, {0});
    int calls = 0;
    int picturesPaced = -1;
    std::string timesThen;
    SdlOptions options;
    options.frameTimes = times.get();
    options.afterFirstPicture = [&] {
        ++calls;
        picturesPaced = clock.Pictures();
        timesThen = test::ReadText(timesPath);
    };
    const auto window = test::OpenTestWindow(clock, error, options);
    ASSERT_TRUE(window) << error;
    RunLoop(*engine, *window, 5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(picturesPaced, 0);
    EXPECT_EQ(timesThen.rfind("1 ", 0), 0u) << timesThen;
    EXPECT_EQ(std::count(timesThen.begin(), timesThen.end(), '\n'), 1) << timesThen;
    ASSERT_TRUE(times->Close(error)) << error;
}

}  // namespace
}  // namespace rb
