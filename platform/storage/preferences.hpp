#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace rb {

class FileWriter;
// The preferences' file in the data directory.
constexpr const char* kPreferencesFileName = "prefs.json";

// The player's small settings: int and float values by key, kept in memory and written to disk only
// by Save. The file is JSON: {"ints": {"Init": 0, ...}, "floats": {"Playtime": 20.0}}.
class Preferences {
public:
    // Loads `file` when it exists. A damaged file is set aside (SetAside) and
    // an error line names it and each problem; the store keeps every value that could be read
    // (ints within 32 bits, floats within the finite range of a 32-bit float). A file that
    // exists but cannot be opened, or is no regular file, is left alone and Save refuses to
    // replace it.
    // With a `writer`, Save hands the file to it instead of writing it before it returns.
    explicit Preferences(std::filesystem::path file, FileWriter* writer = nullptr);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    // A value that is not finite is refused with an error line; the key keeps its value.
    void SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteAll();

    // Writes the whole store atomically; false with an error line, recorded in SaveFailures,
    // when that failed. Through a writer the line and the record come when the write failed, and
    // false only for a file this run must not replace.
    bool Save() const;
    const std::filesystem::path& File() const { return file; }

private:
    void Load();

    std::filesystem::path file;
    FileWriter* writer;
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    bool keepFile = false;  // the file could not be read: this run must not replace it
};

// The running engine's preferences store.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void Save();
};

}  // namespace rb
