#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

// Far above any real save file or preferences file (a few kilobytes): a bound, not a format limit.
constexpr std::size_t kMaxStoreFileBytes = std::size_t{16} << 20;
// Far above any real level, input script or settings file.
constexpr std::size_t kMaxAssetFileBytes = std::size_t{64} << 20;

// Writes `bytes` to a new temporary file beside `target`, flushes it to disk and renames it over
// `target`, so a crash leaves either the old file or the new one, never half of one. The temporary
// file has a name of its own ("Moon.tmp-" and eight hex digits), is created exclusively and never
// through a link. Returns an empty string on success, else the reason.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// True for the names WriteFileAtomically gives its temporary files (and "Moon.tmp", the name an
// older version used): left behind only by a run that was killed while writing.
bool IsTemporaryFileName(const std::string& name);

// Removes the temporary files left in `dir` by a killed run; only safe while no other game
// writes there. Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir);

// What reading a file found.
enum class ReadOutcome {
    Missing,     // nothing is at the path
    Read,        // the whole file is in `bytes`
    Unopenable,  // something is there but it cannot be opened or read, or it is no regular file
                 // (a folder, a device, a pipe): it is not ours to move or replace
    TooLarge,    // a regular file larger than the limit: not a file the game wrote
};

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Missing;
    std::string bytes;
    std::string error;  // the reason, for Unopenable and TooLarge
};

// Reads the regular file at `path` (a link to a regular file is followed) of at most `maxBytes`.
FileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The whole file, or nothing when nothing is at the path. `error` receives the reason when
// something is there but cannot be read as a regular file of at most `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error,
                                         std::size_t maxBytes = kMaxAssetFileBytes);

// Moves an unreadable file out of the way by renaming it to its name plus `suffix`, never over an
// existing file: when that name is taken, "-2", "-3", ... is added. Returns the new path, or an
// empty path when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix);

}  // namespace rb
