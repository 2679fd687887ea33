/*
 * Builds a stage's starting record and sums its level points on request.
 */
#include "progress/stage_data.hpp"

namespace rb {

StageData::StageData() {
    ResetRanks();
    ResetLevels();
}

void StageData::ResetLevels() {
    for (int i = 0; i < kLevelCount; ++i) levels.emplace_back(false, 0.0f);
}

void StageData::ResetRanks() { ranks.assign(kRankCount, PlaceholderRank()); }

void StageData::UpdateStagePoints() {
    // Starting from zero keeps repeated calls from counting levels twice.
    points = 0.0f;
    for (const Level& level : levels) points += level.points;
}

}  // namespace rb
