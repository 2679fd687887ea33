/*
 * Checks the storage functions against real files, each case in a temporary directory of its own:
 * moving a damaged file aside, appending to a log, replacing a file whole and reading one within a
 * bound. The writing functions report by returned text, where empty means success, so the tests
 * compare that text first and then look at what is on disk. Many cases put a link, folder, pipe or
 * leftover file in the way beforehand and check afterwards that it, or what it points to, is
 * unchanged. Directory listings and inode numbers show what file contents alone would not, such as
 * a temporary file left behind or a file replaced by an identical one.
 */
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

TEST(SetAside, NeverReplacesAFileSetAsideEarlier) {
    test::TempDir dir;
    const auto file = dir.Path() / "Moon";
    // Copies left under the names an older version gave them take no name from the new ones.
    test::WriteText(dir.Path() / "Moon.unreadable", "older");
    std::vector<fs::path> aside;
    // The file has to be written anew in each pass, because SetAside moves it away and returns the
    // path it was moved to.
    for (const char* bytes : {"first", "second", "third"}) {
        test::WriteText(file, bytes);
        aside.push_back(SetAside(file));
    }
    // What follows the prefix is the time stamp, in a form such as 20250314T101500Z: eight digits,
    // T, six digits and Z make 16 characters. The first copy carries no number, so nothing else is
    // left in the name.
    const std::string stamp = aside[0].filename().string().substr(std::string("Moon.unreadable-").size());
    ASSERT_EQ(stamp.size(), 16u) << aside[0];
    EXPECT_EQ(aside, (std::vector<fs::path>{dir.Path() / ("Moon.unreadable-" + stamp),
                                            dir.Path() / ("Moon.unreadable-" + stamp + "-2"),
                                            dir.Path() / ("Moon.unreadable-" + stamp + "-3")}))
        << "three copies within one second";
    // The first copy still holds the first bytes, so the later moves took numbered names instead
    // of renaming over it.
    EXPECT_EQ(test::ReadText(aside[0]), "first");
    EXPECT_EQ(test::ReadText(aside[2]), "third");
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon.unreadable"), "older");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(SetAside(file).empty()) << "nothing left to move";
}

// A file damaged at every start must not fill the disk: of its copies the oldest (what the file
// held before anything went wrong) and the newest ones stay.
TEST(SetAside, KeepsTheOldestAndTheNewestCopiesOnly) {
    test::TempDir dir;
    const auto file = dir.Path() / "remote_settings.json";
    // With the copy made below there are five. The oldest, the 2025 one and the new one stay; "-2"
    // and 20240102T000000Z go. The "-2" copy shares its stamp with the oldest but counts as a
    // later one, so it has no claim to the oldest one's place.
    const char* older[] = {"20240101T000000Z", "20240101T000000Z-2", "20240102T000000Z", "20250101T000000Z"};
    for (const char* stamp : older)
        test::WriteText(dir.Path() / ("remote_settings.json.unreadable-" + std::string(stamp)), stamp);
    // Not copies made by SetAside, so never removed by it.
    const char* others[] = {"remote_settings.json.unreadable", "remote_settings.json.unreadable-2x",
                            "Moon.unreadable-20240101T000000Z"};
    // The first two names lack a proper stamp, and the third has one but belongs to a file called
    // Moon. A cleanup that matched on the prefix alone, or on the stamp alone, would delete some
    // of them.
    for (const char* name : others) test::WriteText(dir.Path() / name, "other");
    test::WriteText(file, "newest");
    const fs::path newest = SetAside(file);
    ASSERT_FALSE(newest.empty());
    // The comparison is also one of order: oldest first, newest last.
    const auto kept = test::SetAsideCopies(dir.Path(), "remote_settings.json");
    EXPECT_EQ(kept, (std::vector<fs::path>{dir.Path() / "remote_settings.json.unreadable-20240101T000000Z",
                                           dir.Path() / "remote_settings.json.unreadable-20250101T000000Z", newest}));
    for (const char* name : others) EXPECT_EQ(test::ReadText(dir.Path() / name), "other") << name;
}

