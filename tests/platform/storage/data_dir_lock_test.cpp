#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/data_dir_lock.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

TEST(DataDirLock, OneGameAtATimeHoldsADataDirectory) {
    test::TempDir dir;
    const fs::path data = dir.Path() / "data";
    DataDirLock::Outcome outcome{};
    std::string error;
    auto first = DataDirLock::Acquire(data, outcome, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(outcome, DataDirLock::Outcome::Held);
    EXPECT_TRUE(fs::is_regular_file(data / "retroburn.lock")) << "the directory is created for the lock";

    // flock locks belong to an open file, so a second open in this process stands for a second game.
    EXPECT_EQ(DataDirLock::Acquire(data, outcome, error), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Busy);
    EXPECT_EQ(error, "another game is running on the data directory " + data.string() + " (it holds " +
                         (data / "retroburn.lock").string() + ")");

    first.reset();
    EXPECT_NE(DataDirLock::Acquire(data, outcome, error), nullptr) << "free again once the first game ends";
}

TEST(DataDirLock, ADataDirectoryThatIsAFileCannotBeLocked) {
    test::TempDir dir;
    test::WriteText(dir.Path() / "data", "");
    DataDirLock::Outcome outcome{};
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(dir.Path() / "data", outcome, error), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Unavailable);
    EXPECT_NE(error.find("cannot create the data directory"), std::string::npos) << error;
}

TEST(DataDirLock, TakingTheLockClearsTheTemporaryFilesOfAKilledRun) {
    test::TempDir dir;
    test::WriteText(dir.Path() / "Moon.tmp-0123abcd", "half a record");
    DataDirLock::Outcome outcome{};
    std::string error;
    auto lock = DataDirLock::Acquire(dir.Path(), outcome, error);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_EQ(lock->StaleFilesRemoved(), 1);
    EXPECT_FALSE(fs::exists(dir.Path() / "Moon.tmp-0123abcd"));
}

TEST(DataDirLock, ALinkInTheLockFilesPlaceIsRefused) {
    test::TempDir dir;
    test::WriteText(dir.Path() / "victim", "precious");
    fs::create_symlink(dir.Path() / "victim", dir.Path() / "retroburn.lock");
    DataDirLock::Outcome outcome{};
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(dir.Path(), outcome, error), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Unavailable);
    EXPECT_EQ(test::ReadText(dir.Path() / "victim"), "precious");
}

}  // namespace
}  // namespace rb
