#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/main_loop_queue.hpp"
#include "platform/services/games_service.hpp"
#include "platform/storage/file_writer.hpp"

namespace rb {

// The games service on this machine. Its state lives in the data directory:
//  - "games_profile.json": the local player, {"playerId": "local-NAME", "displayName": "NAME"},
//    made from the login name at the first sign-in; the display name may be edited and counts from
//    the next sign-in.
//  - "games_service.json": every local profile's name, the unlocked achievements with their UTC
//    time, and each leaderboard's best score of every local profile.
// A damaged file is set aside (SetAside: ".unreadable-" and the UTC time) with an error line naming it, the
// place and the problem; the service then starts that file afresh. Answers are posted to the main
// loop, so they arrive in a later frame.
class LocalGamesService : public GamesService {
public:
    // A row that stands in a leaderboard whoever plays (the autopilot's totals).
    struct FixedRow {
        std::string playerId;
        std::string displayName;
        std::int64_t value = 0;
    };
    // What the service refuses, so the game's failure paths can be exercised.
    struct Failures {
        bool signIn = false;
        bool post = false;  // achievement progress and scores
        bool load = false;  // scores and profiles
    };
    // Its files in the data directory.
    static constexpr const char* kStateFileName = "games_service.json";
    static constexpr const char* kProfileFileName = "games_profile.json";
    // Opens a screen of the service; set by the game, which draws them.
    using ScreenOpener = std::function<void(const LocalGamesService&)>;

    // Its files are written through `files`.
    LocalGamesService(std::filesystem::path dataDir, MainLoopQueue& mainLoop, FileWriter& files,
                      std::map<std::string, std::vector<FixedRow>> fixedRows = {});

    void Activate(bool debugLog) override;
    void SignIn(std::function<void(bool)> done) override;
    std::string LocalPlayerId() const override;
    void SignOut() override;
    void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
    void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                    std::function<void(ScoreList)> done) override;
    void LoadUsers(const std::vector<std::string>& playerIds,
                   std::function<void(std::vector<PlayerProfile>)> done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void SetPopupsAtBottom() override { popupsAtBottom = true; }

    // --- for the service's screens and for tests
    bool SignedIn() const { return signedIn; }
    bool PopupsAtBottom() const { return popupsAtBottom; }
    // The UTC time ("2026-05-01T12:00:00Z") the achievement was unlocked, or nothing.
    std::optional<std::string> UnlockedAt(const std::string& achievementId) const;
    // The leaderboard's rows as LoadScores gives them, without the sign-in test.
    ScoreList Ranking(const std::string& leaderboardId, int rowCount) const;
    std::string DisplayName(const std::string& playerId) const;

    Failures failures;
    ScreenOpener openLeaderboards;
    ScreenOpener openAchievements;

private:
    void LoadState();
    void SaveState() const;
    void Write(const std::filesystem::path& file, const nlohmann::json& root) const;
    // The profile file's player, made from the login name when there is none.
    PlayerProfile ReadProfile();
    template <class T>
    void Answer(std::function<void(T)> done, T value);

    std::filesystem::path stateFile;
    std::filesystem::path profileFile;
    MainLoopQueue& mainLoop;
    FileWriter& files;
    std::map<std::string, std::vector<FixedRow>> fixedRows;

    // False when the state file was damaged and could not be moved aside: it is kept as it is.
    bool stateWritable = true;
    bool signedIn = false;
    bool popupsAtBottom = false;
    std::string playerId;
    std::map<std::string, std::string> players;                               // id -> display name
    std::map<std::string, std::string> achievements;                          // id -> UTC time of the unlock
    std::map<std::string, std::map<std::string, std::int64_t>> leaderboards;  // id -> player -> best
};

}  // namespace rb
