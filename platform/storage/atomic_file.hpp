#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The same for a file of the data directory, which is read back with the bound
// kMaxStoreFileBytes: content above the bound is refused with a reason, and the old file stays.
// A regular file that already holds exactly `bytes` is not written again, only flushed to disk
// with its folder, so it is left as a write would leave it.
std::string WriteStoreFile(const std::filesystem::path& target, std::string_view bytes);

// Appends `bytes` (whole lines) to the log file `path`, flushed to disk, without rewriting what is
// there; a file left without its last line break gets one first. When the file would grow beyond
// `maxBytes` it is first renamed to its name plus ".1", replacing the copy rotated before, so the
// log and its copy hold at most about twice `maxBytes`. Never through a link. Returns an empty
// string on success, else the reason.
std::string AppendToLogFile(const std::filesystem::path& path, std::string_view bytes, std::size_t maxBytes);

// True for the names WriteFileAtomically gives the temporary files of `file` (a file name, no
// folder): "Moon.tmp-0123abcd", and "Moon.tmp", the name an older version used. They are left
// behind only by a run that was killed while writing.
bool IsTemporaryFileOf(const std::string& name, const std::string& file);

// Removes the temporary files that a killed run left in `dir` of the files named in `ownFiles`
// (file names, or paths below `dir` such as "replays/last.replay"), and nothing else: a name of
// another program's that looks alike is not ours. Only safe while no other game writes there.
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::filesystem::path& dir, const std::vector<std::string>& ownFiles);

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

// How many set-aside copies of one file are kept: the oldest, which holds what the file had before
// anything went wrong, and the newest ones.
constexpr int kKeptSetAsideCopies = 3;

// Moves an unreadable file out of the way by renaming it to its name plus ".unreadable-" and the
// UTC time ("Moon.unreadable-20250314T101500Z"; "-2", "-3", ... when that name is taken), never
// over an existing file. Older copies set aside this way beyond kKeptSetAsideCopies are removed,
// so a file damaged at every start cannot fill the disk. Returns the new path, or an empty path
// when the file could not be moved: then it must be kept as it is.
std::filesystem::path SetAside(const std::filesystem::path& path);

}  // namespace rb
