#pragma once

#include <functional>
#include <string>

#include "foundation/stage.hpp"
#include "platform/core/component.hpp"

namespace rb {

class GamesService;

// The one way into the games service: sign-in and sign-out, achievement unlocks, score posts, the
// top ten of a stage's leaderboard into the leaderboard cache, and the service's own screens. The
// service answers on the main loop, in a later frame; an answer that finds the controller gone is
// dropped.
class GooglePlayGamesController : public Behaviour<GooglePlayGamesController> {
public:
    static Ref<GooglePlayGamesController> Instance;

    // The last sign-in succeeded and no sign-out came after it.
    bool IsLoggedIn() const { return isLoggedIn; }
    // The service's id of the local player, as the last sign-in attempt left it.
    const std::string& UserID() const { return userID; }

    void LogIn();
    // Not called at all while signed in; else called with the sign-in's result.
    void LogIn(std::function<void(bool)> callback);
    void LogOut();
    // Open the service's leaderboard or achievements screen; signed out, a sign-in starts instead.
    void LoadLeaderboard();
    void ShowAchievements();
    void UnlockAchievement(const std::string& achievement);
    // `points`: the stage's total.
    void PostScore(Stage stage, int points);
    // Replaces the stage's cached rows with the leaderboard's top ten once scores and names have
    // arrived; `callback` gets false at once for a stage without leaderboard, or when the scores
    // could not be loaded (the cache is then left as it was).
    void FetchLeaderboardData(Stage stage, std::function<void(bool)> callback);
    static const std::string& GetLeaderboardIDByStage(Stage stage);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    static GamesService* Service();

    bool isLoggedIn = false;
    std::string userID;
    // The toast of an unlock while signed out has been shown in this run.
    bool onetimeAchievementToast = false;
};

}  // namespace rb
