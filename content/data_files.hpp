#pragma once

#include <string>
#include <vector>

namespace rb {

// The names of the files the game writes in its data directory, below it for those in folders of
// their own ("replays/moon-3.replay"). Only the temporary files of these are removed at start (those
// a killed run left); a file the game writes there must be named here.
std::vector<std::string> GameDataFiles();

}  // namespace rb
