#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stage.hpp"

namespace rb {

class ResourceStore;

// The level files: assets/levels/<stage>/levelNN.json, NN the level index 00..39, for the stages
// that have levels. Each is a template at the resource path "Levels/<stage>/levelNN".

// "level03.json": the file of a level index within its stage's folder.
std::string LevelBaseName(int index);
// The level index of a base name "levelNN.json", or -1 for any other name.
int LevelIndexOfBaseName(std::string_view name);
// "levels/moon/level03.json", relative to the asset folder.
std::string LevelFileName(Stage stage, int index);
std::string LevelResourcePath(Stage stage, int index);
// The hash replays keep of the level file as it is now (LevelFileHash); 0 when it cannot be read.
std::uint64_t CurrentLevelHash(Stage stage, int index);
// The resource paths of a stage's 40 levels, by index.
std::vector<std::string> LevelResourcePaths(Stage stage);
// Registers a template for every level index of the stages with levels; a level is read when first
// asked for.
void RegisterLevels(ResourceStore& resources);

}  // namespace rb
