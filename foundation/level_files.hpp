#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/stage.hpp"

namespace rb {

// The level files: assets/levels/<stage>/levelNN.json, NN the level index 00..39, for the stages
// that have layouts (moon and mars); the name is relative to the asset folder.
std::string LevelFileName(const std::string& stage, int index);

// The hash replays keep of a level file: FNV-1a over its bytes, 64 bits.
std::uint64_t LevelFileHash(std::string_view bytes);

// The hash replays keep of the level file of `stage` and `index` as it is now; 0 when there is no such file or it cannot be read.
std::uint64_t CurrentLevelHash(Stage stage, int index);

}  // namespace rb
