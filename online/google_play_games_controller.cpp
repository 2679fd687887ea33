/*
 * Signs the player in to the games service and, while the signed-in flag is set, forwards
 * achievements, scores and screens to it. Callbacks that need the controller hold a Ref and test
 * it before touching the object. A successful sign-in sets the flag and the player id that later
 * calls depend on. Fetching a leaderboard is a chain of two requests, scores and then player
 * profiles, whose joined rows go into the FileManager's ranks and are saved.
 */
#include "online/google_play_games_controller.hpp"

#include <algorithm>

#include "online/google_play_games_ids.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/text.hpp"
#include "platform/services/online_services.hpp"
#include "progress/file_manager.hpp"
#include "ui/game/toast.hpp"

namespace rb {

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

Ref<GooglePlayGamesController> GooglePlayGamesController::Instance;

// Looked up anew at each call instead of being kept. It may be null, which is logged here, so
// callers only have to skip their work.
GamesService* GooglePlayGamesController::Service() {
    GamesService* service = OnlineServices::Current().Games();
    if (service == nullptr) Log::Error("no games service is installed");
    return service;
}

void GooglePlayGamesController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    Engine::Current().DontDestroyOnLoad(Object());
}

void GooglePlayGamesController::OnStart() {
    if (GamesService* service = Service()) service->Activate(true);
    // Has to be cleared before LogIn, which returns at once while the flag is set.
    isLoggedIn = false;
    LogIn();
}

void GooglePlayGamesController::LogIn() {
    LogIn([](bool) {});
}

void GooglePlayGamesController::LogIn(std::function<void(bool)> callback) {
    // Here, and when there is no service, the callback is dropped uncalled, so no caller may wait
    // for it.
    if (isLoggedIn) return;
    GamesService* service = Service();
    if (service == nullptr) return;
    const Ref<GooglePlayGamesController> self(this);
    service->SignIn([self, callback = std::move(callback)](bool success) {
        GooglePlayGamesController* controller = self.Get();
        // The service is looked up again because the answer comes in a later frame, when the one
        // that was asked may no longer be installed.
        GamesService* answering = OnlineServices::Current().Games();
        if (controller == nullptr || answering == nullptr) return;
        // Flag and id are set before the callback runs, so after a success it can already post a
        // score or unlock an achievement. The id is taken after a failure too.
        controller->isLoggedIn = success;
        controller->userID = answering->LocalPlayerId();
        if (success) Toast::ShowMessage("Log in successfull...", Toast::Position::bottom, 1.0f);
        if (callback) callback(success);
        if (!success) {
            Toast::ShowMessage("Log in failed...", Toast::Position::bottom, 1.0f);
            return;
        }
        answering->SetPopupsAtBottom();
        // Needs the flag set above, or it would end in the not-logged-in branch. It is reported
        // after every successful sign-in.
        controller->UnlockAchievement(GooglePlayGamesIDS::achievement_welcome);
    });
}

void GooglePlayGamesController::LogOut() {
    if (!isLoggedIn) return;
    if (GamesService* service = Service()) service->SignOut();
    isLoggedIn = false;
    Toast::ShowMessage("logged out", Toast::Position::bottom, 2.0f);
}

void GooglePlayGamesController::LoadLeaderboard() {
    if (!isLoggedIn) {
        Log::Info("not logged in!");
        // The screen does not open by itself once this sign-in succeeds; it has to be asked for
        // again.
        LogIn();
        return;
    }
    if (GamesService* service = Service()) service->ShowLeaderboardUI();
}

void GooglePlayGamesController::ShowAchievements() {
    if (!isLoggedIn) {
        Log::Info("not logged in!");
        LogIn();
        return;
    }
    if (GamesService* service = Service()) service->ShowAchievementsUI();
}

void GooglePlayGamesController::UnlockAchievement(const std::string& achievement) {
    if (!isLoggedIn) {
        Log::Info("not logged in!");
        // Unlike PostScore, which shows its toast at each call while signed out.
        if (!onetimeAchievementToast) {
            onetimeAchievementToast = true;
            Toast::ShowMessage("Could not unlock achievement... (not logged in)", Toast::Position::bottom, 2.0f);
        }
        return;
    }
    if (GamesService* service = Service()) {
        service->ReportProgress(achievement, 100.0,
                                [](bool success) { Log::Info(std::string("achievement: ") + TrueFalse(success)); });
    }
}

