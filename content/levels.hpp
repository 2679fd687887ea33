#pragma once

#include <string>
#include <vector>

#include "foundation/level_files.hpp"

namespace rb {

class ResourceStore;

// Each level file (foundation/level_files.hpp) is a template at the resource path "Levels/<stage>/levelNN".
std::string LevelResourcePath(const std::string& stage, int index);
// The resource paths of a stage's 40 levels, by index.
std::vector<std::string> LevelResourcePaths(const std::string& stage);
// Registers a template for every level index of moon and mars; a level is read when first asked for.
void RegisterLevels(ResourceStore& resources);

}  // namespace rb
