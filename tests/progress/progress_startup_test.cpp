/*
 * Checks what a game start does to the four saved stage records: it creates them, sets a broken
 * one aside, reads them back or leaves them alone. The fixture runs an engine on a temporary
 * directory, loads scenes and then looks at FileManager::Inst, the captured log and the files. The
 * last two tests run the built executable through the shell instead and judge it by its exit
 * status, its error output and the files it leaves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "content/content.hpp"
#include "content/progress_store.hpp"
#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "progress/file_manager.hpp"
#include "progress/stage_data_codec.hpp"
#include "startup/init_game.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

const std::vector<std::string> kSaveFiles{"Moon", "Space", "Mars", "Saturn"};

// Checks that the save file holds a whole record whose only unlocked level is `unlocked` (-1: none),
// with ten placeholder rows and no points.
void ExpectStartRecord(const std::filesystem::path& file, int unlocked) {
    // Warnings count as failures because the decoder repairs some faults: a file with a wrong
    // total or missing rows could otherwise still compare equal below.
    const DecodedStageData decoded = DecodeStageData(test::ReadText(file));
    ASSERT_TRUE(decoded.record) << file << ": " << decoded.error;
    EXPECT_TRUE(decoded.warnings.empty()) << file;
    StageData expected;
    // With -1 this must be skipped, since the cast would turn it into a huge index.
    if (unlocked >= 0) expected.levels[static_cast<std::size_t>(unlocked)].isUnlocked = true;
    EXPECT_EQ(*decoded.record, expected) << file;
}

// The order of the members matters: `log` comes first so that it captures what the engine says
// while it is built, and `dir` must exist before `engine` gets its path. They are destroyed in
// reverse, the engine first.
class ProgressStartupTest : public ::testing::Test {
protected:
    ProgressStartupTest() { RegisterContent(*engine); }
    std::filesystem::path File(const std::string& name) const { return dir.Path() / name; }

    LogCapture log;
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(ProgressStartupTest, FirstStartUnlocksTheFirstMoonAndMarsLevelsAndWritesFourFiles) {
    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(10);
    EXPECT_EQ(log.Count("new"), 4);
    ExpectStartRecord(File("Moon"), 0);
    ExpectStartRecord(File("Mars"), 0);
    ExpectStartRecord(File("Space"), -1);
    ExpectStartRecord(File("Saturn"), -1);
    ASSERT_TRUE(FileManager::Inst);
    EXPECT_EQ(FileManager::Inst->GetUnlockedLevelCount(), 2);
}

// Only the Moon file is broken. The other three are valid, and Mars already has its first level
// unlocked, so the start has nothing to change in them and their bytes must stay the same.
TEST_F(ProgressStartupTest, AGarbageMoonFileIsSetAsideAndTheGameGoesOn) {
    StageData mars;
    mars.levels[0].isUnlocked = true;
    test::WriteText(File("Mars"), EncodeStageData(mars));
    test::WriteText(File("Space"), EncodeStageData(StageData()));
    test::WriteText(File("Saturn"), EncodeStageData(StageData()));
    test::WriteText(File("Moon"), "{\"$type\": \"StageData\", \"points\": 12, \"lev\x01");
    std::vector<std::string> others;
    for (const char* name : {"Space", "Mars", "Saturn"}) others.push_back(test::ReadText(File(name)));

    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "save file " + File("Moon").string() + " is unreadable"));
    std::vector<std::filesystem::path> aside;
    // The end of the set-aside name is left open, so the search is by prefix; exactly one match
    // means the bad bytes were kept once.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().filename().string().starts_with("Moon.unreadable-")) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::ReadText(aside[0]), "{\"$type\": \"StageData\", \"points\": 12, \"lev\x01");
    ExpectStartRecord(File("Moon"), 0);
    EXPECT_EQ(test::ReadText(File("Space")), others[0]);
    EXPECT_EQ(test::ReadText(File("Mars")), others[1]);
    EXPECT_EQ(test::ReadText(File("Saturn")), others[2]);
}

TEST_F(ProgressStartupTest, ReturningToTheMenuLeavesAStoreLoadedFromTheLastSave) {
    engine->RegisterScene("Elsewhere", [](Scene& scene) { AddProgressStore(scene); });
    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(2);
    const FileManager* menuStore = FileManager::Inst.Get();
    ASSERT_NE(menuStore, nullptr);

    engine->LoadScene("Elsewhere");
    engine.Frames(2);
    ASSERT_TRUE(FileManager::Inst);
    EXPECT_NE(FileManager::Inst.Get(), menuStore);
    EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::mars, 0)) << "the start-up's save was read back";
    // A first start does not unlock moon level 1, so finding it after the return to the menu
    // proves that this save was read, not that the start-up repeated its own unlocking.
    FileManager::Inst->UnlockLevel(Stage::moon, 1);
    FileManager::Inst->SaveGame();

    engine->LoadScene(Constants::Scene_MainMenu);
    engine.Frames(2);
    ASSERT_TRUE(FileManager::Inst);
    EXPECT_EQ(FileManager::Inst->Object().GetScene(), &engine->ActiveScene());
    EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 0));
    EXPECT_TRUE(FileManager::Inst->LevelIsUnlocked(Stage::moon, 1));
    std::size_t startups = 0;
    for (Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
        startups += scene->Root().GetComponentsInChildren<InitGame>(true).size();
    }
    EXPECT_EQ(startups, 1u);
}

TEST_F(ProgressStartupTest, WithoutAStoreTheStartUpLeavesProgressAlone) {
    engine->RegisterScene("Bare", [](Scene& scene) { scene.CreateObject("Startup").AddComponent<InitGame>(); });
    engine->LoadScene("Bare");
    engine.Frames(3);
    EXPECT_FALSE(FileManager::Inst);
    for (const std::string& name : kSaveFiles) EXPECT_FALSE(std::filesystem::exists(File(name))) << name;
    EXPECT_TRUE(log.Lines().empty());
}

std::string HeadlessStart(const std::filesystem::path& data, const std::filesystem::path& errors) {
    return std::string("'") + RETROBURN_EXECUTABLE + "' --headless --verbose --frames 10 --data-dir '" + data.string() +
           "' 2>'" + errors.string() + "'";
}

TEST(ProgressExecutableTest, FirstStartOfTheGameLogsFourNewRecordsAndLeavesFourFiles) {
    test::TempDir dir;
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path errors = dir.Path() / "stderr.txt";
    ASSERT_EQ(std::system(HeadlessStart(data, errors).c_str()), 0);
    const std::string log = test::ReadText(errors);
    int news = 0;
    // The line break in the pattern keeps a longer message that merely begins with "new" from
    // being counted.
    for (auto at = log.find("[info] new\n"); at != std::string::npos; at = log.find("[info] new\n", at + 1)) ++news;
    EXPECT_EQ(news, 4) << log;
    ExpectStartRecord(data / "Moon", 0);
    ExpectStartRecord(data / "Mars", 0);
    ExpectStartRecord(data / "Space", -1);
    ExpectStartRecord(data / "Saturn", -1);
}

// A start saves the stage files and the preferences; the next start, with nothing changed,
// finds them holding what it saves and leaves every file where it is.
TEST(ProgressExecutableTest, ASecondStartLeavesTheFilesOfTheFirstInPlace) {
    test::TempDir dir;
    // The error output goes beside `data`, not into it, or `files` would list it among the game's
    // files.
    const std::filesystem::path data = dir.Path() / "data";
    const std::filesystem::path errors = dir.Path() / "stderr.txt";
    ASSERT_EQ(std::system(HeadlessStart(data, errors).c_str()), 0);
    const auto files = [&data] {
        // The inode shows a replacement that the text cannot: writing the same bytes to a new file
        // and renaming it over the old one changes only the inode. The text shows a rewrite in
        // place.
        std::map<std::string, std::pair<ino_t, std::string>> found;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            struct stat info {};
            EXPECT_EQ(::stat(entry.path().c_str(), &info), 0) << entry.path();
            found[entry.path().filename().string()] = {info.st_ino, test::ReadText(entry.path())};
        }
        return found;
    };
    const auto first = files();
    // Without this check, two starts that saved nothing would pass the comparison below.
    for (const char* name : {"Moon", "Space", "Mars", "Saturn", "prefs.json"}) {
        EXPECT_TRUE(first.contains(name)) << name;
    }
    ASSERT_EQ(std::system(HeadlessStart(data, errors).c_str()), 0);
    EXPECT_EQ(files(), first) << "the same files, neither replaced nor changed";
}

}  // namespace
}  // namespace rb