void GooglePlayGamesController::PostScore(Stage stage, int points) {
    if (!isLoggedIn) {
        Log::Info("not logged in!");
        Toast::ShowMessage("Could not post score... (not logged in)", Toast::Position::bottom, 2.0f);
        return;
    }
    const std::string& leaderboard = GetLeaderboardIDByStage(stage);
    // A stage without a leaderboard drops its score without a message.
    if (leaderboard.empty()) return;
    if (GamesService* service = Service()) {
        service->ReportScore(points, leaderboard,
                             [](bool success) { Log::Info(std::string("Post score state: ") + TrueFalse(success)); });
    }
}

const std::string& GooglePlayGamesController::GetLeaderboardIDByStage(Stage stage) {
    // Static, since a reference to it is returned and has to outlive the call.
    static const std::string none;
    switch (stage) {
        case Stage::moon: return GooglePlayGamesIDS::leaderboard_moon;
        case Stage::mars: return GooglePlayGamesIDS::leaderboard_mars;
        case Stage::space: return GooglePlayGamesIDS::leaderboard_space;
        case Stage::saturn: return GooglePlayGamesIDS::leaderboard_saturn;
        default: return none;
    }
}

void GooglePlayGamesController::FetchLeaderboardData(Stage stage, std::function<void(bool)> callback) {
    const std::string& leaderboard = GetLeaderboardIDByStage(stage);
    GamesService* service = leaderboard.empty() ? nullptr : Service();
    if (leaderboard.empty()) Log::Info("lbID was empty");
    if (service == nullptr) {
        // Runs inside this call, before FetchLeaderboardData returns; the other outcomes are
        // reported from the service's callbacks.
        if (callback) callback(false);
        Log::Info("finished Fetching sync");
        return;
    }
    const Ref<GooglePlayGamesController> self(this);
    service->LoadScores(leaderboard, ScoreQuery{}, [self, stage, callback = std::move(callback)](ScoreList scores) {
        GamesService* answering = OnlineServices::Current().Games();
        if (!self || answering == nullptr) return;
        if (!scores.valid) {
            Log::Info("LoadScores load FAILED ");
            if (callback) callback(false);
            return;
        }
        Log::Info("LoadScores load SUCCESS");
        // The ids must be collected before the rows are moved into the next callback.
        std::vector<std::string> ids;
        for (const ScoreRow& row : scores.rows) ids.push_back(row.playerId);
        answering->LoadUsers(
            ids, [self, stage, callback, rows = std::move(scores.rows)](std::vector<PlayerProfile> profiles) {
                GooglePlayGamesController* controller = self.Get();
                if (controller == nullptr) return;
                Log::Info("LoadUsers load SUCCESS");
                FileManager* store = FileManager::Inst.Get();
                if (store != nullptr) {
                    // Reset first because the loop writes only the rows that arrived: three rows
                    // fill indexes 0 to 2, and older ones from 3 on would stay.
                    store->ResetAllRanks(stage);
                    // Names are matched by player id: a profile the service could not give leaves
                    // its row under a neutral name instead of shifting the names of the rows below.
                    for (std::size_t i = 0; i < rows.size(); ++i) {
                        const auto profile =
                            std::find_if(profiles.begin(), profiles.end(),
                                         [&](const PlayerProfile& p) { return p.playerId == rows[i].playerId; });
                        // Whatever the service answers, a row holds a name a screen can show.
                        const std::string name = profile != profiles.end()
                                                     ? CutText(profile->displayName, kMaxDisplayNameLength)
                                                     : "unknown player";
                        // The slot is the position in the answer, while the stored rank is the
                        // service's own. The last argument marks the local player's row, by the id
                        // the last sign-in attempt left.
                        store->SetRank(stage, static_cast<int>(i),
                                       Rank(name, rows[i].value, rows[i].rank, rows[i].playerId == controller->userID));
                    }
                    // The rows are kept to be shown after a restart; the next store to be made reloads
                    // the save files, so unsaved rows would be gone by the next scene.
                    store->SaveGame();
                }
                // Also true when there is no store, so it tells that the data arrived, not that it
                // was cached.
                if (callback) callback(true);
            });
    });
    // Logged once the request has been made; it does not tell that the scores are in.
    Log::Info("finished Fetching sync");
}

}  // namespace rb
