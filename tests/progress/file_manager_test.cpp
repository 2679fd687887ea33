/*
 * Checks how the store of the four stages' records saves, loads, deletes and refuses, using a
 * temporary folder. Each CreateStore adds another FileManager, which loads its records from that
 * folder and becomes Inst, while the earlier ones live on with records of their own; comparing two
 * of them is how a round trip is tested. SaveGame hands the files to a writer, and Files waits for
 * that writer before it lists the folder. Damaged files are put in place by hand and judged by the
 * resulting record, the log lines and what remains on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/storage/save_failures.hpp"
#include "progress/file_manager.hpp"
#include "progress/stage_data_codec.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

constexpr Stage kStages[] = {Stage::moon, Stage::mars, Stage::space, Stage::saturn};
// In alphabetical order, because Files returns the names sorted; kStages follows no such order.
const std::vector<std::string> kSaveFiles{"Mars", "Moon", "Saturn", "Space"};

class FileManagerTest : public ::testing::Test {
protected:
    // The records are loaded by the time AddComponent returns, so the store can be asked at once
    // without running a frame. Several tests create one straight after SaveGame and expect the
    // saved values, so loading has to see what is still on its way to disk.
    FileManager& CreateStore() { return engine->ActiveScene().CreateObject("Store").AddComponent<FileManager>(); }
    std::filesystem::path File(const std::string& name) const { return dir.Path() / name; }
    // The names in the data folder, sorted, without the preferences.
    // The data directory's files once the writer has written what it was handed.
    std::vector<std::string> Files() {
        engine->files.Wait();
        std::vector<std::string> names;
        // The iteration order of a folder is unspecified, so the names are sorted before tests
        // compare lists or pick a name by position.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path().filename() != "prefs.json") names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    LogCapture log;  // first, so it sees the whole test
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(FileManagerTest, FirstStartGivesFourNewRecordsAndWritesNothing) {
    FileManager& store = CreateStore();
    EXPECT_EQ(FileManager::Inst.Get(), &store);
    EXPECT_EQ(log.Count("new"), 4);
    EXPECT_EQ(log.Lines().size(), 4u);
    for (Stage stage : kStages) {
        ASSERT_NE(store.GetStageDataByStage(stage), nullptr);
        EXPECT_EQ(*store.GetStageDataByStage(stage), StageData());
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(FileManagerTest, ANewStoreReadsBackWhatSaveGameWrote) {
    FileManager& first = CreateStore();
    // The values take in the first and the last level, index 39, and 0.1, which has no exact
    // binary form and must still compare equal after the trip through text.
    first.UnlockLevel(Stage::moon, 0);
    first.UnlockLevel(Stage::saturn, 39);
    first.SetPoints(Stage::moon, 0, 700.0f);
    first.SetPoints(Stage::mars, 12, 0.1f);
    first.SetRank(Stage::space, 0, Rank("Ada", 9001, 1, true));
    first.SaveGame();
    EXPECT_EQ(Files(), kSaveFiles) << "four files and no temporary left behind";

    log.Clear();
    FileManager& second = CreateStore();
    EXPECT_EQ(FileManager::Inst.Get(), &second);
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"load: Moon", "load: Space", "load: Mars", "load: Saturn"}));
    for (Stage stage : kStages) EXPECT_EQ(*second.GetStageDataByStage(stage), *first.GetStageDataByStage(stage));
    EXPECT_EQ(second.GetStagePoints(Stage::moon), 700.0f);
    EXPECT_EQ(second.GetMyRank(Stage::space), 1);
}

TEST_F(FileManagerTest, ALaterStoreReplacesTheEarlierAndReloadsFromDisk) {
    FileManager& first = CreateStore();
    first.UnlockLevel(Stage::mars, 0);
    first.SaveGame();
    first.UnlockLevel(Stage::mars, 1);  // never saved

    // Loads the file as SaveGame left it: level 0 is in it, level 1 exists only in the first
    // store's memory.
    FileManager& second = CreateStore();
    EXPECT_EQ(FileManager::Inst.Get(), &second);
    EXPECT_TRUE(second.LevelIsUnlocked(Stage::mars, 0));
    EXPECT_FALSE(second.LevelIsUnlocked(Stage::mars, 1));
    EXPECT_TRUE(first.LevelIsUnlocked(Stage::mars, 1)) << "the earlier store keeps its own records";
}

TEST_F(FileManagerTest, ARecordSavedOverALongerFileReadsBackAsTheNewerOne) {
    FileManager& store = CreateStore();
    // Ten names of 300 characters make a file far longer than the one written after the reset. The
    // second save has to replace it whole, as old bytes past the new end would otherwise remain.
    for (int n = 0; n < 10; ++n) store.SetRank(Stage::moon, n, Rank(std::string(300, 'x'), n, n + 1, false));
    store.SaveGame();
    store.ResetAllRanks(Stage::moon);
    store.SaveGame();
    EXPECT_EQ(*CreateStore().dataMoon, *store.dataMoon);
}

TEST_F(FileManagerTest, ASaveFileFollowedByTheTailOfALongerEarlierRecordLoadsAsTheRecord) {
    StageData mars;
    mars.levels[0] = Level(true, 850.5f);
    mars.levels[1] = Level(true, 0.0f);
    // The levels were set directly and not through SetPoints, so the stage's sum has to be brought
    // up to date by hand: 850.5 + 0.
    mars.UpdateStagePoints();
    StageData earlier;
    for (Rank& rank : earlier.ranks) rank.userID = std::string(100, 'y');
    const std::string fresh = EncodeStageData(mars);
    // Lays the new record over the start of the longer one, which leaves the old tail behind its
    // closing brace. substr needs the earlier text to be at least as long as the new one; the ten
    // names of 100 characters see to that.
    test::WriteText(File("Mars"), fresh + EncodeStageData(earlier).substr(fresh.size()));

    FileManager& store = CreateStore();
    EXPECT_EQ(*store.dataMars, mars);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "Mars"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Mars"));
}

TEST_F(FileManagerTest, DeleteAllRemovesTheFilesAndKeepsTheRecords) {
    FileManager& store = CreateStore();
    log.Clear();
    store.DeleteAll();
    EXPECT_TRUE(log.Lines().empty()) << "nothing to delete is not worth a line";

    store.UnlockLevel(Stage::space, 5);
    store.SaveGame();
    test::WriteText(File("Notes"), "not a save file");
    // The save just before may still be waiting for the writer. Files waits for it, so the check
    // also shows that no late write brings a deleted file back.
    store.DeleteAll();
    EXPECT_EQ(Files(), std::vector<std::string>{"Notes"});
    EXPECT_TRUE(store.LevelIsUnlocked(Stage::space, 5));
    // The records stayed in memory, so a further save writes the deleted files anew.
    store.SaveGame();
    EXPECT_TRUE(CreateStore().LevelIsUnlocked(Stage::space, 5));
}

TEST_F(FileManagerTest, EachStageHasItsOwnRecordAndOtherValuesHaveNone) {
    FileManager& store = CreateStore();
    EXPECT_EQ(store.GetStageDataByStage(Stage::moon), store.dataMoon.get());
    EXPECT_EQ(store.GetStageDataByStage(Stage::mars), store.dataMars.get());
    EXPECT_EQ(store.GetStageDataByStage(Stage::space), store.dataSpace.get());
    EXPECT_EQ(store.GetStageDataByStage(Stage::saturn), store.dataSaturn.get());
    // Stage::none and values that name no stage give null; the next test checks the neutral
    // answers that the other methods give for none.
    EXPECT_EQ(store.GetStageDataByStage(Stage::none), nullptr);
    EXPECT_EQ(store.GetStageDataByStage(static_cast<Stage>(-1)), nullptr);
    EXPECT_EQ(store.GetStageDataByStage(static_cast<Stage>(9)), nullptr);
}

TEST_F(FileManagerTest, BadStagesAndIndicesGetNeutralAnswersAndTheirLogLines) {
    FileManager& store = CreateStore();
    store.UnlockLevel(Stage::moon, 39);
    store.SetPoints(Stage::moon, 39, 10.0f);
    // A copy, not a reference, taken once some real data is in: each case below has to leave the
    // record equal to it.
    const StageData before = *store.dataMoon;
    // Each row is one call with the single log line it may cause. The rows also fix which check
    // comes first: LevelIsUnlocked on no stage stays silent even with index 99, whereas SetRank
    // reports row 12 although there is no stage either.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string line;  // empty: no line at all
        LogLevel level = LogLevel::Warning;
    };
    const std::string kUnlockedOutside = "LevelIsUnlocked -> outside of bounds!";
    const std::string kOut = "out of bounds";
    const Rank someone("x", 1, 1, true);
    // What GetRank returns for a row outside 0 to 9; a missing stage gives the placeholder row
    // instead.
    const Rank internalError("internal error", 0, 0, false);
    const std::vector<Case> cases{
        {"unlock 40", [&] { store.UnlockLevel(Stage::moon, 40); }, "outside of bounds!"},
        {"unlock -1", [&] { store.UnlockLevel(Stage::moon, -1); }, "outside of bounds!"},
        {"unlock none", [&] { store.UnlockLevel(Stage::none, 0); }, ""},
        {"unlocked -1", [&] { EXPECT_FALSE(store.LevelIsUnlocked(Stage::mars, -1)); }, kUnlockedOutside},
        {"unlocked 40", [&] { EXPECT_FALSE(store.LevelIsUnlocked(Stage::moon, 40)); }, kUnlockedOutside},
        {"unlocked none", [&] { EXPECT_FALSE(store.LevelIsUnlocked(Stage::none, 0)); }, ""},
        {"unlocked none, bad index", [&] { EXPECT_FALSE(store.LevelIsUnlocked(Stage::none, 99)); }, ""},
        {"points 40", [&] { EXPECT_FALSE(store.SetPoints(Stage::moon, 40, 500.0f)); }, "outside of bounds!"},
        {"points none", [&] { EXPECT_FALSE(store.SetPoints(Stage::none, 0, 500.0f)); }, ""},
        {"level points 40", [&] { EXPECT_EQ(store.GetLevelPoints(Stage::moon, 40), 0.0f); }, ""},
        {"level points -1", [&] { EXPECT_EQ(store.GetLevelPoints(Stage::moon, -1), 0.0f); }, ""},
        {"level points none", [&] { EXPECT_EQ(store.GetLevelPoints(Stage::none, 0), 0.0f); }, ""},
        {"stage points none", [&] { EXPECT_EQ(store.GetStagePoints(Stage::none), 0.0f); }, ""},
        {"set row 10", [&] { store.SetRank(Stage::moon, 10, someone); }, kOut, LogLevel::Error},
        {"set row -1", [&] { store.SetRank(Stage::moon, -1, someone); }, kOut, LogLevel::Error},
        {"set row of none", [&] { store.SetRank(Stage::none, 3, someone); }, ""},
        {"set row 12 of none", [&] { store.SetRank(Stage::none, 12, someone); }, kOut, LogLevel::Error},
        {"get row -1", [&] { EXPECT_EQ(store.GetRank(Stage::mars, -1), internalError); }, kOut, LogLevel::Error},
        {"get row 10", [&] { EXPECT_EQ(store.GetRank(Stage::mars, 10), internalError); }, kOut, LogLevel::Error},
        {"get row of none", [&] { EXPECT_EQ(store.GetRank(Stage::none, 3), StageData::PlaceholderRank()); }, ""},
        {"my rank of none", [&] { EXPECT_EQ(store.GetMyRank(Stage::none), -1); }, ""},
        {"reset rows of none", [&] { store.ResetAllRanks(Stage::none); }, ""},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.call();
        if (c.line.empty()) {
            EXPECT_TRUE(log.Lines().empty()) << c.name;
        } else {
            ASSERT_EQ(log.Lines().size(), 1u) << c.name;
            EXPECT_EQ(log.Lines()[0].text, c.line) << c.name;
            EXPECT_EQ(log.Lines()[0].level, c.level) << c.name;
        }
        EXPECT_EQ(*store.dataMoon, before) << c.name;
    }
    for (Stage stage : {Stage::mars, Stage::space, Stage::saturn}) {
        EXPECT_EQ(*store.GetStageDataByStage(stage), StageData());
    }
}

TEST_F(FileManagerTest, OnlyAStrictlyHigherResultIsANewBest) {
    FileManager& store = CreateStore();
    EXPECT_FALSE(store.SetPoints(Stage::moon, 0, 0.0f)) << "0 on a level never won";
    // NaN is never greater than anything, so it cannot become a best, neither on an empty level
    // nor over the 700 below.
    EXPECT_FALSE(store.SetPoints(Stage::moon, 0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(store.SetPoints(Stage::moon, 0, 700.0f));
    EXPECT_FALSE(store.SetPoints(Stage::moon, 0, 700.0f)) << "equal is not better";
    EXPECT_FALSE(store.SetPoints(Stage::moon, 0, 699.0f));
    EXPECT_FALSE(store.SetPoints(Stage::moon, 0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(store.SetPoints(Stage::moon, 5, 650.0f));
    EXPECT_EQ(store.GetLevelPoints(Stage::moon, 0), 700.0f);
    EXPECT_EQ(store.GetStagePoints(Stage::moon), 1350.0f);
    EXPECT_FALSE(store.LevelIsUnlocked(Stage::moon, 0)) << "scoring does not unlock";

    store.UnlockLevel(Stage::moon, 5);
    store.UnlockLevel(Stage::moon, 5);
    EXPECT_TRUE(store.LevelIsUnlocked(Stage::moon, 5));
    EXPECT_EQ(store.GetLevelPoints(Stage::moon, 5), 650.0f) << "unlocking keeps the points";
    EXPECT_EQ(store.GetStagePoints(Stage::mars), 0.0f);
}

TEST_F(FileManagerTest, UnlockedLevelsAreCountedOverAllStages) {
    FileManager& store = CreateStore();
    EXPECT_EQ(store.GetUnlockedLevelCount(), 0);
    store.UnlockLevel(Stage::moon, 0);
    store.UnlockLevel(Stage::mars, 0);
    // Unlocking the same level again must not count twice: one on the moon and one on Mars make 2.
    // Further down, 4 stages of 40 levels make 160.
    store.UnlockLevel(Stage::mars, 0);
    EXPECT_EQ(store.GetUnlockedLevelCount(), 2);
    for (Stage stage : kStages) {
        for (int i = 0; i < 40; ++i) store.UnlockLevel(stage, i);
    }
    EXPECT_EQ(store.GetUnlockedLevelCount(), 160);
}

TEST_F(FileManagerTest, PointsPassTheCheckUpToExactlyOneThousandPerLevel) {
    FileManager& store = CreateStore();
    EXPECT_TRUE(store.VerifyPoints());
    store.SetPoints(Stage::mars, 39, 1000.0f);
    store.SetPoints(Stage::moon, 3, 999.5f);
    EXPECT_TRUE(store.VerifyPoints());
    store.dataMoon->points = 50000.0f;  // only levels are tested
    EXPECT_TRUE(store.VerifyPoints());

    store.SetPoints(Stage::saturn, 20, std::nextafter(1000.0f, 2000.0f));
    EXPECT_FALSE(store.VerifyPoints());
    // Takes the excess away first, so that the failure below can come only from NaN. NaN is
    // written directly, as SetPoints refuses it; a plain test for more than 1000 would let it
    // through, since that comparison is false.
    store.dataSaturn->levels[20].points = 0.0f;
    store.dataSpace->levels[0].points = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(store.VerifyPoints());
}

TEST_F(FileManagerTest, TheLeaderboardCacheCopiesRowsInAndOut) {
    FileManager& store = CreateStore();
    Rank row("Grace", 4200, 7, true);
    // Row 2 and rank 7 differ on purpose: GetMyRank is expected to return the rank stored in the
    // row, not the row's position.
    store.SetRank(Stage::moon, 2, row);
    store.SetRank(Stage::moon, 5, Rank("Grace again", 4100, 9, true));
    // SetRank copied the row, so changing the caller's own afterwards must not reach the store.
    row.userID = "changed by the caller";
    EXPECT_EQ(store.GetRank(Stage::moon, 2), Rank("Grace", 4200, 7, true));
    EXPECT_EQ(store.GetMyRank(Stage::moon), 7) << "the first row marked as the player's";
    Rank copy = store.GetRank(Stage::moon, 2);
    copy.score = 1;
    EXPECT_EQ(store.GetRank(Stage::moon, 2).score, 4200);

    store.ResetAllRanks(Stage::moon);
    for (int n = 0; n < 10; ++n) EXPECT_EQ(store.GetRank(Stage::moon, n), Rank("loading...", 0, -1, false));
    EXPECT_EQ(store.GetMyRank(Stage::moon), -1);
}

TEST_F(FileManagerTest, AnUnreadableSaveFileIsMovedAsideAndTheStageStartsAfresh) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string reason;
    };
    std::string wrongType = EncodeStageData(StageData());
    // Both replacements keep the length: StageInfo has 9 letters too, and "no" in quotes with a
    // space fills the 5 places of the first false, which belongs to level 0. The text stays valid
    // JSON, so it is the check of types, not the parser, that has to object.
    wrongType.replace(wrongType.find("StageData"), 9, "StageInfo");
    std::string wrongField = EncodeStageData(StageData());
    wrongField.replace(wrongField.find("false"), 5, "\"no\" ");
    const std::vector<Case> cases{
        {"garbage", "\x89PNG garbage", "syntax error"},
        {"empty", "", "unexpected end of input"},
        {"wrong type name", wrongType, "expected \"$type\": \"StageData\", found \"StageInfo\""},
        {"wrong field type", wrongField, "/levels/0/isUnlocked: expected true or false"},
    };
    CreateStore().SaveGame();
    const std::string goodMars = test::ReadText(File("Mars"));
    for (const Case& c : cases) {
        // Files waits for the writer, so an earlier save cannot land on top of the bad bytes
        // written below. The loop then removes the previous case's set-aside file, so that one
        // such file at most is there to be found.
        for (const std::string& name : Files()) {
            if (name.starts_with("Moon.")) std::filesystem::remove(File(name));
        }
        test::WriteText(File("Moon"), c.bytes);
        log.Clear();
        FileManager& store = CreateStore();

        EXPECT_EQ(*store.dataMoon, StageData()) << c.name;
        const std::vector<std::string> files = Files();
        ASSERT_EQ(files.size(), 4u) << c.name;
        // Sorted, the list is Mars, the set-aside file, Saturn, Space: Moon itself is gone and the
        // moved file stands at index 1.
        const std::string aside = files[1];
        EXPECT_TRUE(aside.starts_with("Moon.unreadable-")) << aside;
        EXPECT_EQ(test::ReadText(File(aside)), c.bytes) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "save file " + File("Moon").string() + " is unreadable")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved it to " + File(aside).string())) << c.name;
        EXPECT_EQ(log.Count("load: Mars"), 1) << "the other stages load as usual";

        store.UnlockLevel(Stage::moon, 0);
        // A new Moon file may be written now, since the bad bytes no longer lie under that name.
        store.SaveGame();
        EXPECT_TRUE(CreateStore().LevelIsUnlocked(Stage::moon, 0)) << c.name;
        EXPECT_EQ(test::ReadText(File(aside)), c.bytes) << "the set-aside file is left for recovery";
        EXPECT_EQ(test::ReadText(File("Mars")), goodMars);
    }
}

TEST_F(FileManagerTest, AnUnreadableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    FileManager& store = CreateStore();
    // Too long to take the set-aside suffix within the file system's name limit.
    const std::string name(240, 'n');
    test::WriteText(File(name), "garbage");
    log.Clear();
    // The returned record is a fresh one, yet the store has to remember that this name still holds
    // unread bytes: the save below is refused on that account.
    EXPECT_EQ(*store.LoadStageData(name), StageData());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "it could not be moved aside and will not be overwritten"));

    log.Clear();
    EXPECT_FALSE(store.SaveStageData(StageData(), name));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "did not write the save file " + File(name).string()));
    EXPECT_EQ(test::ReadText(File(name)), "garbage");
    EXPECT_TRUE(store.SaveStageData(StageData(), "Moon")) << "a file beside it is written";
}

// Something in a save file's place that the game cannot open, or that is no file at all, may still
// hold the player's progress: it is named in the log, left where it is and not written over.
TEST_F(FileManagerTest, ASaveFileThatCannotBeOpenedIsLeftInPlaceAndNotOverwritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    // Each make puts an obstacle where the Moon file belongs. Reading /dev/zero never comes to an
    // end, so a loader that simply read until the end would hang on the link.
    const std::vector<Case> cases{
        {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "it is a folder"},
        {"endless device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "it is a character device"},
        {"no permission",
         [](const std::filesystem::path& f) {
             // A valid record, so that the missing permission is the only obstacle.
             test::WriteText(f, EncodeStageData(StageData()));
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         "Permission denied"},
    };
    for (const Case& c : cases) {
        for (const std::string& name : Files()) std::filesystem::remove_all(File(name));
        c.make(File("Moon"));
        // Root may read a file whatever its permissions say, so the case cannot be set up for that
        // user.
        if (std::string(c.name) == "no permission" && access(File("Moon").c_str(), R_OK) == 0) continue;  // root
        log.Clear();
        FileManager& store = CreateStore();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "save file " + File("Moon").string() + " cannot")) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "will not be overwritten")) << c.name;
        EXPECT_EQ(Files(), std::vector<std::string>{"Moon"}) << c.name << ": nothing moved aside";

        store.UnlockLevel(Stage::moon, 0);
        store.UnlockLevel(Stage::mars, 0);
        log.Clear();
        // The count runs on over the cases, so only the difference is checked. It has to have
        // risen as soon as SaveGame returns, without a wait for the writer.
        const int failures = SaveFailures::Count();
        store.SaveGame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "did not write the save file " + File("Moon").string())) << c.name;
        EXPECT_EQ(SaveFailures::Count(), failures + 1) << c.name;
        EXPECT_EQ(Files(), (std::vector<std::string>{"Mars", "Moon", "Saturn", "Space"})) << c.name;
        const bool wasFile = std::string(c.name) == "no permission";
        // symlink_status looks at the entry itself, so a link in Moon's place is judged as a link
        // and not as what it points to.
        EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(File("Moon"))), wasFile)
            << c.name << ": still what it was";
        if (wasFile) std::filesystem::permissions(File("Moon"), std::filesystem::perms::owner_all);
    }
}

TEST_F(FileManagerTest, AFailedWriteKeepsThePreviousFileAndTheOtherStagesAreStillSaved) {
    FileManager& store = CreateStore();
    store.SaveGame();
    const std::string previous = test::ReadText(File("Moon"));
    // Where "Moon" stands, no file can be replaced: a folder.
    std::filesystem::remove(File("Moon"));
    // A file cannot be renamed over a folder, so the write must fail. The folder has content,
    // which shows afterwards that nothing was removed to make room.
    std::filesystem::create_directories(File("Moon") / "inside");
    store.UnlockLevel(Stage::moon, 0);
    store.UnlockLevel(Stage::saturn, 0);
    log.Clear();
    store.SaveGame();
    // The writer reports a failure on the main loop once it has tried.
    engine->files.Wait();
    const std::string error = "could not write the save file " + File("Moon").string() + ": cannot replace ";
    EXPECT_TRUE(log.Contains(LogLevel::Error, error));
    EXPECT_TRUE(std::filesystem::is_directory(File("Moon") / "inside"));
    EXPECT_TRUE(CreateStore().LevelIsUnlocked(Stage::saturn, 0));
    EXPECT_EQ(SaveFailures::Count(), 1);
    EXPECT_EQ(SaveFailures::First().rfind(error, 0), 0u) << SaveFailures::First();

    std::filesystem::remove_all(File("Moon"));
    test::WriteText(File("Moon"), previous);
    // Gives the moon record something new to write, as a file whose bytes are unchanged is not
    // written again.
    store.SetPoints(Stage::moon, 0, 10.0f);
    {
        // The limit lasts until the closing brace, so the wait belongs inside it: otherwise the
        // writer could run after the limit is lifted. 64 bytes are too few for a record of 40
        // levels.
        test::FileSizeLimit full(64);
        store.SaveGame();
        engine->files.Wait();
    }
    EXPECT_EQ(test::ReadText(File("Moon")), previous) << "a full disk leaves the previous file whole";
    EXPECT_EQ(SaveFailures::Count(), 2) << "and fails moon, the one file that changed: the three others hold their "
                                           "bytes already";
    EXPECT_EQ(Files().size(), 4u) << "no temporary file is left behind";
}

TEST_F(FileManagerTest, ListsOfTheWrongLengthAreRepairedWithAWarningNamingTheFile) {
    // ordered_json keeps the keys in the order in which the encoder wrote them; the library's
    // plain json type would sort them by name.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(EncodeStageData(StageData()));
    // Leaves only level 0 of the 40. The loader has to add the 39 others as new levels, which
    // makes the record equal to a fresh one.
    root["levels"].erase(root["levels"].begin() + 1, root["levels"].end());
    const std::string bytes = root.dump();
    test::WriteText(File("Space"), bytes);
    FileManager& store = CreateStore();
    EXPECT_EQ(*store.dataSpace, StageData());
    const std::string warning = "save file " + File("Space").string() + " has 1 levels instead of 40";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, warning));
}

}  // namespace
}  // namespace rb
