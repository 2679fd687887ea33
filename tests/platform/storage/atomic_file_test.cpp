#include <gtest/gtest.h>

#include "platform/storage/atomic_file.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(MoveAsideTest, NeverReplacesAFileSetAsideEarlier) {
    test::TempDir dir;
    const auto file = dir.Path() / "Moon";
    std::vector<std::filesystem::path> aside;
    for (const char* bytes : {"first", "second", "third"}) {
        test::WriteText(file, bytes);
        aside.push_back(MoveAside(file, ".unreadable"));
    }
    EXPECT_EQ(aside, (std::vector<std::filesystem::path>{dir.Path() / "Moon.unreadable", dir.Path() / "Moon.unreadable-2",
                                                        dir.Path() / "Moon.unreadable-3"}));
    EXPECT_EQ(test::ReadText(aside[0]), "first");
    EXPECT_EQ(test::ReadText(aside[2]), "third");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(MoveAside(file, ".unreadable").empty()) << "nothing left to move";
}

}  // namespace
}  // namespace rb
