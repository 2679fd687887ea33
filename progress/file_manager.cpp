/*
 * Keeps one record of levels, points and leaderboard rows per stage in memory and moves it to and
 * from one file per stage. OnCreate loads the records; the level, point and rank methods then work
 * on memory alone, so a change reaches the disk only when it is saved. Writes are handed to the
 * engine's file service, which is why loading and deleting first wait for it. Files that could be
 * neither read nor moved aside are remembered in keptUnreadable, and saving refuses to write over
 * them.
 */
#include "progress/file_manager.hpp"

#include <array>
#include <system_error>

#include "foundation/constants.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/save_failures.hpp"
#include "progress/stage_data_codec.hpp"

namespace rb {

Ref<FileManager> FileManager::Inst;

namespace {

// Ties a record to its file. The pointer to member lets one constant table serve the object:
// this->*slot.record is dataMoon for the first row.
struct StoreSlot {
    std::unique_ptr<StageData> FileManager::*record;
    const char* file;
};

// Every pass over the whole store (loading, saving, deleting, counting) goes in this order.
constexpr std::array<StoreSlot, kStageCount> kStoreOrder{{
    {&FileManager::dataMoon, Constants::PathMoon},
    {&FileManager::dataSpace, Constants::PathSpace},
    {&FileManager::dataMars, Constants::PathMars},
    {&FileManager::dataSaturn, Constants::PathSaturn},
}};

// With a count of 10, indexes 0 to 9 pass while -1 and 10 fail; with a count of 0 nothing passes.
bool InRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// The level `index` of `data`, or nullptr: without a record silently, for a bad index with the
// warning `outOfBounds` when one is given.
Level* LevelOf(StageData* data, int index, const char* outOfBounds) {
    if (data == nullptr) return nullptr;
    if (!InRange(index, data->levels.size())) {
        if (outOfBounds != nullptr) Log::Warning(outOfBounds);
        return nullptr;
    }
    // Points into the record itself, so callers change the level in place and must not keep the
    // pointer beyond the record's life.
    return &data->levels[static_cast<std::size_t>(index)];
}

// Tests against the fixed row count, not the length of a stage's list, so callers check that
// length too before indexing.
bool RowIndexInRange(int n) {
    if (InRange(n, StageData::kRankCount)) return true;
    Log::Error("out of bounds");
    return false;
}

}  // namespace

void FileManager::OnCreate() {
    Inst = this;
    // The files as the last SaveGame left them, its writes included.
    for (const StoreSlot& slot : kStoreOrder) {
        Engine::Current().files.WaitFor(FullPath(slot.file));
        // LoadStageData returns a record even when reading fails, so no slot is null after this
        // loop. Assigning frees any earlier record, and pointers to it with it.
        this->*slot.record = LoadStageData(slot.file);
    }
}

std::filesystem::path FileManager::FullPath(const std::string& path) const {
    return Engine::Current().DataDir() / path;
}

// ---------------------------------------------------------------- records and save files

void FileManager::SaveGame() {
    for (const StoreSlot& slot : kStoreOrder) {
        // An empty slot is skipped and its file left alone. The result can be ignored because
        // SaveStageData reports a refusal itself.
        if (const StageData* data = (this->*slot.record).get()) SaveStageData(*data, slot.file);
    }
}

// Each outcome yields a record, so the caller need not test for null. What differs is the file's
// fate: a missing one needs nothing, an unopenable one is barred from writing, and one too large
// or undecodable is set aside.
std::unique_ptr<StageData> FileManager::LoadStageData(const std::string& path) {
    const std::filesystem::path file = FullPath(path);
    const FileRead read = ReadRegularFile(file, kMaxStoreFileBytes);
    if (read.outcome == ReadOutcome::Missing) {
        Log::Info("new");
        return std::make_unique<StageData>();
    }
    Log::Info("load: " + path);
    if (read.outcome == ReadOutcome::Unopenable) {
        // It may well hold the player's progress (a file the game may not open, a link to a drive
        // that is not there): leave it where it is and never write over it in this run.
        keptUnreadable.insert(file);
        Log::Error("save file " + file.string() + " " + read.error +
                   "; it is left as it is and will not be overwritten; the stage starts with a new record");
        return std::make_unique<StageData>();
    }
    if (read.outcome == ReadOutcome::TooLarge) {
        SetAside(file, read.error);
        return std::make_unique<StageData>();
    }
    DecodedStageData decoded = DecodeStageData(read.bytes);
    if (!decoded.record) {
        SetAside(file, decoded.error);
        return std::make_unique<StageData>();
    }
    // The repairs are in memory only; the file changes when the stage is next saved.
    for (const std::string& repair : decoded.warnings) Log::Warning("save file " + file.string() + " " + repair);
    return std::make_unique<StageData>(std::move(*decoded.record));
}

void FileManager::SetAside(const std::filesystem::path& file, const std::string& reason) {
    // The rb:: is needed because this member hides the free function of the same name. An empty
    // path means the move failed.
    const std::filesystem::path aside = rb::SetAside(file);
    // After a successful move the old path is free for new saves; after a failed one it still
    // holds the unread data and must be barred.
    if (aside.empty()) keptUnreadable.insert(file);
    Log::Error("save file " + file.string() + " is unreadable (" + reason + "); " +
               (aside.empty() ? std::string("it could not be moved aside and will not be overwritten")
                              : "moved it to " + aside.string()) +
               "; the stage starts with a new record");
}

// True means only that the write was handed over; a later failure arrives through the callback.
// False means the path is barred and nothing was handed over.
bool FileManager::SaveStageData(const StageData& data, const std::string& path) {
    const std::filesystem::path file = FullPath(path);
    if (keptUnreadable.contains(file)) {
        const std::string reason = "did not write the save file " + file.string() +
                                   ": it holds an earlier record that could not be read and is kept as it is";
        Log::Error(reason);
        SaveFailures::Record(reason);
        return false;
    }
    // The callback holds its own copy of the path, since it may run after this function has
    // returned.
    Engine::Current().files.Write(file, EncodeStageData(data), [file](const std::string& error) {
        const std::string reason = "could not write the save file " + file.string() + ": " + error;
        Log::Error(reason);
        SaveFailures::Record(reason);
    });
    return true;
}

// Removes the files only. The records in memory stay, so a later SaveGame writes them again.
void FileManager::DeleteAll() {
    for (const StoreSlot& slot : kStoreOrder) DeletePersistentData(slot.file);
}

void FileManager::DeletePersistentData(const std::string& path) {
    // A write still waiting would bring the deleted file back.
    Engine::Current().files.Wait();
    const std::filesystem::path file = FullPath(path);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // A file that does not exist is no error to std::filesystem::remove, so deleting a stage never
    // saved passes.
    if (ec) {
        Log::Error("could not delete the save file " + file.string() + ": " + ec.message());
        return;
    }
    // Nothing is left to protect once the file is gone, so the path may be written again. After a
    // failed delete the bar stays.
    keptUnreadable.erase(file);
}

// The manager keeps ownership. The method is const, yet the record can be changed through the
// pointer, and the setters rely on that. Stage::none gives nullptr.
StageData* FileManager::GetStageDataByStage(Stage stage) const {
    switch (stage) {
        case Stage::moon: return dataMoon.get();
        case Stage::mars: return dataMars.get();
        case Stage::space: return dataSpace.get();
        case Stage::saturn: return dataSaturn.get();
        case Stage::none: break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- levels and points

bool FileManager::LevelIsUnlocked(Stage stage, int levelIndex) const {
    // A missing record or a bad index reads as locked; only the bad index is logged.
    const Level* level = LevelOf(GetStageDataByStage(stage), levelIndex, "LevelIsUnlocked -> outside of bounds!");
    return level != nullptr && level->isUnlocked;
}

void FileManager::UnlockLevel(Stage stage, int levelIndex) {
    Level* level = LevelOf(GetStageDataByStage(stage), levelIndex, "outside of bounds!");
    if (level != nullptr) level->isUnlocked = true;
}

bool FileManager::SetPoints(Stage stage, int levelIndex, float points) {
    StageData* data = GetStageDataByStage(stage);
    Level* level = LevelOf(data, levelIndex, "outside of bounds!");
    // Only a better result counts: with 50 stored, 40 and 50 are refused and 60 is taken. The
    // negated > also refuses NaN, which <= would let through.
    if (level == nullptr || !(points > level->points)) return false;
    level->points = points;
    // GetStagePoints returns the stored total without adding up levels, so it is refreshed with
    // the level.
    data->UpdateStagePoints();
    return true;
}

float FileManager::GetLevelPoints(Stage stage, int level) const {
    // Passing nullptr as the message keeps a bad index silent; it then reads as 0 points.
    const Level* found = LevelOf(GetStageDataByStage(stage), level, nullptr);
    return found != nullptr ? found->points : 0.0f;
}

float FileManager::GetStagePoints(Stage stage) const {
    const StageData* data = GetStageDataByStage(stage);
    return data != nullptr ? data->points : 0.0f;
}

int FileManager::GetUnlockedLevelCount() const {
    int count = 0;
    for (const StoreSlot& slot : kStoreOrder) {
        if (const StageData* data = (this->*slot.record).get()) {
            for (const Level& level : data->levels) count += level.isUnlocked ? 1 : 0;
        }
    }
    return count;
}

bool FileManager::VerifyPoints() const {
    bool valid = true;
    for (const StoreSlot& slot : kStoreOrder) {
        if (const StageData* data = (this->*slot.record).get()) {
            // NaN compares false, so it fails as well.
            for (const Level& level : data->levels) {
                // Points equal to the maximum pass. Once false, `valid` stays false through the
                // remaining stages.
                valid = valid && level.points <= static_cast<float>(Constants::maxPointsPerLevel);
            }
        }
    }
    return valid;
}

// ---------------------------------------------------------------- leaderboard cache

void FileManager::ResetAllRanks(Stage stage) {
    if (StageData* data = GetStageDataByStage(stage)) data->ResetRanks();
}

void FileManager::SetRank(Stage stage, int n, const Rank& rank) {
    if (!RowIndexInRange(n)) return;
    StageData* data = GetStageDataByStage(stage);
    // A rank whose row the list does not have is dropped silently; the list is not extended.
    if (data != nullptr && InRange(n, data->ranks.size())) data->ranks[static_cast<std::size_t>(n)] = rank;
}

Rank FileManager::GetRank(Stage stage, int n) const {
    if (!RowIndexInRange(n)) return Rank("internal error", 0, 0, false);
    const StageData* data = GetStageDataByStage(stage);
    // A valid row number without an entry gives the placeholder, unlike a number out of range,
    // which gets the error row above.
    if (data == nullptr || !InRange(n, data->ranks.size())) return StageData::PlaceholderRank();
    return data->ranks[static_cast<std::size_t>(n)];
}

int FileManager::GetMyRank(Stage stage) const {
    const StageData* data = GetStageDataByStage(stage);
    if (data == nullptr) return -1;
    for (const Rank& row : data->ranks) {
        // Returns the rank stored in the first row marked isMe, not the row's position; -1 means
        // there is no such row or no record.
        if (row.isMe) return row.rank;
    }
    return -1;
}

}  // namespace rb
