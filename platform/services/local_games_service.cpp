#include "platform/services/local_games_service.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/log.hpp"
#include "platform/services/state_file.hpp"

namespace rb {

namespace {

using nlohmann::json;

constexpr const char* kWhat = "games service file";

std::string LoginName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name[0] != '\0') {
        return entry->pw_name;
    }
    if (const char* user = std::getenv("USER"); user != nullptr && user[0] != '\0') return user;
    return "player";
}

}  // namespace

LocalGamesService::LocalGamesService(std::filesystem::path dataDir, MainLoopQueue& mainLoop, FileWriter& files,
                                     std::map<std::string, std::vector<FixedRow>> fixedRows)
    : stateFile(dataDir / kStateFileName),
      profileFile(dataDir / kProfileFileName),
      mainLoop(mainLoop),
      files(files),
      fixedRows(std::move(fixedRows)) {
    LoadState();
}

void LocalGamesService::LoadState() {
    stateWritable =
        ReadJsonStateFile(stateFile, kWhat, [this](const json& root) {
            std::map<std::string, std::string> readPlayers;
            std::map<std::string, std::string> readAchievements;
            std::map<std::string, std::map<std::string, std::int64_t>> readBoards;
            for (const auto& [id, name] : StateMember(root, "players", json::value_t::object, "").items()) {
                if (!name.is_string()) throw std::runtime_error("/players/" + id + ": expected a string");
                readPlayers[id] = name.get<std::string>();
            }
            for (const auto& [id, time] : StateMember(root, "achievements", json::value_t::object, "").items()) {
                if (!time.is_string()) throw std::runtime_error("/achievements/" + id + ": expected a string");
                readAchievements[id] = time.get<std::string>();
            }
            for (const auto& [board, rows] : StateMember(root, "leaderboards", json::value_t::object, "").items()) {
                if (!rows.is_object()) throw std::runtime_error("/leaderboards/" + board + ": expected an object");
                for (const auto& [player, score] : rows.items()) {
                    if (!score.is_number_integer()) {
                        throw std::runtime_error("/leaderboards/" + board + "/" + player + ": expected a whole number");
                    }
                    readBoards[board][player] = score.get<std::int64_t>();
                }
            }
            players = std::move(readPlayers);
            achievements = std::move(readAchievements);
            leaderboards = std::move(readBoards);
        }) != StateRead::stuck;
}

void LocalGamesService::Write(const std::filesystem::path& file, const nlohmann::json& root) const {
    files.Write(file, JsonStateText(root), [file](const std::string& error) {
        Log::Error(std::string(kWhat) + " " + file.string() + " was not written: " + error);
    });
}

void LocalGamesService::SaveState() const {
    if (!stateWritable) return;
    json root = {{"players", players}, {"achievements", achievements}, {"leaderboards", json::object()}};
    for (const auto& [board, rows] : leaderboards) root["leaderboards"][board] = rows;
    Write(stateFile, root);
}

PlayerProfile LocalGamesService::ReadProfile() {
    PlayerProfile profile;
    const StateRead read = ReadJsonStateFile(profileFile, kWhat, [&profile](const json& root) {
        profile.playerId = StateMember(root, "playerId", json::value_t::string, "").get<std::string>();
        profile.displayName = StateMember(root, "displayName", json::value_t::string, "").get<std::string>();
        if (profile.playerId.empty()) throw std::runtime_error("/playerId: empty");
    });
    if (read == StateRead::read) return profile;
    const std::string login = LoginName();
    profile = {"local-" + login, login};
    if (read != StateRead::stuck) {
        Write(profileFile, json{{"playerId", profile.playerId}, {"displayName", profile.displayName}});
    }
    return profile;
}

template <class T>
void LocalGamesService::Answer(std::function<void(T)> done, T value) {
    mainLoop.Post([done = std::move(done), value = std::move(value)]() mutable { done(std::move(value)); });
}

void LocalGamesService::Activate(bool debugLog) {
    if (debugLog) Log::Info("games service: local client activated");
}

