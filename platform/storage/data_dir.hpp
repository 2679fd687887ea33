#pragma once

#include <filesystem>
#include <string>

namespace rb {

// Where the game keeps its files: `flag` (the --data-dir value) when not empty, else
// $RETROBURN_DATA_DIR, else $XDG_DATA_HOME/retroburn, else ~/.local/share/retroburn. The folder is
// created by the first write into it.
std::filesystem::path ResolveDataDir(const std::string& flag);

// The game's read-only assets: $RETROBURN_ASSET_DIR when set, else the assets folder of the source
// tree the game was built from.
std::filesystem::path AssetDir();

}  // namespace rb
