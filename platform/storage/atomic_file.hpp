#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

// Writes `bytes` to a temporary file beside `target`, flushes it to disk and renames it over
// `target`, so a crash leaves either the old file or the new one, never half of one. Returns an
// empty string on success, else the reason.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file, or nothing when it does not exist. `error` receives the reason when it exists but
// cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string& error);

// Moves an unreadable file out of the way by renaming it to its name plus `suffix`, never over an
// existing file: when that name is taken, "-2", "-3", ... is added. Returns the new path, or an
// empty path when the rename failed.
std::filesystem::path MoveAside(const std::filesystem::path& path, const std::string& suffix);

}  // namespace rb
