#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rb {

// One row of a leaderboard as the games service reports it.
struct ScoreRow {
    std::int64_t value = 0;
    int rank = 0;  // 1 for the best row
    std::string playerId;
};

// The answer to a score request. `valid` is false when the leaderboard could not be read.
struct ScoreList {
    bool valid = false;
    std::vector<ScoreRow> rows;  // best first
};

struct PlayerProfile {
    std::string playerId;
    std::string displayName;
};

// What to read of a leaderboard.
struct ScoreQuery {
    enum class Start { Top, AroundPlayer };
    enum class Collection { Public, Friends };
    enum class Span { AllTime, Weekly, Daily };
    Start start = Start::Top;
    int rowCount = 10;
    Collection collection = Collection::Public;
    Span span = Span::AllTime;
};

// The phone's games service: sign-in, achievements, leaderboards and its own screens. Every call
// is made on the main loop, and every answer comes back on the main loop, in a later frame.
class GamesService {
public:
    virtual ~GamesService() = default;

    // Activates the client for this game; `debugLog` switches on the client's own trace.
    virtual void Activate(bool debugLog) = 0;
    // The service's normal sign-in flow; `done` gets true when the player is signed in.
    virtual void SignIn(std::function<void(bool)> done) = 0;
    // The local player's id; empty while nobody is signed in.
    virtual std::string LocalPlayerId() const = 0;
    virtual void SignOut() = 0;
    // `progress` in percent; 100 unlocks the achievement.
    virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) = 0;
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    virtual void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                            std::function<void(ScoreList)> done) = 0;
    // One profile per id, in the order of the ids.
    virtual void LoadUsers(const std::vector<std::string>& playerIds,
                           std::function<void(std::vector<PlayerProfile>)> done) = 0;
    // Open the service's own screens over the game.
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    // The service's pop-ups (achievement unlocked, signed in) appear at the bottom of the screen.
    virtual void SetPopupsAtBottom() = 0;
};

}  // namespace rb