TEST(AppendToLogFile, AppendsWholeLinesAndRotatesAtTheBound) {
    test::TempDir dir;
    const fs::path log = dir.Path() / "events.jsonl";
    // These 13 bytes end without a line break, as after a write that was cut off. The append has
    // to add the missing break first, or "one" would run on from the damaged line; the file then
    // holds 13 + 1 + 4 = 18 bytes.
    test::WriteText(log, "no line break");
    ASSERT_EQ(AppendToLogFile(log, "one\n", 64), "");
    EXPECT_EQ(test::ReadText(log), "no line break\none\n") << "a line of its own";
    // Lines of 10 bytes against a bound of 64: the file is rotated before it would pass it.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(AppendToLogFile(log, "123456789\n", 64), "");
    // Starting from 18 bytes, four lines bring the file to 58, and a fifth would make 68, so it
    // rotates. A fresh file takes six lines (60 bytes) before the next rotation. Twenty lines
    // therefore split as 4, 6, 6 and 4, leaving 40 bytes in the log and 60 in the rotated copy.
    fs::path rotated = log;
    rotated += ".1";
    EXPECT_LE(fs::file_size(log), 64u);
    EXPECT_LE(fs::file_size(rotated), 64u);
    // The 18 odd bytes from the start have been rotated out by now, so a remainder here could come
    // only from a line split between two files.
    EXPECT_EQ(fs::file_size(log) % 10, 0u) << "whole lines only";
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    // The loop rotates more than once, so each rotation has to replace the earlier ".1" instead of
    // adding another name.
    EXPECT_EQ(left.size(), 2u) << "one rotated copy at most";

    // The link is made after the directory was counted, so it does not disturb that check. Its
    // target does not exist: an open that followed the link and created the file would make
    // "victim" appear.
    fs::create_symlink(dir.Path() / "victim", dir.Path() / "link.jsonl");
    EXPECT_NE(AppendToLogFile(dir.Path() / "link.jsonl", "x\n", 64), "");
    EXPECT_FALSE(fs::exists(dir.Path() / "victim")) << "never through a link";
}

TEST(WriteStoreFile, RefusesWhatTheReaderWouldNotTakeAndKeepsTheOldFile) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "games_service.json";
    test::WriteText(file, "old");
    // One byte above the bound. The refusal has to come before the old file is touched, which the
    // read of "old" below confirms.
    const std::string error = WriteStoreFile(file, std::string(kMaxStoreFileBytes + 1, 'x'));
    EXPECT_NE(error.find("refused to write " + std::to_string(kMaxStoreFileBytes + 1) + " bytes to " + file.string()),
              std::string::npos)
        << error;
    EXPECT_EQ(test::ReadText(file), "old");
    EXPECT_EQ(WriteStoreFile(file, std::string(kMaxStoreFileBytes, 'x')), "") << "the bound itself is fine";
    // The writer and the reader share one inclusive bound, so a file that was accepted for saving
    // can also be loaded again.
    EXPECT_EQ(ReadRegularFile(file, kMaxStoreFileBytes).outcome, ReadOutcome::Read);
}

