#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stage.hpp"

namespace rb {

// The autopilot's result on one shipped level, as the level checker keeps it in the par file
// beside the level files: it notices a change that makes a level easier or harder, and the local
// leaderboards show what the autopilot reached.
struct ParValue {
    Stage stage = Stage::moon;
    int level = 0;         // level index 0..39
    double seconds = 0.0;  // game time from the level's load to the win
    int fuel = 0;          // fuel units left
    double points = 0.0;   // 0..1000
};

// FOLDER/par.json, the par file of a folder of level files.
std::filesystem::path ParFile(const std::filesystem::path& levelsFolder);

// Reads a par file: {"levels": [{"stage": "moon", "level": 0, "seconds": 21.78, "fuel": 474,
// "points": 537.23}, ...]}. On a damaged file returns nothing and sets `error` to
// "<fileName>: <place>: <problem>".
std::optional<std::vector<ParValue>> ParseParValues(std::string_view text, const std::string& fileName,
                                                    std::string& error);

// The par file's text, one level a line, in the order given.
std::string ParValuesText(const std::vector<ParValue>& values);

}  // namespace rb
