/*
 * Checks that a data directory serves one game at a time and what taking its lock does to the
 * files in it. Acquire returns an object that holds the lock for as long as it lives, or nullptr
 * with the outcome and an error text filled in. Busy means that another holder has the lock;
 * Unavailable means that it cannot be taken there at all. A successful Acquire also removes
 * leftover temporary files, going by the list from GameDataFiles().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "content/data_files.hpp"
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
    // The result has to stay in a variable: dropping it would release the lock at once, and the
    // second Acquire below would succeed.
    auto first = DataDirLock::Acquire(data, GameDataFiles(), outcome, error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(outcome, DataDirLock::Outcome::Held);
    EXPECT_TRUE(fs::is_regular_file(data / "retroburn.lock")) << "the directory is created for the lock";

    // flock locks belong to an open file, so a second open in this process stands for a second game.
    EXPECT_EQ(DataDirLock::Acquire(data, GameDataFiles(), outcome, error), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Busy);
    // The message names both the directory and the lock file, so a player can tell which of
    // several data directories is in use.
    EXPECT_EQ(error, "another game is running on the data directory " + data.string() + " (it holds " +
                         (data / "retroburn.lock").string() + ")");

    // Destroying the object is what releases the lock; there is no separate unlock call here. The
    // lock taken next is a temporary and is given up again at the end of its statement.
    first.reset();
    EXPECT_NE(DataDirLock::Acquire(data, GameDataFiles(), outcome, error), nullptr)
        << "free again once the first game ends";
}

TEST(DataDirLock, ADataDirectoryThatIsAFileCannotBeLocked) {
    test::TempDir dir;
    // A regular file stands where the directory should be, so the directory cannot be created and
    // the lock file has no place to go.
    test::WriteText(dir.Path() / "data", "");
    DataDirLock::Outcome outcome{};
    std::string error;
    EXPECT_EQ(DataDirLock::Acquire(dir.Path() / "data", GameDataFiles(), outcome, error), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Unavailable);
    EXPECT_NE(error.find("cannot create the data directory"), std::string::npos) << error;
}

TEST(DataDirLock, TakingTheLockClearsOnlyTheGamesOwnTemporaryFiles) {
    test::TempDir dir;
    // Each is a name the game saves under, with a temporary suffix added: plain ".tmp" or ".tmp-"
    // and eight lowercase hex digits. Names in the replays folder count with their folder.
    const char* ours[] = {"Moon.tmp-0123abcd",
                          "prefs.json.tmp-89abcdef",
                          "Mars.tmp",
                          "games_service.json.tmp-00000000",
                          "replays/last.replay.tmp-0123abcd",
                          "replays/mars-39.replay.tmp-fedcba98"};
    // Another program's files in the same folders, some named as the game names its own, and the
    // replays themselves.
    const char* theirs[] = {"thesis.docx.tmp",
                            "thesis.docx.tmp-0123abcd",
                            "Moon.tmp-0123ABCD",
                            "Moon.tmp-0123abc",
                            "xMoon.tmp-0123abcd",
                            "Moon.tmpfile",
                            "replays/moon-40.replay.tmp-0123abcd",
                            "replays/Moon.tmp-0123abcd",
                            "replays/last.replay",
                            "replays/moon-0.replay"};
    fs::create_directory(dir.Path() / "replays");
    for (const char* name : ours) test::WriteText(dir.Path() / name, "half a record");
    // The near misses each fail for one reason: capital or just seven hex digits, an extra letter
    // in front, or "tmpfile" as the ending. "replays/Moon.tmp-0123abcd" has a name the game uses
    // but in the wrong folder, and moon-40.replay has the right shape but is not a replay the game
    // writes, while mars-39.replay above is. Finished replays carry no suffix at all.
    for (const char* name : theirs) test::WriteText(dir.Path() / name, "someone else's");
    DataDirLock::Outcome outcome{};
    std::string error;
    // Nothing else is called before the files are checked, so Acquire itself does the clearing.
    // Holding the lock is what makes that possible: no other game that respects it can be in the
    // middle of a save whose temporary file would be taken away.
    auto lock = DataDirLock::Acquire(dir.Path(), GameDataFiles(), outcome, error);
    ASSERT_NE(lock, nullptr) << error;
    // One for each entry in ours; a larger count would mean that a file of another program was
    // deleted.
    EXPECT_EQ(lock->StaleFilesRemoved(), 6);
    for (const char* name : ours) EXPECT_FALSE(fs::exists(dir.Path() / name)) << name;
    for (const char* name : theirs) EXPECT_EQ(test::ReadText(dir.Path() / name), "someone else's") << name;
}

// Whatever stands in the lock file's place, no game may use the directory, and what is there is
// named and left as it was: a link is neither followed nor replaced.
TEST(DataDirLock, WhatIsInTheLockFilesPlaceIsNamedAndLeftAlone) {
    struct Case {
        const char* name;
        // Puts something in the lock file's place. The lambdas capture nothing, so they convert to
        // a plain function pointer, and they return void, which ASSERT_EQ in the pipe row needs.
        void (*plant)(const fs::path& lock, const fs::path& dir);
        const char* said;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }, "it is a folder"},
        {"a link to another file",
         [](const fs::path& lock, const fs::path& dir) {
             test::WriteText(dir / "victim", "precious");
             fs::create_symlink(dir / "victim", lock);
         },
         "it is a symbolic link to "},
        {"a dangling link",
         [](const fs::path& lock, const fs::path& dir) { fs::create_symlink(dir / "nowhere", lock); },
         "it is a symbolic link to "},
        {"a pipe", [](const fs::path& lock, const fs::path&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0644), 0); },
         "it is a pipe"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path lock = dir.Path() / "retroburn.lock";
        c.plant(lock, dir.Path());
        // symlink_status looks at the entry itself and not at a link's target, so a link that was
        // swapped for a regular file shows up as a changed type.
        const auto before = fs::symlink_status(lock).type();
        DataDirLock::Outcome outcome{};
        std::string error;
        EXPECT_EQ(DataDirLock::Acquire(dir.Path(), GameDataFiles(), outcome, error), nullptr) << c.name;
        EXPECT_EQ(outcome, DataDirLock::Outcome::Unavailable) << c.name;
        // Searching backwards from position 0 can match just at the start, so this tests for a
        // prefix. For links the target's path follows after the prefix and is not compared.
        EXPECT_EQ(error.rfind("cannot lock " + lock.string() + ": " + c.said, 0), 0) << c.name << ": " << error;
        EXPECT_EQ(fs::symlink_status(lock).type(), before) << c.name;
        // Opening the dangling link with permission to create would bring "nowhere" into being.
        EXPECT_FALSE(fs::exists(dir.Path() / "nowhere")) << c.name << ": a dangling link is never followed";
        // The victim exists in just one row, hence the condition.
        if (fs::exists(dir.Path() / "victim")) { EXPECT_EQ(test::ReadText(dir.Path() / "victim"), "precious"); }
    }
}

}  // namespace
}  // namespace rb
