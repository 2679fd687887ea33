/*
 * Builds the names a level goes by from a stage and an index, and reads an index back from a base
 * name. File names and resource paths share one stem, so a level's file and its template path
 * cannot drift apart. Registration pairs the two for each stage with levels, while the hash reads
 * the file again at every call.
 */
#include "content/levels.hpp"

#include <charconv>
#include <cstdio>

#include "content/level_file.hpp"
#include "flight/replay.hpp"
#include "foundation/constants.hpp"
#include "platform/core/resources.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

namespace {

constexpr int kLevelCount = static_cast<int>(Constants::LevelsPerStage);

// Pads to two digits, so 3 gives "level03"; LevelIndexOfBaseName counts on that fixed width.
std::string Stem(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "level%02d", index);
    return name;
}

std::string StagePath(Stage stage, int index) { return std::string(StageDisplayName(stage)) + "/" + Stem(index); }

}  // namespace

std::string LevelBaseName(int index) { return Stem(index) + ".json"; }

int LevelIndexOfBaseName(std::string_view name) {
    // Five letters, two digits and five characters of ".json" make 12.
    if (name.size() != 12 || !name.starts_with("level") || !name.ends_with(".json")) return -1;
    int index = -1;
    const auto [end, ec] = std::from_chars(name.data() + 5, name.data() + 7, index);
    // "level3x.json" parses as 3 but stops one character early, so the end check rejects it;
    // "level40.json" parses whole and fails the range.
    if (ec != std::errc() || end != name.data() + 7 || index < 0 || index >= kLevelCount) return -1;
    return index;
}

std::string LevelFileName(Stage stage, int index) { return "levels/" + StagePath(stage, index) + ".json"; }

std::string LevelResourcePath(Stage stage, int index) { return "Levels/" + StagePath(stage, index); }

std::uint64_t CurrentLevelHash(Stage stage, int index) {
    const FileRead file = ReadRegularFile(AssetDir() / LevelFileName(stage, index), kMaxAssetFileBytes);
    return file.outcome == ReadOutcome::Read ? LevelFileHash(file.bytes) : 0;
}

std::vector<std::string> LevelResourcePaths(Stage stage) {
    std::vector<std::string> paths;
    for (int i = 0; i < kLevelCount; ++i) paths.push_back(LevelResourcePath(stage, i));
    return paths;
}

void RegisterLevels(ResourceStore& resources) {
    for (const Stage stage : kStagesWithLevels) {
        for (int i = 0; i < kLevelCount; ++i) {
            const std::string file = LevelFileName(stage, i);
            // The name is captured by value because the loader outlives this loop.
            resources.AddTemplate(LevelResourcePath(stage, i), [file](GameObject& root) {
                LoadLevelInto((AssetDir() / file).string(), file, root);
            });
        }
    }
}

}  // namespace rb
