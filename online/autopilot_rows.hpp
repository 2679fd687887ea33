#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/par_values.hpp"
#include "platform/services/local_games_service.hpp"

namespace rb {

// The autopilot's rows of the local leaderboards, so that a single player has something to beat:
// for each stage, its total after the first 1, 2, 3, 4, 5, 10, 20, 30 and 40 levels, as far as the
// stage has levels. The points come from the par values the level checker keeps by flying every
// shipped level with the autopilot, assets/levels/par.json. Rows are named "Autopilot, N levels"
// under the player id "autopilot-STAGE-N".
class AutopilotRows {
public:
    static std::filesystem::path DefaultFile();

    // By leaderboard id. A missing or damaged file gives an error line naming it, the place and
    // the problem, and no rows.
    static std::map<std::string, std::vector<LocalGamesService::FixedRow>> Read(const std::filesystem::path& file);
    static std::map<std::string, std::vector<LocalGamesService::FixedRow>> Rows(const std::vector<ParValue>& par);

    static bool IsAutopilot(const std::string& playerId);
};

}  // namespace rb
