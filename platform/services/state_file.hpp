#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace rb {

// The files in which the local services keep their state, read and written like the save files:
// written whole or not at all, and a damaged one moved aside, never overwritten.

// The current UTC time, "2026-05-01T12:00:00Z".
std::string UtcNow();

enum class StateRead {
    read,
    missing,
    setAside,  // it was damaged and has been moved aside: a new one may be written
    stuck,     // it cannot be opened, or was damaged and could not be moved aside: it must not be
               // overwritten
};

// Reads `file` (a regular file of at most kMaxStoreFileBytes) and hands its content to `decode`, which throws std::runtime_error with
// "/place: problem" for content it rejects. A file that cannot be read or is rejected is moved
// aside (SetAside: ".unreadable-" and the UTC time), and an error line names `what`, the file, the place and
// the problem. Main loop only (it logs).
StateRead ReadStateFile(const std::filesystem::path& file, const std::string& what,
                        const std::function<void(const std::string& bytes)>& decode);

// The same for a file holding one JSON object.
StateRead ReadJsonStateFile(const std::filesystem::path& file, const std::string& what,
                            const std::function<void(const nlohmann::json& root)>& decode);

// The text of a state file holding `root`: indented JSON and a final newline.
std::string JsonStateText(const nlohmann::json& root);

// Writes `root` atomically; an empty string on success, else the reason. Safe on any thread.
std::string WriteJsonStateFile(const std::filesystem::path& file, const nlohmann::json& root);

// The member `key` of `object`, which must have `type`; else throws naming `place` + "/" + key.
const nlohmann::json& StateMember(const nlohmann::json& object, const std::string& key, nlohmann::json::value_t type,
                                  const std::string& place);

}  // namespace rb
