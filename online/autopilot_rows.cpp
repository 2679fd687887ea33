/*
 * Turns par values into fixed leaderboard rows. Read loads and parses the file and hands the
 * values to Rows, which adds up each stage's points level by level and emits a row at each level
 * count it reaches. A file that can't be read or parsed ends in one error line and an empty map.
 */
#include "online/autopilot_rows.hpp"

#include <array>

#include "foundation/constants.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

namespace {

constexpr auto kLevels = static_cast<std::size_t>(Constants::LevelsPerStage);
// Ascending, since Rows carries its running total from one count to the next; none may exceed
// kLevels, the length of each stage's list of flags.
constexpr std::array<int, 9> kLevelCounts{1, 2, 3, 4, 5, 10, 20, 30, 40};
constexpr const char* kIdPrefix = "autopilot-";

}  // namespace

std::filesystem::path AutopilotRows::DefaultFile() { return ParFile(AssetDir() / "levels"); }

bool AutopilotRows::IsAutopilot(const std::string& playerId) { return playerId.starts_with(kIdPrefix); }

std::map<std::string, std::vector<LocalGamesService::FixedRow>> AutopilotRows::Rows(const std::vector<ParValue>& par) {
    // Points by stage and level index.
    std::array<std::array<double, kLevels>, kStageCount> points{};
    // Kept apart from the points because a level flown for 0 points still counts, while a missing
    // one ends the stage's rows.
    std::array<std::array<bool, kLevels>, kStageCount> flown{};
    for (const ParValue& value : par) {
        const auto s = static_cast<std::size_t>(value.stage);
        const auto level = static_cast<std::size_t>(value.level);
        // A level listed twice keeps its last value.
        points[s][level] = value.points;
        flown[s][level] = true;
    }
    std::map<std::string, std::vector<LocalGamesService::FixedRow>> rows;
    for (std::size_t s = 0; s < kStageCount; ++s) {
        const std::string& board = GooglePlayGamesController::GetLeaderboardIDByStage(static_cast<Stage>(s));
        double total = 0.0;
        std::size_t levels = 0;
        // The first levels in a row that were flown: a gap ends the stage's rows.
        for (const int count : kLevelCounts) {
            while (levels < static_cast<std::size_t>(count) && flown[s][levels]) total += points[s][levels++];
            if (levels < static_cast<std::size_t>(count)) break;
            const std::string stageName = StageDisplayName(static_cast<Stage>(s));
            // Only the sum loses its fraction: levels of 100.6 and 200.6 points give rows of 100
            // and 301.
            rows[board].push_back({kIdPrefix + stageName + "-" + std::to_string(count),
                                   "Autopilot, " + std::to_string(count) + (count == 1 ? " level" : " levels"),
                                   static_cast<std::int64_t>(total)});
        }
    }
    return rows;
}

std::map<std::string, std::vector<LocalGamesService::FixedRow>> AutopilotRows::Read(const std::filesystem::path& file) {
    std::string error;
    const std::optional<std::string> text = ReadWholeFile(file, error);
    // Without this, a read that gives neither text nor error would go on to parse a text that
    // isn't there.
    if (!text && error.empty()) error = "missing";
    std::optional<std::vector<ParValue>> par;
    if (!error.empty()) {
        error = file.string() + ": " + error;
    } else {
        par = ParseParValues(*text, file.string(), error);
    }
    if (!par) {
        Log::Error("the autopilot's leaderboard rows are left out: " + error);
        return {};
    }
    return Rows(*par);
}

}  // namespace rb
