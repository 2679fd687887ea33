/*
 * Reads state files through a caller's decode function and sorts the result into four outcomes
 * that tell the caller whether the file may be written again. The JSON reader wraps that function
 * in a parse step, so syntax errors, wrong shapes and rejected values all end up as exceptions in
 * one handler, which moves the file aside.
 */
#include "platform/services/state_file.hpp"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

using nlohmann::json;

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    // gmtime_r fills a local struct rather than shared static storage, so threads can call this at
    // the same time.
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

StateRead ReadStateFile(const std::filesystem::path& file, const std::string& what,
                        const std::function<void(const std::string& bytes)>& decode) {
    const FileRead read = ReadRegularFile(file, kMaxStoreFileBytes);
    if (read.outcome == ReadOutcome::Missing) return StateRead::missing;
    if (read.outcome == ReadOutcome::Unopenable) {
        // Not ours to move or replace.
        Log::Error(what + " " + file.string() + " " + read.error + "; it is left as it is and not overwritten");
        return StateRead::stuck;
    }
    try {
        // A file over the size limit is thrown into the handler below and treated like damaged
        // content.
        if (read.outcome == ReadOutcome::TooLarge) throw std::runtime_error(read.error);
        decode(read.bytes);
        return StateRead::read;
    } catch (const std::exception& e) {
        // Moved before logging so that the message can name the new file; an empty path means the
        // move failed. `decode` may have run partway by now, so it should hand over its results
        // only at its end.
        const std::filesystem::path aside = SetAside(file);
        Log::Error(what + " " + file.string() + " is unreadable: " + e.what() +
                   (aside.empty() ? std::string("; it could not be moved aside and is kept as it is")
                                  : "; moved aside to " + aside.filename().string()));
        return aside.empty() ? StateRead::stuck : StateRead::setAside;
    }
}

// `root` lives only during the call, so `decode` must copy out what it keeps.
StateRead ReadJsonStateFile(const std::filesystem::path& file, const std::string& what,
                            const std::function<void(const json& root)>& decode) {
    return ReadStateFile(file, what, [&decode](const std::string& bytes) {
        const json root = json::parse(bytes);
        if (!root.is_object()) throw std::runtime_error("/: expected a JSON object");
        decode(root);
    });
}

// dump throws if a string is not valid UTF-8.
std::string JsonStateText(const json& root) { return root.dump(2) + "\n"; }

std::string WriteJsonStateFile(const std::filesystem::path& file, const json& root) {
    return WriteStoreFile(file, JsonStateText(root));
}

// The reference points into `object`, which must outlive it. Types must match exactly: the parser
// holds 5 as number_unsigned, so asking for number_integer would reject it.
const json& StateMember(const json& object, const std::string& key, json::value_t type, const std::string& place) {
    const auto it = object.find(key);
    if (it == object.end()) throw std::runtime_error(place + "/" + key + ": missing");
    if (it->type() != type) throw std::runtime_error(place + "/" + key + ": expected " + json(type).type_name());
    return *it;
}

}  // namespace rb
