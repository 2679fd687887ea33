/*
 * Checks the writer that takes files from the main loop, holds them back for a set time and writes
 * them in the background. Write hands over a path, its bytes and an optional callback for
 * failures; Wait, WaitFor or the end of the writer's life brings waiting files to disk before the
 * hold is over. The tests choose either a hold too long to run out or none at all, so that each
 * file seen on disk has a known cause.
 */
#include "platform/storage/file_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

// A minute is far longer than a test runs, so a file that appears under this hold was brought out
// by a wait and not by the clock.
constexpr std::chrono::milliseconds kLongHold{60'000};

// The failures a writer reported, with the thread each report ran on.
struct Reports {
    std::vector<std::string> errors;
    bool offTheMainLoop = false;
    // The thread that calls Sink is taken as the main loop, so it has to be called from the test's
    // own thread. The callback keeps a pointer to this object, which must therefore outlive the
    // last report; the tests that use it call Wait before they end.
    FileWriter::Failed Sink() {
        const auto mainLoop = std::this_thread::get_id();
        return [this, mainLoop](const std::string& error) {
            errors.push_back(error);
            offTheMainLoop = offTheMainLoop || std::this_thread::get_id() != mainLoop;
        };
    }
};

TEST(FileWriterThreads, WritesWaitTheirHoldAndAWaitWritesThemAllAtOnce) {
    const test::TempDir dir;
    FileWriter writer(kLongHold);
    Reports reports;
    writer.Write(dir.Path() / "Moon", "moon", reports.Sink());
    // Nobody creates the folder "sub" beforehand, so the write has to make it.
    writer.Write(dir.Path() / "sub" / "prefs.json", "prefs", reports.Sink());
    EXPECT_FALSE(fs::exists(dir.Path() / "Moon")) << "held back";
    writer.Wait();
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon"), "moon");
    EXPECT_EQ(test::ReadText(dir.Path() / "sub" / "prefs.json"), "prefs");
    EXPECT_TRUE(reports.errors.empty());
}

TEST(FileWriterThreads, AReaderWaitsOnlyForTheWriteOfItsOwnFile) {
    const test::TempDir dir;
    FileWriter writer(kLongHold);
    writer.Write(dir.Path() / "Moon", "moon", {});
    writer.Write(dir.Path() / "Mars", "mars", {});
    // Saturn has no write waiting, so this returns at once and must not cut short the hold of the
    // others.
    writer.WaitFor(dir.Path() / "Saturn");
    EXPECT_FALSE(fs::exists(dir.Path() / "Moon")) << "no write of Saturn to wait for";
    // Moon was handed over before Mars. Writes keep their order, so waiting for Mars brings Moon
    // to disk as well.
    writer.WaitFor(dir.Path() / "Mars");
    EXPECT_EQ(test::ReadText(dir.Path() / "Mars"), "mars");
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon"), "moon") << "written before it, in order";
}

TEST(FileWriterThreads, WithoutAHoldTheFileReachesTheDiskWithoutAWait) {
    const test::TempDir dir;
    FileWriter writer(std::chrono::milliseconds(0));
    writer.Write(dir.Path() / "Moon", "moon", {});
    // Polls for up to about ten seconds instead of calling Wait, which would bring the file out by
    // itself and prove nothing about the hold.
    for (int tries = 0; tries < 10000 && test::ReadText(dir.Path() / "Moon") != "moon"; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon"), "moon");
}

// A newer version handed over while the older one waits is the only one written: the older one,
// too large for the disk, would fail.
TEST(FileWriterThreads, ANewerVersionTakesTheWaitingOnesPlace) {
    const test::TempDir dir;
    FileWriter writer(kLongHold);
    Reports reports;
    {
        // Under a limit of 64 bytes the version of 1000 cannot be written, while "moon" and "mars"
        // fit. Wait has to run inside this block, because the limit ends with it and a write done
        // later would succeed at any size.
        test::FileSizeLimit full(64);
        writer.Write(dir.Path() / "Moon", std::string(1000, 'x'), reports.Sink());
        writer.Write(dir.Path() / "Mars", "mars", reports.Sink());
        writer.Write(dir.Path() / "Moon", "moon", reports.Sink());
        writer.Wait();
    }
    EXPECT_EQ(test::ReadText(dir.Path() / "Moon"), "moon");
    EXPECT_EQ(test::ReadText(dir.Path() / "Mars"), "mars");
    // The text after << is evaluated only when the expectation fails, and then errors has a first
    // entry.
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.front();
}

TEST(FileWriterThreads, AFailedWriteIsReportedOnTheMainLoopAndTheOthersAreStillWritten) {
    const test::TempDir dir;
    // A folder with something in it stands at the target, and a file cannot be renamed over that.
    fs::create_directories(dir.Path() / "Moon" / "inside");
    FileWriter writer(std::chrono::milliseconds(0));
    Reports reports;
    writer.Write(dir.Path() / "Moon", "moon", reports.Sink());
    writer.Write(dir.Path() / "Mars", "mars", reports.Sink());
    // Once Wait returns, the failure has been reported on the thread that called it, so the errors
    // can be read without a lock.
    writer.Wait();
    ASSERT_EQ(reports.errors.size(), 1u);
    EXPECT_EQ(reports.errors[0].rfind("cannot replace " + (dir.Path() / "Moon").string(), 0), 0u) << reports.errors[0];
    EXPECT_FALSE(reports.offTheMainLoop);
    EXPECT_EQ(test::ReadText(dir.Path() / "Mars"), "mars");
}

// The frames go on handing files over while the writer is at work: every file ends as its last
// version, and a writer that is taken apart writes what still waits.
TEST(FileWriterThreads, EveryFileEndsAsItsLastVersion) {
    const test::TempDir dir;
    const std::vector<std::string> names{"Moon", "Space", "Mars", "Saturn", "prefs.json"};
    {
        FileWriter writer(std::chrono::milliseconds(0));
        // The writer may skip versions that were replaced while they waited, so the 1000 calls
        // need not give 1000 writes. What counts is that round 200 wins for each name.
        for (int round = 1; round <= 200; ++round) {
            for (const std::string& name : names) writer.Write(dir.Path() / name, name + std::to_string(round), {});
            if (round % 50 == 0) writer.Report();
        }
        writer.Wait();
        for (const std::string& name : names) EXPECT_EQ(test::ReadText(dir.Path() / name), name + "200");
        // These are still waiting, or being written, when the block ends, so the destructor has to
        // finish them before it returns.
        for (const std::string& name : names) writer.Write(dir.Path() / name, name + " at the end", {});
    }
    for (const std::string& name : names) EXPECT_EQ(test::ReadText(dir.Path() / name), name + " at the end");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), names.size()) << "no temporary file is left behind";
}

}  // namespace
}  // namespace rb
