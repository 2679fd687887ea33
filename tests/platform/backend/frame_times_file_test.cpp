#include "platform/backend/frame_times_file.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

// The first picture's line is in the file as soon as it is recorded, while the game still runs:
// what a program reading the file as it grows (the start-up benchmark, through a pipe) waits for.
// Every line is there once the file is closed.
TEST(FrameTimesFile, TheFirstPicturesLineIsWrittenAtOnceAndEveryLineByTheClose) {
    const test::TempDir dir;
    const auto path = dir.Path() / "times.txt";
    std::string error;
    auto times = FrameTimesFile::Open(path.string(), error);
    ASSERT_NE(times, nullptr) << error;
    constexpr std::int64_t kMs = 1000000;
    times->Record(0, 20 * kMs, 132 * kMs);
    EXPECT_EQ(test::ReadText(path), "1 112.000 20.000\n");
    times->Record(20 * kMs, 137 * kMs, 141 * kMs);
    times->Record(137 * kMs, 154 * kMs, 157 * kMs);
    ASSERT_TRUE(times->Close(error)) << error;
    EXPECT_EQ(test::ReadText(path), "1 112.000 20.000\n2 4.000 117.000\n3 3.000 17.000\n");
}

}  // namespace
}  // namespace rb
