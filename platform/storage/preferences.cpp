/*
 * Keeps int and float settings in two maps that are filled once from a JSON file and written back
 * as a whole by Save. Loading checks each value by itself, so one bad entry costs only that entry,
 * though it still gets the file set aside. Load also decides `keepFile`, which makes Save refuse
 * for the rest of the object's life. Save either writes directly or hands the text to a
 * FileWriter, and both ways report a failure through the same function. PlayerPrefs forwards to
 * the store of the current engine.
 */
#include "platform/storage/preferences.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/file_writer.hpp"
#include "platform/storage/save_failures.hpp"

namespace rb {

namespace {

using nlohmann::json;

// Reads the section `name` (an object of numbers) into `out`. A value of the wrong kind is left
// out and named, with its JSON pointer, in `problems`.
template <class T>
void ReadSection(const json& root, const char* name, std::map<std::string, T>& out,
                 std::vector<std::string>& problems) {
    const auto it = root.find(name);
    // A missing section is no problem: a file with only "ints" loads without being set aside.
    if (it == root.end()) return;
    if (!it->is_object()) {
        problems.push_back(std::string("/") + name + ": expected an object");
        return;
    }
    for (const auto& [key, value] : it->items()) {
        const std::string where = std::string("/") + name + "/" + key;
        if constexpr (std::is_same_v<T, int>) {
            // The check goes by how the number is written: 3 is an integer, 3.0 is not and is left
            // out.
            if (!value.is_number_integer()) {
                problems.push_back(where + ": expected an integer");
                continue;
            }
            // Read through the parser's own kind: a value above the range of a signed 64-bit
            // number is held unsigned and would wrap if read as signed.
            const bool fits =
                value.is_number_unsigned()
                    ? value.template get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                    : value.template get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          value.template get<std::int64_t>() <= std::numeric_limits<int>::max();
            // For example 3000000000 is held unsigned, exceeds 2147483647 and is left out, while
            // -5 passes through the signed branch.
            if (!fits) {
                problems.push_back(where + ": out of the range of a 32-bit integer");
                continue;
            }
            out[key] = static_cast<int>(value.template get<std::int64_t>());
        } else {
            if (!value.is_number()) {
                problems.push_back(where + ": expected a number");
                continue;
            }
            const double wide = value.template get<double>();
            // Compared as a double, before the cast, because converting a value beyond the float
            // range is undefined: 1e39 is refused here. The negated form refuses NaN too.
            if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) {
                problems.push_back(where + ": out of the range of a 32-bit float");
                continue;
            }
            out[key] = static_cast<float>(wide);
        }
    }
}

// Puts the separator only between parts: "a" and "b" give "a; b".
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "; ") + part;
    return text;
}

}  // namespace

// `writer` is borrowed, not owned, and may be null; it has to stay alive for as long as Save is
// called.
Preferences::Preferences(std::filesystem::path path, FileWriter* writer) : file(std::move(path)), writer(writer) {
    Load();
}

void Preferences::Load() {
    const FileRead read = ReadRegularFile(file, kMaxStoreFileBytes);
    // Both maps stay empty, so every getter answers with its caller's default, and Save may create
    // the file.
    if (read.outcome == ReadOutcome::Missing) return;
    if (read.outcome == ReadOutcome::Unopenable) {
        // Not ours to move or replace: whatever it holds may still be the player's.
        keepFile = true;
        Log::Error("preferences file " + file.string() + " " + read.error +
                   "; it is left as it is and not overwritten in this run; starting with the first-run values");
        return;
    }
    std::vector<std::string> problems;
    try {
        // Thrown so that an oversized file takes the same path as one that does not parse: named
        // as a problem, then set aside.
        if (read.outcome == ReadOutcome::TooLarge) throw std::runtime_error(read.error);
        const json root = json::parse(read.bytes);
        if (!root.is_object()) throw std::runtime_error("expected a JSON object at the top");
        ReadSection(root, "ints", ints, problems);
        ReadSection(root, "floats", floats, problems);
    } catch (const std::exception& e) { problems.push_back(e.what()); }
    if (problems.empty()) return;
    // The damaged file is kept for recovery; the next Save writes a fresh one with the values kept.
    // When it cannot be moved, it stays where it is and this run never writes over it.
    const auto aside = SetAside(file);
    // An empty path means the file could not be moved and still stands at `file`, where a Save
    // would replace it.
    keepFile = aside.empty();
    Log::Error("preferences file " + file.string() + " is damaged (" + Joined(problems) + "); " +
               (aside.empty() ? std::string("it could not be moved aside and is not overwritten in this run")
                              : "moved it to " + aside.string()) +
               "; starting with the " + std::to_string(ints.size() + floats.size()) + " values that could be read");
}

// Looks among the ints only: a key stored with SetFloat gives the default here, although HasKey
// finds it.
int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) { ints[key] = value; }

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = floats.find(key);
    return it == floats.end() ? defaultValue : it->second;
}

void Preferences::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: stored, such a value would make the whole file unreadable.
    if (!std::isfinite(value)) {
        Log::Error("the preference \"" + key + "\" keeps its value: " + std::to_string(value) +
                   " is not a finite number");
        return;
    }
    floats[key] = value;
}

bool Preferences::HasKey(const std::string& key) const { return ints.contains(key) || floats.contains(key); }

// Clears memory only: the file keeps its values until the next Save, and `keepFile` stays as it
// was.
void Preferences::DeleteAll() {
    ints.clear();
    floats.clear();
}

bool Preferences::Save() const {
    // Both sections are created up front, so an empty store is still written as an object with two
    // empty sections.
    json root = {{"ints", json::object()}, {"floats", json::object()}};
    for (const auto& [key, value] : ints) root["ints"][key] = value;
    // A float widens to a double exactly, so it reads back as the same float, though the text
    // looks longer: 0.1f is written as 0.10000000149011612.
    for (const auto& [key, value] : floats) root["floats"][key] = value;
    // Captures nothing, because through a writer it runs later, from FileWriter::Report, when this
    // object may be gone.
    const auto failed = [](const std::string& error) {
        Log::Error("could not save the preferences: " + error);
        SaveFailures::Record("could not save the preferences: " + error);
    };
    // Checked before either way of writing, so neither can replace the file that Load left in
    // place.
    if (keepFile) {
        failed(file.string() + " could not be read and is not overwritten");
        return false;
    }
    if (writer != nullptr) {
        writer->Write(file, root.dump(2) + "\n", failed);
        // Means handed over, not written: a later failure shows only in the log and in
        // SaveFailures.
        return true;
    }
    const std::string error = WriteStoreFile(file, root.dump(2) + "\n");
    if (!error.empty()) failed(error);
    return error.empty();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Engine::Current().prefs.GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Engine::Current().prefs.SetInt(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Engine::Current().prefs.GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Engine::Current().prefs.SetFloat(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::Current().prefs.HasKey(key); }
// The result is dropped here; a failure is still logged and recorded by Preferences::Save.
void PlayerPrefs::Save() { Engine::Current().prefs.Save(); }

}  // namespace rb
