#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rb {

// Where the game keeps its files: `flag` (the --data-dir value) when not empty, else
// $RETROBURN_DATA_DIR, else $XDG_DATA_HOME/retroburn, else ~/.local/share/retroburn. The folder is
// created by the first write into it.
std::filesystem::path ResolveDataDir(const std::string& flag);

// The folders the game's read-only data (levels, settings, sounds) is looked for in, in order:
// beside the running executable as installed (bin/../share/retroburn) and as built
// (build/<preset>/share/retroburn, beside the executables, or one folder up for the tests,
// benchmarks and fuzzers in folders of their own), then $RETROBURN_ASSET_DIR when set. Nothing of
// the build or source tree is compiled in, so an installed tree can be moved.
std::vector<std::filesystem::path> AssetDirCandidates();

// The first of the candidates that is a folder.
std::optional<std::filesystem::path> FindAssetDir();

// The game's data folder, looked for once per process; when there is none, the first candidate, so
// that whatever is read from it fails with a path that says where it was looked for.
const std::filesystem::path& AssetDir();

// One line saying that no data folder was found and where the game looked.
std::string MissingAssetDirMessage();

}  // namespace rb
