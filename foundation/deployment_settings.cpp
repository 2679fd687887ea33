/*
 * Loads a flat JSON object of strings into a map and answers lookups from it. The constructor does
 * all the reading and parsing, and Get only searches the result. Game() holds the one instance the
 * Constants::AdMob_ functions read through, so each returns a reference into its map or to a
 * shared empty string.
 */
#include "foundation/deployment_settings.hpp"

#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

DeploymentSettings::DeploymentSettings(const std::filesystem::path& path) : file(path) {
    std::string error;
    const auto bytes = ReadWholeFile(file, error);
    if (!bytes) {
        Log::Error("deployment settings " + file.string() + " are missing");
        return;
    }
    try {
        // An error reported along with bytes is thrown so that it ends in the same handler as a
        // parse failure.
        if (!error.empty()) throw std::runtime_error(error);
        const auto root = nlohmann::json::parse(*bytes);
        if (!root.is_object()) throw std::runtime_error("expected a JSON object at the top");
        for (const auto& [key, value] : root.items()) {
            if (!value.is_string()) throw std::runtime_error("/" + key + ": expected a string");
            values[key] = value.get<std::string>();
        }
    } catch (const std::exception& e) {
        // Entries ahead of the bad one are already stored, so clearing makes loading all or
        // nothing: {"a": "x", "b": 1} keeps neither.
        values.clear();
        Log::Error("deployment settings " + file.string() + " are unreadable: " + e.what());
    }
}

const std::string& DeploymentSettings::Get(const std::string& key) const {
    static const std::string empty;
    const auto it = values.find(key);
    if (it != values.end()) return it->second;
    // A default-constructed object has an empty path, so its lookups give the empty string without
    // a warning.
    if (!file.empty()) Log::Warning("deployment settings " + file.string() + " have no value for \"" + key + "\"");
    return empty;
}

const DeploymentSettings& DeploymentSettings::Game() {
    static const DeploymentSettings settings =
        FindAssetDir() ? DeploymentSettings(AssetDir() / "settings" / "deployment.json") : DeploymentSettings();
    return settings;
}

const std::string& Constants::AdMob_AppId() { return DeploymentSettings::Game().Get("AdMob_AppId"); }
const std::string& Constants::AdMob_Banner() { return DeploymentSettings::Game().Get("AdMob_Banner"); }
const std::string& Constants::AdMob_Interstitial() { return DeploymentSettings::Game().Get("AdMob_Interstitial"); }
const std::string& Constants::AdMob_Reward() { return DeploymentSettings::Game().Get("AdMob_Reward"); }
const std::string& Constants::AdMob_TestDevice() { return DeploymentSettings::Game().Get("AdMob_TestDevice"); }

}  // namespace rb
