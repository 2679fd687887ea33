#include "platform/storage/preferences.hpp"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"

namespace rb {

namespace {

using nlohmann::json;

// Reads the section `name` (an object of numbers) into `out`; throws with the JSON pointer of the
// offending value.
template <class T>
void ReadSection(const json& root, const char* name, std::map<std::string, T>& out) {
    const auto it = root.find(name);
    if (it == root.end()) return;
    if (!it->is_object()) throw std::runtime_error(std::string("/") + name + ": expected an object");
    for (const auto& [key, value] : it->items()) {
        const std::string where = std::string("/") + name + "/" + key;
        if constexpr (std::is_same_v<T, int>) {
            if (!value.is_number_integer()) throw std::runtime_error(where + ": expected an integer");
            const auto wide = value.template get<long long>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                throw std::runtime_error(where + ": out of the range of a 32-bit integer");
            }
            out[key] = static_cast<int>(wide);
        } else {
            if (!value.is_number()) throw std::runtime_error(where + ": expected a number");
            out[key] = value.template get<float>();
        }
    }
}

}  // namespace

Preferences::Preferences(std::filesystem::path path) : file(std::move(path)) { Load(); }

void Preferences::Load() {
    std::string error;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes) return;
    try {
        if (!error.empty()) throw std::runtime_error(error);
        const json root = json::parse(*bytes);
        if (!root.is_object()) throw std::runtime_error("expected a JSON object at the top");
        ReadSection(root, "ints", ints);
        ReadSection(root, "floats", floats);
    } catch (const std::exception& e) {
        ints.clear();
        floats.clear();
        const auto aside = MoveAside(file, ".unreadable");
        Log::Error("preferences file " + file.string() + " is unreadable (" + e.what() + "); " +
                   (aside.empty() ? std::string("it could not be moved aside")
                                  : "moved it to " + aside.string()) +
                   " and starting with empty preferences");
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    const auto it = ints.find(key);
    return it == ints.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int value) { ints[key] = value; }

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    const auto it = floats.find(key);
    return it == floats.end() ? defaultValue : it->second;
}

void Preferences::SetFloat(const std::string& key, float value) { floats[key] = value; }

bool Preferences::HasKey(const std::string& key) const { return ints.contains(key) || floats.contains(key); }

void Preferences::DeleteAll() {
    ints.clear();
    floats.clear();
}

bool Preferences::Save() const {
    json root = {{"ints", json::object()}, {"floats", json::object()}};
    for (const auto& [key, value] : ints) root["ints"][key] = value;
    for (const auto& [key, value] : floats) root["floats"][key] = value;
    const std::string error = WriteFileAtomically(file, root.dump(2) + "\n");
    if (!error.empty()) {
        Log::Error("could not save the preferences: " + error);
        return false;
    }
    return true;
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
void PlayerPrefs::Save() { Engine::Current().prefs.Save(); }

}  // namespace rb
