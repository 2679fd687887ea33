#pragma once

#include <vector>

#include "foundation/constants.hpp"
#include "progress/level.hpp"
#include "progress/rank.hpp"

namespace rb {

// One stage's saved record: its points, its 40 levels and its 10 cached leaderboard rows. The
// progress store owns one per stage and writes each to a save file of its own.
class StageData {
public:
    static constexpr int kLevelCount = static_cast<int>(Constants::LevelsPerStage);
    static constexpr int kRankCount = Constants::numberOfRanks;

    // A new record: ten placeholder rows, 40 locked levels without points, no stage points.
    StageData();

    // The sum of the levels' points as last computed by UpdateStagePoints.
    float points = 0.0f;
    // Indexed by level index 0..39.
    std::vector<Level> levels;
    // Indexed by row 0..9, the top of the leaderboard first.
    std::vector<Rank> ranks;

    // What a cache row holds until a fetched row is stored in it.
    static Rank PlaceholderRank() { return Rank("loading...", 0, -1, false); }

    // Appends 40 locked levels without points; does not empty the list first.
    void ResetLevels();
    // Replaces the rows with ten placeholder rows.
    void ResetRanks();
    // Sets `points` to the single-precision sum of the levels' points, taken in index order.
    void UpdateStagePoints();

    friend bool operator==(const StageData&, const StageData&) = default;
};

}  // namespace rb
