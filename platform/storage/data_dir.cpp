/*
 * Works out two places from the command line, the environment and the executable's own location:
 * the folder the game writes to and the folder its read-only data comes from. Nothing is created
 * here. For the read-only data an ordered candidate list is built, the first entry that is a
 * folder wins, and AssetDir keeps that answer for the rest of the process. The message for a
 * missing folder builds the list again by the same rules.
 */
#include "platform/storage/data_dir.hpp"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace rb {

namespace {

// An unset variable and one set to nothing both come back empty, so the callers' empty() tests
// pass over either.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The folder of the running executable; empty when the system does not say.
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (auto dir = Env("RETROBURN_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return std::filesystem::path(xdg) / "retroburn";
    const std::string home = Env("HOME");
    return std::filesystem::path(home.empty() ? "." : home) / ".local" / "share" / "retroburn";
}

std::vector<std::filesystem::path> AssetDirCandidates() {
    std::vector<std::filesystem::path> candidates;
    auto add = [&](const std::filesystem::path& dir) {
        // Normalised as text, without touching the disk, so /opt/x/bin/../share/retroburn and
        // /opt/x/share/retroburn count as one candidate, which keeps its earlier place.
        const std::filesystem::path clean = dir.lexically_normal();
        if (std::find(candidates.begin(), candidates.end(), clean) == candidates.end()) candidates.push_back(clean);
    };
    if (const std::filesystem::path exe = ExecutableDir(); !exe.empty()) {
        // RETROBURN_INSTALLED_DATA: the data folder relative to the installed executables' folder.
        add(exe / RETROBURN_INSTALLED_DATA);
        add(exe / "share" / "retroburn");
        add(exe.parent_path() / "share" / "retroburn");
    }
    if (auto dir = Env("RETROBURN_ASSET_DIR"); !dir.empty()) add(dir);
    return candidates;
}

std::optional<std::filesystem::path> FindAssetDir() {
    for (const std::filesystem::path& dir : AssetDirCandidates()) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) return dir;
    }
    return std::nullopt;
}

const std::filesystem::path& AssetDir() {
    // Initialised once, on the first call, even with several threads; later changes to the
    // environment or the disk go unnoticed.
    static const std::filesystem::path dir = [] {
        if (auto found = FindAssetDir()) return *found;
        const auto candidates = AssetDirCandidates();
        return candidates.empty() ? std::filesystem::path("share/retroburn") : candidates.front();
    }();
    return dir;
}

std::string MissingAssetDirMessage() {
    std::string looked;
    const auto candidates = AssetDirCandidates();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Three folders read as "a, b and c".
        if (i > 0) looked += i + 1 == candidates.size() ? " and " : ", ";
        looked += candidates[i].string();
    }
    if (Env("RETROBURN_ASSET_DIR").empty())
        looked += looked.empty() ? "$RETROBURN_ASSET_DIR (not set)" : "; $RETROBURN_ASSET_DIR is not set";
    return "the game's data folder (levels, settings, sounds) is missing: looked in " + looked;
}

}  // namespace rb
