#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace rb {

// Values that belong to a deployment rather than to the code (service and ad unit ids, link
// addresses), read once from a flat JSON object of strings. A missing or damaged file gives an error
// line naming it and empty values; the game goes on.
class DeploymentSettings {
public:
    explicit DeploymentSettings(const std::filesystem::path& file);
    // No settings, quietly: every value is empty.
    DeploymentSettings() = default;

    // The value, or an empty string with a warning line when the file has no such key.
    const std::string& Get(const std::string& key) const;

    // The settings of the game's own settings/deployment.json in its data folder. Without a data
    // folder, none: the game then stops at start with one line saying so, which the complaints of
    // the ids read before main() would bury.
    static const DeploymentSettings& Game();

private:
    std::filesystem::path file;
    std::map<std::string, std::string> values;
};

}  // namespace rb
