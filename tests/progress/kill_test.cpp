// A game killed at any moment must leave every file readable and keep every save it finished.
// A child process plays a game that saves all the time: each round it sets a new best on a moon
// and a mars level and a new play time, saves the store and the preferences, and reports the
// round through a pipe before ("B") its saves and after ("E") the file writer has finished them.
// It reports "R" once its start-up is over. The parent kills it with SIGKILL after a random
// delay, counted from the fork in half the trials (start-up included) and from "R" in the other
// half (so the kills land in the saves however slow the start-up is on a loaded machine), then
// starts a store of its own on the same directory and checks it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "content/data_files.hpp"
#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/services/local_analytics_services.hpp"
#include "platform/services/local_games_service.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir_lock.hpp"
#include "progress/file_manager.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;

constexpr int kTrials = 300;
constexpr int kChildRefused = 3;

// A report on the pipe: a letter and a round number, padded with zeros.
constexpr std::size_t kRecordSize = 24;

struct Report {
    long lastBegun = 0;     // round of the last "B"
    long lastFinished = 0;  // round of the last "E"
};

constexpr const char* kBoard = "kill_board";
constexpr const char* kEvent = "kill_round";

// The round of the last whole event in the analytics log, 0 without one.
long LastEventRound(const fs::path& dir) {
    std::error_code ec;
    if (!fs::exists(dir / LocalAnalyticsServices::kEventFileName, ec)) return 0;
    const std::string text = test::ReadText(dir / LocalAnalyticsServices::kEventFileName);
    const std::size_t end = text.rfind('\n');
    if (end == std::string::npos) return 0;
    const std::size_t start = text.rfind('\n', end - 1);
    const std::string line =
        text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
    const std::size_t value = line.find("\"value\":");
    return value == std::string::npos ? -1 : std::strtol(line.c_str() + value + 8, nullptr, 10);
}

// A temporary file of one of the game's files.
bool IsTemporary(const fs::path& path) {
    const std::string name = path.filename().string();
    const std::vector<std::string> files = GameDataFiles();
    return std::any_of(files.begin(), files.end(),
                       [&name](const std::string& file) { return IsTemporaryFileOf(name, file); });
}

// Reads every report the child sent before it died.
Report ReadReports(int fd) {
    Report report;
    char record[kRecordSize];
    while (::read(fd, record, sizeof record) == static_cast<ssize_t>(sizeof record)) {
        const long round = std::strtol(record + 1, nullptr, 10);
        if (record[0] == 'B') report.lastBegun = round;
        if (record[0] == 'E') report.lastFinished = round;
    }
    return report;
}

void Send(int fd, char what, long round) {
    char record[kRecordSize] = {};
    std::snprintf(record, sizeof record, "%c%ld", what, round);
    // Pipe writes of at most PIPE_BUF bytes are atomic, so the parent never reads half a record.
    if (::write(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record)) _exit(1);
}

// The child: a game on `dir` that saves until it is killed. Never returns.
[[noreturn]] void PlayAndSave(const fs::path& dir, int reports) {
    DataDirLock::Outcome outcome{};
    std::string error;
    const auto lock = DataDirLock::Acquire(dir, GameDataFiles(), outcome, error);
    if (!lock) _exit(outcome == DataDirLock::Outcome::Busy ? kChildRefused : 1);
    LogCapture quiet;
    test::TestEngine engine(dir);
    FileManager& store = engine->ActiveScene().CreateObject("Store").AddComponent<FileManager>();
    // The services' files too: the games service's state and the analytics log.
    LocalGamesService games(dir, engine->mainLoop, engine->files);
    games.SignIn([](bool) {});
    engine.Frames(1);
    LocalAnalyticsServices analytics(dir, dir / "remote_source.json", engine->mainLoop);
    Send(reports, 'R', 0);
    for (long round = static_cast<long>(engine->prefs.GetFloat(Constants::PlayerPref_playtime)) + 1;; ++round) {
        const int level = static_cast<int>(round % StageData::kLevelCount);
        for (const Stage stage : {Stage::moon, Stage::mars}) {
            store.UnlockLevel(stage, level);
            store.SetPoints(stage, level, static_cast<float>(round));
        }
        engine->prefs.SetFloat(Constants::PlayerPref_playtime, static_cast<float>(round));
        Send(reports, 'B', round);
        store.SaveGame();
        if (!engine->prefs.Save()) _exit(1);
        games.ReportScore(round, kBoard, [](bool) {});
        analytics.LogEvent(kEvent, kEvent, std::int64_t{round});
        analytics.Flush();
        // The saves are finished when the writer has them on disk.
        engine->files.Wait();
        Send(reports, 'E', round);
        quiet.Clear();
    }
}

// Starts a child game on `dir`; `reports` receives the reading end of its pipe.
pid_t StartChild(const fs::path& dir, int& reports) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        PlayAndSave(dir, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    reports = pipeEnds[0];
    return child;
}

