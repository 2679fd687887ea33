#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/storage/atomic_file.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

TEST(MoveAsideTest, NeverReplacesAFileSetAsideEarlier) {
    test::TempDir dir;
    const auto file = dir.Path() / "Moon";
    std::vector<std::filesystem::path> aside;
    for (const char* bytes : {"first", "second", "third"}) {
        test::WriteText(file, bytes);
        aside.push_back(MoveAside(file, ".unreadable"));
    }
    EXPECT_EQ(aside,
              (std::vector<std::filesystem::path>{dir.Path() / "Moon.unreadable", dir.Path() / "Moon.unreadable-2",
                                                  dir.Path() / "Moon.unreadable-3"}));
    EXPECT_EQ(test::ReadText(aside[0]), "first");
    EXPECT_EQ(test::ReadText(aside[2]), "third");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(MoveAside(file, ".unreadable").empty()) << "nothing left to move";
}

TEST(WriteFileAtomically, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    test::TempDir dir;
    const fs::path victim = dir.Path() / "victim";
    test::WriteText(victim, "precious");
    fs::create_symlink(victim, dir.Path() / "Moon.tmp");
    ASSERT_EQ(WriteFileAtomically(dir.Path() / "Moon", "record"), "");
    EXPECT_EQ(test::ReadText(victim), "precious");
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon"), "record");
}

// Two processes saving the same file at full speed: each write must land whole, never mixed with
// the other's or truncated by it.
TEST(WriteFileAtomically, TwoWritersOfOneFileNeverMixTheirBytes) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "Moon";
    const std::string a(20000, 'a');
    const std::string b(30000, 'b');
    constexpr int kWrites = 150;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failures = 0;
        for (int i = 0; i < kWrites; ++i) failures += WriteFileAtomically(file, b).empty() ? 0 : 1;
        _exit(failures == 0 ? 0 : 1);
    }
    int failures = 0;
    int mixed = 0;
    for (int i = 0; i < kWrites; ++i) {
        failures += WriteFileAtomically(file, a).empty() ? 0 : 1;
        const std::string now = test::ReadText(file);
        mixed += now == a || now == b ? 0 : 1;
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer's saves all succeeded";
    EXPECT_EQ(mixed, 0) << "reads of a file half written by the other";
}

TEST(WriteFileAtomically, TemporaryNamesAreRecognisedAndNothingElse) {
    for (const char* name : {"Moon.tmp", "prefs.json.tmp", "Moon.tmp-0123abcd"})
        EXPECT_TRUE(IsTemporaryFileName(name)) << name;
    for (const char* name : {"Moon", ".tmp", "Moon.tmp-012", "Moon.tmp-0123ABCD", "Moon.tmpx",
                             "Moon.unreadable-20250314T101500Z", "retroburn.lock", "prefs.json"}) {
        EXPECT_FALSE(IsTemporaryFileName(name)) << name;
    }
}

TEST(WriteFileAtomically, StaleTemporaryFilesAreRemovedButNotWhatTheyLinkTo) {
    test::TempDir dir;
    const fs::path victim = dir.Path() / "victim";
    test::WriteText(victim, "precious");
    test::WriteText(dir.Path() / "Moon", "kept");
    test::WriteText(dir.Path() / "Moon.tmp-0123abcd", "half");
    test::WriteText(dir.Path() / "prefs.json.tmp", "half");
    fs::create_symlink(victim, dir.Path() / "Mars.tmp-deadbeef");
    fs::create_directory(dir.Path() / "Space.tmp");
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path()), 3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Moon", "Space.tmp", "victim"}));
    EXPECT_EQ(test::ReadText(victim), "precious");
}

TEST(ReadRegularFile, ReadsRegularFilesOnlyAndWithinTheBound) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        ReadOutcome outcome;
        const char* error;  // part of the reason
    };
    const std::vector<Case> cases{
        {"missing", [](const fs::path&) {}, ReadOutcome::Missing, ""},
        {"regular", [](const fs::path& f) { test::WriteText(f, "12345"); }, ReadOutcome::Read, ""},
        {"link to a regular file",
         [](const fs::path& f) {
             test::WriteText(fs::path(f) += ".real", "12345");
             fs::create_symlink(fs::path(f) += ".real", f);
         },
         ReadOutcome::Read, ""},
        {"at the bound", [](const fs::path& f) { test::WriteText(f, std::string(64, 'x')); }, ReadOutcome::Read, ""},
        {"above the bound", [](const fs::path& f) { test::WriteText(f, std::string(65, 'x')); }, ReadOutcome::TooLarge,
         "larger than 64 bytes"},
        {"folder", [](const fs::path& f) { fs::create_directory(f); }, ReadOutcome::Unopenable, "it is a folder"},
        {"endless device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, ReadOutcome::Unopenable,
         "it is a character device"},
        {"pipe", [](const fs::path& f) { mkfifo(f.c_str(), 0644); }, ReadOutcome::Unopenable, "it is a pipe"},
        {"link to nothing", [](const fs::path& f) { fs::create_symlink("nowhere", f); }, ReadOutcome::Unopenable,
         "a link to nothing"},
        {"link loop", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }, ReadOutcome::Unopenable,
         "cannot open"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path file = dir.Path() / "Moon";
        c.make(file);
        const FileRead read = ReadRegularFile(file, 64);
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.name << ": " << read.error;
        const std::string expected = c.outcome == ReadOutcome::Read ? test::ReadText(file) : std::string();
        EXPECT_EQ(read.bytes, expected) << c.name;
    }
}

TEST(ReadRegularFile, AFileWithoutReadPermissionCannotBeOpened) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "Moon";
    test::WriteText(file, "record");
    fs::permissions(file, fs::perms::none);
    if (access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "this user reads any file (root)";
    const FileRead read = ReadRegularFile(file, 64);
    EXPECT_EQ(read.outcome, ReadOutcome::Unopenable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace rb
