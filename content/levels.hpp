#pragma once

#include <string>
#include <vector>

namespace rb {

class ResourceStore;

// The level files: assets/levels/<stage>/levelNN.json, NN the level index 00..39, for the stages
// that have layouts (moon and mars). Each is a template at the resource path "Levels/<stage>/levelNN".
std::string LevelFileName(const std::string& stage, int index);
std::string LevelResourcePath(const std::string& stage, int index);
// The resource paths of a stage's 40 levels, by index.
std::vector<std::string> LevelResourcePaths(const std::string& stage);
// Registers a template for every level index of moon and mars; a level is read when first asked for.
void RegisterLevels(ResourceStore& resources);

}  // namespace rb