void LocalGamesService::SignIn(std::function<void(bool)> done) {
    if (failures.signIn) {
        signedIn = false;
        playerId.clear();
        Answer(std::move(done), false);
        return;
    }
    const PlayerProfile profile = ReadProfile();
    signedIn = true;
    playerId = profile.playerId;
    if (players[playerId] != profile.displayName) {
        players[playerId] = profile.displayName;
        SaveState();
    }
    Answer(std::move(done), true);
}

std::string LocalGamesService::LocalPlayerId() const { return signedIn ? playerId : std::string(); }

void LocalGamesService::SignOut() {
    signedIn = false;
    playerId.clear();
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
    const bool accepted = signedIn && !failures.post && !achievementId.empty();
    if (accepted && progress >= 100.0 && !achievements.contains(achievementId)) {
        achievements[achievementId] = UtcNow();
        SaveState();
    }
    Answer(std::move(done), accepted);
}

void LocalGamesService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                    std::function<void(bool)> done) {
    const bool accepted = signedIn && !failures.post && !leaderboardId.empty();
    if (accepted) {
        auto& rows = leaderboards[leaderboardId];
        const auto best = rows.find(playerId);
        if (best == rows.end() || score > best->second) {
            rows[playerId] = score;
            SaveState();
        }
    }
    Answer(std::move(done), accepted);
}

ScoreList LocalGamesService::Ranking(const std::string& leaderboardId, int rowCount) const {
    ScoreList list{true, {}};
    if (const auto board = leaderboards.find(leaderboardId); board != leaderboards.end()) {
        for (const auto& [player, value] : board->second) list.rows.push_back({value, 0, player});
    }
    if (const auto fixed = fixedRows.find(leaderboardId); fixed != fixedRows.end()) {
        for (const FixedRow& row : fixed->second) list.rows.push_back({row.value, 0, row.playerId});
    }
    // Best first; equal scores share a rank, and the next one skips as many places (1, 2, 2, 4).
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const ScoreRow& a, const ScoreRow& b) { return a.value > b.value; });
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        list.rows[i].rank =
            (i > 0 && list.rows[i].value == list.rows[i - 1].value) ? list.rows[i - 1].rank : static_cast<int>(i) + 1;
    }
    if (list.rows.size() > static_cast<std::size_t>(std::max(rowCount, 0))) {
        list.rows.resize(static_cast<std::size_t>(std::max(rowCount, 0)));
    }
    return list;
}

void LocalGamesService::LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                                   std::function<void(ScoreList)> done) {
    // This service keeps only public all-time boards, and reads them from the top.
    if (!signedIn || failures.load || leaderboardId.empty()) {
        Answer(std::move(done), ScoreList{});
        return;
    }
    Answer(std::move(done), Ranking(leaderboardId, query.rowCount));
}

std::string LocalGamesService::DisplayName(const std::string& id) const {
    if (const auto it = players.find(id); it != players.end()) return it->second;
    for (const auto& [board, rows] : fixedRows) {
        for (const FixedRow& row : rows) {
            if (row.playerId == id) return row.displayName;
        }
    }
    return {};
}

void LocalGamesService::LoadUsers(const std::vector<std::string>& playerIds,
                                  std::function<void(std::vector<PlayerProfile>)> done) {
    std::vector<PlayerProfile> profiles;
    if (signedIn && !failures.load) {
        // Like a real service, an id it does not know gets no profile.
        for (const std::string& id : playerIds) {
            std::string name = DisplayName(id);
            if (!name.empty()) profiles.push_back({id, std::move(name)});
        }
    }
    Answer(std::move(done), std::move(profiles));
}

void LocalGamesService::ShowLeaderboardUI() {
    if (openLeaderboards) openLeaderboards(*this);
}

void LocalGamesService::ShowAchievementsUI() {
    if (openAchievements) openAchievements(*this);
}

std::optional<std::string> LocalGamesService::UnlockedAt(const std::string& achievementId) const {
    const auto it = achievements.find(achievementId);
    if (it == achievements.end()) return std::nullopt;
    return it->second;
}

}  // namespace rb