// The best progress the files on `dir` hold, or -1 when any file could not be read as it should.
long SavedProgress(const fs::path& dir) {
    LogCapture log;
    test::TestEngine engine(dir);
    FileManager& store = engine->ActiveScene().CreateObject("Store").AddComponent<FileManager>();
    LocalGamesService games(dir, engine->mainLoop, engine->files);
    // Before the analytics service reads the log: it cuts off half an event a kill left.
    const long events = LastEventRound(dir);
    const LocalAnalyticsServices analytics(dir, dir / "remote_source.json", engine->mainLoop);
    for (const LogLine& line : log.Lines()) {
        if (line.level != LogLevel::Info) return -1;
    }
    const ScoreList board = games.Ranking(kBoard, 1);
    long best = static_cast<long>(engine->prefs.GetFloat(Constants::PlayerPref_playtime));
    best = std::min({best, board.rows.empty() ? 0L : static_cast<long>(board.rows[0].value),
                     std::max(events, LastEventRound(dir))});
    for (const Stage stage : {Stage::moon, Stage::mars}) {
        float stageBest = 0.0f;
        for (int level = 0; level < static_cast<int>(StageData::kLevelCount); ++level) {
            stageBest = std::max(stageBest, store.GetLevelPoints(stage, level));
        }
        best = std::min(best, static_cast<long>(stageBest));
    }
    return best;
}

TEST(KillTest, AGameKilledAtAnyMomentKeepsEveryFinishedSave) {
    test::TempDir dir;
    std::mt19937 random(20251223u);
    // From the fork: up to 25 ms, through the child's start-up and into its first saves. From the
    // end of its start-up: up to 5 ms, a few rounds of saves, which take about a millisecond each.
    std::uniform_int_distribution<int> delayFromFork(0, 25000);
    std::uniform_int_distribution<int> delayFromReady(0, 5000);
    int midWrite = 0;
    int betweenSaves = 0;
    int lost = 0;
    int temporaryLeft = 0;
    long before = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int reports = -1;
        const pid_t child = StartChild(dir.Path(), reports);
        ASSERT_GT(child, 0);
        const bool fromReady = trial % 2 == 1;
        if (fromReady) {
            char record[kRecordSize];
            ASSERT_EQ(::read(reports, record, sizeof record), static_cast<ssize_t>(sizeof record))
                << "the child did not start";
            ASSERT_EQ(record[0], 'R');
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(fromReady ? delayFromReady(random) : delayFromFork(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with status " << WEXITSTATUS(status);
        const Report report = ReadReports(reports);
        ::close(reports);
        if (report.lastBegun > report.lastFinished) {
            ++midWrite;
        } else if (report.lastFinished > 0) {
            ++betweenSaves;
        }

        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            temporaryLeft += IsTemporary(entry.path()) ? 1 : 0;
        }
        const long saved = SavedProgress(dir.Path());
        const long expected = std::max(before, report.lastFinished);
        if (saved < expected) {
            ++lost;
            ADD_FAILURE() << "trial " << trial << ": the files hold round " << saved << ", the child had finished "
                          << expected;
        }
        before = std::max(saved, 0L);
    }
    std::printf(
        "kill test: %d trials, %d kills in the middle of a save, %d between saves, %d before the first; "
        "%d temporary files left half written; %d files lost\n",
        kTrials, midWrite, betweenSaves, kTrials - midWrite - betweenSaves, temporaryLeft, lost);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(midWrite, kTrials / 10) << "the kills must hit saves in progress";

    // The next game clears what the killed ones left half written.
    DataDirLock::Outcome outcome{};
    std::string error;
    const auto lock = DataDirLock::Acquire(dir.Path(), GameDataFiles(), outcome, error);
    ASSERT_NE(lock, nullptr) << error;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        EXPECT_FALSE(IsTemporary(entry.path())) << entry.path();
        EXPECT_EQ(entry.path().filename().string().find(".unreadable"), std::string::npos) << entry.path();
    }
}

TEST(KillTest, ASecondGameOnTheSameDirectoryIsRefusedAndTouchesNothing) {
    test::TempDir dir;
    int firstReports = -1;
    const pid_t first = StartChild(dir.Path(), firstReports);
    ASSERT_GT(first, 0);
    // Once the first game has finished a save it holds the lock.
    char record[kRecordSize];
    ASSERT_EQ(::read(firstReports, record, sizeof record), static_cast<ssize_t>(sizeof record));
    while (record[0] != 'E')
        ASSERT_EQ(::read(firstReports, record, sizeof record), static_cast<ssize_t>(sizeof record));

    int secondReports = -1;
    const pid_t second = StartChild(dir.Path(), secondReports);
    ASSERT_GT(second, 0);
    int status = 0;
    ::waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kChildRefused) << "the second game is refused";
    EXPECT_EQ(ReadReports(secondReports).lastBegun, 0) << "and saved nothing";
    ::close(secondReports);

    ::kill(first, SIGKILL);
    ::waitpid(first, &status, 0);
    ::fcntl(firstReports, F_SETFL, O_NONBLOCK);
    const Report report = ReadReports(firstReports);
    ::close(firstReports);
    EXPECT_GE(SavedProgress(dir.Path()), report.lastFinished) << "the first game's saves are all there";
}

}  // namespace
}  // namespace rb
