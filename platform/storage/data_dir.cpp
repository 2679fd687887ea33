#include "platform/storage/data_dir.hpp"

#include <cstdlib>

namespace rb {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    if (auto dir = Env("RETROBURN_DATA_DIR"); !dir.empty()) return dir;
    if (auto xdg = Env("XDG_DATA_HOME"); !xdg.empty()) return std::filesystem::path(xdg) / "retroburn";
    const std::string home = Env("HOME");
    return std::filesystem::path(home.empty() ? "." : home) / ".local" / "share" / "retroburn";
}

std::filesystem::path AssetDir() {
    if (auto dir = Env("RETROBURN_ASSET_DIR"); !dir.empty()) return dir;
    return RETROBURN_ASSET_DIR;
}

}  // namespace rb