// Every start saves files that mostly hold already what it writes: such a file is left in place,
// and every other one is replaced whole, a link included.
TEST(WriteStoreFile, LeavesAFileThatHoldsTheBytesAlreadyAndReplacesAnyOther) {
    struct Case {
        const char* name;
        const char* held;  // nullptr: no file
        bool link;         // the target is a link to a file holding `held`
        // Whether the file must still have the inode it had before the save.
        bool kept;
    };
    const std::string bytes = "{\"points\": 12}";
    // The rows rule out shortcuts in the comparison. "One byte other" has the same length, so size
    // alone does not decide; in "the bytes and more" the first 14 bytes match, so comparing just
    // the new length would not do; in "the bytes cut short" the 12 bytes held are a prefix of the
    // new ones.
    const Case cases[] = {
        {"the same bytes", "{\"points\": 12}", false, true},
        {"one byte other", "{\"points\": 13}", false, false},
        {"the bytes and more", "{\"points\": 12}}", false, false},
        {"the bytes cut short", "{\"points\": 1", false, false},
        {"empty", "", false, false},
        {"no file", nullptr, false, false},
        {"a link to the same bytes", "{\"points\": 12}", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path file = dir.Path() / "Moon";
        const fs::path linked = dir.Path() / "elsewhere";
        if (c.held != nullptr) test::WriteText(c.link ? linked : file, c.held);
        if (c.link) fs::create_symlink(linked, file);
        // lstat describes the link itself. With stat, the link case would compare the inode of the
        // file it points to and miss that the link was replaced.
        struct stat before {};
        const bool existed = ::lstat(file.c_str(), &before) == 0;
        ASSERT_EQ(WriteStoreFile(file, bytes), "");
        struct stat after {};
        ASSERT_EQ(::lstat(file.c_str(), &after), 0);
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(test::ReadText(file), bytes);
        // Rewriting a file in place would keep its inode too, so the rows with other contents also
        // prove that a new file took the old one's place. Without the check of existed, the "no
        // file" row would compare against a zeroed struct.
        EXPECT_EQ(existed && before.st_ino == after.st_ino, c.kept) << "kept in place, not replaced";
        if (c.link) {
            EXPECT_EQ(test::ReadText(linked), c.held) << "never written through the link";
        }
    }
}

TEST(WriteFileAtomically, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    test::TempDir dir;
    const fs::path victim = dir.Path() / "victim";
    test::WriteText(victim, "precious");
    // Opening this name for writing and following the link would truncate the victim, so its
    // contents show whether that happened.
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
    // The letters and the lengths both differ, so a mixture shows up as foreign letters and a cut
    // or overlong file as a wrong length.
    const std::string a(20000, 'a');
    const std::string b(30000, 'b');
    constexpr int kWrites = 150;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit status, since its counters are copies the parent never
    // sees. _exit keeps it from returning into the test runner, from running the destructor of dir
    // while the parent still uses the directory, and from flushing output buffered before the fork
    // a second time.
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
        // Either full version is right here: the child may have replaced the file between this
        // process's write and its read.
        mixed += now == a || now == b ? 0 : 1;
    }
    int status = 0;
    // The child has to be finished before dir goes out of scope, or it would still be saving into
    // a directory that is being taken down.
    waitpid(child, &status, 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer's saves all succeeded";
    EXPECT_EQ(mixed, 0) << "reads of a file half written by the other";
}

TEST(WriteFileAtomically, TemporaryNamesAreRecognisedAndNothingElse) {
    // A temporary name is the file's own name followed by ".tmp", or by ".tmp-" and eight
    // lowercase hex digits.
    for (const char* name : {"Moon.tmp", "Moon.tmp-0123abcd"}) EXPECT_TRUE(IsTemporaryFileOf(name, "Moon")) << name;
    EXPECT_TRUE(IsTemporaryFileOf("prefs.json.tmp-0123abcd", "prefs.json"));
    // Each name misses the pattern by one detail, such as three digits, capital letters, a
    // trailing dash or another file's name in front. "Moon.txt.tmp-0123abcd" is a temporary name,
    // but of Moon.txt, so the base must match in full.
    for (const char* name : {"Moon", ".tmp", "Moon.tmp-012", "Moon.tmp-0123ABCD", "Moon.tmpx", "Moon.tmp-0123abcd-",
                             "Moon.unreadable-20250314T101500Z", "retroburn.lock", "Mars.tmp-0123abcd",
                             "xMoon.tmp-0123abcd", "Moon.txt.tmp-0123abcd"}) {
        EXPECT_FALSE(IsTemporaryFileOf(name, "Moon")) << name;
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
    // The three are Moon.tmp-0123abcd, prefs.json.tmp and the link Mars.tmp-deadbeef, of which
    // just the link itself goes. Space.tmp has a matching name but is a directory, so it stays and
    // is not counted.
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.Path(), {"Moon", "Mars", "Space", "prefs.json"}), 3);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before they are compared.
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
    // Several rows would hang a careless reader instead of failing: /dev/zero never ends, and
    // opening a pipe for reading normally blocks until a writer comes. The last row is a link that
    // points to its own name, which the system refuses to resolve. The sizes 64 and 65 stand on
    // either side of the bound passed below.
    const std::vector<Case> cases{
        {"missing", [](const fs::path&) {}, ReadOutcome::Missing, ""},
        {"regular", [](const fs::path& f) { test::WriteText(f, "12345"); }, ReadOutcome::Read, ""},
        {"link to a regular file",
         [](const fs::path& f) {
             // fs::path(f) makes a copy, so += extends the copy and leaves f as it is.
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
        // For any outcome but Read the bytes must be empty, so a file above the bound does not
        // hand its first 64 bytes to a caller as if they were the whole.
        const std::string expected = c.outcome == ReadOutcome::Read ? test::ReadText(file) : std::string();
        EXPECT_EQ(read.bytes, expected) << c.name;
    }
}

TEST(ReadRegularFile, AFileWithoutReadPermissionCannotBeOpened) {
    test::TempDir dir;
    const fs::path file = dir.Path() / "Moon";
    test::WriteText(file, "record");
    fs::permissions(file, fs::perms::none);
    // Root passes permission checks whatever the mode bits say, so the refusal could not be
    // provoked and the test is skipped.
    if (access(file.c_str(), R_OK) == 0) GTEST_SKIP() << "this user reads any file (root)";
    const FileRead read = ReadRegularFile(file, 64);
    EXPECT_EQ(read.outcome, ReadOutcome::Unopenable);
    EXPECT_NE(read.error.find("Permission denied"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace rb
