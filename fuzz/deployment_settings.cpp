// Feeds arbitrary bytes to the deployment-settings reader. It either keeps every key of a flat
// object of strings as it stands, or names the file in an error line and keeps nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "foundation/deployment_settings.hpp"
#include "fuzz/scratch_file.hpp"
#include "platform/core/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static rb::LogCapture quiet;
    static const std::filesystem::path file = ScratchFolder("retroburn-fuzz-settings") / "deployment.json";
    WriteScratch(file, bytes, size);
    quiet.Clear();
    const rb::DeploymentSettings settings(file);
    const bool complained = quiet.Contains(rb::LogLevel::Error, file.string());
    const auto root = nlohmann::json::parse(bytes, bytes + size, nullptr, false);
    bool flatStrings = root.is_object();
    if (flatStrings) {
        for (const auto& [key, value] : root.items()) flatStrings = flatStrings && value.is_string();
    }
    if (flatStrings == complained) std::abort();
    if (flatStrings) {
        for (const auto& [key, value] : root.items()) {
            if (settings.Get(key) != value.get<std::string>()) std::abort();
        }
    }
    quiet.Clear();
    return 0;
}
