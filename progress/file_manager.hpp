#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "foundation/stage.hpp"
#include "platform/core/component.hpp"
#include "progress/rank.hpp"
#include "progress/stage_data.hpp"

namespace rb {

// The progress store: one record per stage, each kept in a save file of its own ("Moon", "Space",
// "Mars", "Saturn") in the data directory. Every scene that needs progress carries a store; each
// creation becomes `Inst` and reloads the files, so it starts as the last SaveGame left them.
// No operation saves by itself: a caller that changes progress calls SaveGame right after.
// Operations that take a stage answer false, 0, -1 or do nothing for a value that is not one of
// the four stages.
class FileManager : public Behaviour<FileManager> {
public:
    // The store in use: the one created last; empty while none lives.
    static Ref<FileManager> Inst;

    std::unique_ptr<StageData> dataMoon;
    std::unique_ptr<StageData> dataSpace;
    std::unique_ptr<StageData> dataMars;
    std::unique_ptr<StageData> dataSaturn;

    // --- records and save files
    // Hands the four records to the engine's file writer, each to be written whole or not at all.
    // A failed file gets an error line and keeps its previous content; the others are still
    // written.
    void SaveGame();
    // The record in the file `path` of the data directory; a new record when there is no such
    // file. A file that cannot be decoded is moved aside (its name plus ".unreadable-" and the
    // UTC time) with an error line, and the stage starts with a new record. A file that cannot be
    // opened or is no regular file gets an error line too, but stays in place and is not
    // overwritten by this store.
    std::unique_ptr<StageData> LoadStageData(const std::string& path);
    // Hands `data` to the engine's file writer for the file `path` of the data directory. A write
    // that fails gets an error line, recorded in SaveFailures, and leaves the earlier file as it
    // was; false at once for a file this store must not overwrite.
    bool SaveStageData(const StageData& data, const std::string& path);
    // Deletes the four save files; the records in memory stay and the next SaveGame writes them.
    void DeleteAll();
    // Deletes the file `path` of the data directory when it exists.
    void DeletePersistentData(const std::string& path);
    // The stage's record, or nullptr for any other value.
    StageData* GetStageDataByStage(Stage stage) const;

    // --- levels and points; a level index outside 0..39 is refused
    bool LevelIsUnlocked(Stage stage, int levelIndex) const;
    void UnlockLevel(Stage stage, int levelIndex);
    // Stores `points` when strictly above the level's best (never for NaN) and recomputes the
    // stage's points; true when stored. Does not unlock the level.
    bool SetPoints(Stage stage, int levelIndex, float points);
    float GetLevelPoints(Stage stage, int level) const;
    // The stage's points as last computed when a level's points changed.
    float GetStagePoints(Stage stage) const;
    // Unlocked levels over all four stages, 0..160.
    int GetUnlockedLevelCount() const;
    // True when no level of any stage holds more than 1000 points or a value that is not a number.
    bool VerifyPoints() const;

    // --- leaderboard cache; a row index outside 0..9 is refused with the error "out of bounds"
    // Puts the stage's ten placeholder rows back.
    void ResetAllRanks(Stage stage);
    // Stores a copy of `rank` as row `n`.
    void SetRank(Stage stage, int n, const Rank& rank);
    // A copy of row `n`; the row "internal error" with rank 0 for a bad index, a placeholder row
    // for a value that is not a stage.
    Rank GetRank(Stage stage, int n) const;
    // The rank of the first row marked as the local player's, or -1.
    int GetMyRank(Stage stage) const;

protected:
    void OnCreate() override;

private:
    std::filesystem::path FullPath(const std::string& path) const;
    // Moves an unreadable save file out of the way and says so in the log.
    void SetAside(const std::filesystem::path& file, const std::string& reason);

    // Unreadable files left in place: they are never overwritten by this store.
    std::set<std::filesystem::path> keptUnreadable;
};

}  // namespace rb
