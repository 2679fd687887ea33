/*
 * Names level files and hashes their bytes; CurrentLevelHash joins the two by reading the named
 * file under the asset folder.
 */
#include "foundation/level_files.hpp"

#include <cstdio>

#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

std::string LevelFileName(const std::string& stage, int index) {
    char name[16];
    // Two digits is a minimum width: 7 gives "level07".
    std::snprintf(name, sizeof name, "level%02d", index);
    return "levels/" + stage + "/" + name + ".json";
}

std::uint64_t LevelFileHash(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // change the hash's upper bits too.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::uint64_t CurrentLevelHash(Stage stage, int index) {
    const FileRead file =
        ReadRegularFile(AssetDir() / LevelFileName(StageDisplayName(stage), index), kMaxAssetFileBytes);
    return file.outcome == ReadOutcome::Read ? LevelFileHash(file.bytes) : 0;
}

}  // namespace rb
