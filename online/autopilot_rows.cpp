#include "online/autopilot_rows.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "foundation/constants.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/storage/atomic_file.hpp"
#include "platform/storage/data_dir.hpp"

namespace rb {

namespace {

using nlohmann::json;

constexpr std::array<int, 9> kLevelCounts{1, 2, 3, 4, 5, 10, 20, 30, 40};
constexpr const char* kIdPrefix = "autopilot-";

std::optional<Stage> StageNamed(const json& name) {
    if (!name.is_string()) return std::nullopt;
    for (int s = 0; s < kStageCount; ++s) {
        if (name.get<std::string>() == StageDisplayName(static_cast<Stage>(s))) return static_cast<Stage>(s);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path AutopilotRows::DefaultFile() { return AssetDir() / "levels" / "par.json"; }

bool AutopilotRows::IsAutopilot(const std::string& playerId) { return playerId.starts_with(kIdPrefix); }

std::map<std::string, std::vector<LocalGamesService::FixedRow>> AutopilotRows::Parse(const std::string& text) {
    const json root = json::parse(text);
    if (!root.is_object() || !root.contains("levels") || !root["levels"].is_array()) {
        throw std::runtime_error("/levels: expected a list of levels");
    }
    // Points by stage and level index.
    std::array<std::array<double, 40>, kStageCount> points{};
    std::array<std::array<bool, 40>, kStageCount> flown{};
    for (std::size_t i = 0; i < root["levels"].size(); ++i) {
        const json& entry = root["levels"][i];
        const std::string place = "/levels/" + std::to_string(i);
        if (!entry.is_object()) throw std::runtime_error(place + ": expected an object");
        const std::optional<Stage> stage = entry.contains("stage") ? StageNamed(entry["stage"]) : std::nullopt;
        if (!stage) throw std::runtime_error(place + "/stage: expected moon, mars, space or saturn");
        if (!entry.contains("level") || !entry["level"].is_number_integer() || entry["level"].get<int>() < 0 ||
            entry["level"].get<int>() >= static_cast<int>(Constants::LevelsPerStage)) {
            throw std::runtime_error(place + "/level: expected a level index from 0 to 39");
        }
        if (!entry.contains("points") || !entry["points"].is_number() ||
            !std::isfinite(entry["points"].get<double>()) || entry["points"].get<double>() < 0.0 ||
            entry["points"].get<double>() > Constants::maxPointsPerLevel) {
            throw std::runtime_error(place + "/points: expected points from 0 to 1000");
        }
        const auto s = static_cast<std::size_t>(*stage);
        const auto level = entry["level"].get<std::size_t>();
        points[s][level] = entry["points"].get<double>();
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
    try {
        if (!text) throw std::runtime_error("missing");
        if (!error.empty()) throw std::runtime_error(error);
        return Parse(*text);
    } catch (const std::exception& e) {
        Log::Error("the autopilot's leaderboard rows are left out: " + file.string() + ": " + e.what());
        return {};
    }
}

}  // namespace rb
