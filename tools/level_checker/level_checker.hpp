#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/level_checker/level_check.hpp"

namespace rb {

// The level checker's command line.
struct CheckerOptions {
    bool help = false;
    std::filesystem::path levels;         // the folder holding moon/ and mars/; empty: the shipped levels
    std::filesystem::path par;            // the par file; empty: par.json in the levels folder
    bool writePar = false;                // replace the par file with this run's results, if all is well
    int jobs = 0;                         // flights at once; 0: one per core this process may use
    int humanSeeds = HumanRules::kSeeds;  // flights per level of the pilot with a person's limits
    std::filesystem::path pictures;       // a flight picture of every level goes here
    std::filesystem::path gallery;        // the gallery page to write, its pictures in a folder beside it
    std::filesystem::path table;          // a copy of the table goes here
};

// Parses the arguments after the program name; on a bad command line returns nothing and sets `error`.
std::optional<CheckerOptions> ParseCheckerOptions(const std::vector<std::string>& args, std::string& error);

std::string CheckerUsage();

// Flies every job in child processes, at most `workers` at once, and returns the checks in the
// jobs' order. A child that crashes or ends without a result gives a check with that problem.
std::vector<LevelCheck> CheckInParallel(const std::vector<LevelJob>& jobs, int workers);

// Checks every level file under the options' folder, prints the table, the failures (each naming
// its level) and a summary to `out`, and does what the options ask besides. Returns the exit
// status: 0 when every level is won, keeps the rules of its start and stays near its par value.
int RunLevelChecker(const CheckerOptions& options, std::ostream& out);

}  // namespace rb
