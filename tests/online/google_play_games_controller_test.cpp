/*
 * Drives the games controller against a local service whose failures can be switched on, and
 * checks what it leaves in the toasts, the log, the rank cache and the service itself. Every test
 * starts signed in, because SetUp runs one frame and settles. Most answers come later, so a test
 * makes its call, settles, and then reads the results. Tests that count log lines often clear the
 * log first, since the sign-in has already written to it.
 */
#include <gtest/gtest.h>

#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "progress/file_manager.hpp"
#include "tests/support/online_fixture.hpp"

namespace rb {
namespace {

class GamesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        online.Start();
        online.Frames(1);  // the first frame starts the sign-in
        online.Settle();
    }
    GooglePlayGamesController& Games() { return *GooglePlayGamesController::Instance; }
    FileManager& Store() { return *FileManager::Inst; }

    // Must stay above `online`, which is built from its path; members are destroyed in reverse
    // order, so the directory also outlives the fixture.
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
};

TEST_F(GamesControllerTest, TheFirstFrameSignsInAndUnlocksTheWelcome) {
    EXPECT_TRUE(Games().IsLoggedIn());
    EXPECT_FALSE(Games().UserID().empty());
    // Compares the whole list, so the welcome unlock must not add a toast of its own.
    EXPECT_EQ(online.Toasts(), std::vector<std::string>{"Log in successfull..."});
    EXPECT_TRUE(online.games->UnlockedAt(GooglePlayGamesIDS::achievement_welcome));
    EXPECT_EQ(online.log.Count("achievement: True"), 1);
    EXPECT_TRUE(online.games->PopupsAtBottom());
}

TEST_F(GamesControllerTest, LogInWhileSignedInNeverCallsBack) {
    int calls = 0;
    Games().LogIn([&](bool) { ++calls; });
    online.Settle();
    // Extra frames give a late callback the chance to show up before the count is read.
    online.Frames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(GamesControllerTest, AFailedSignInSaysSoAndUnlocksNothing) {
    Games().LogOut();
    EXPECT_EQ(online.Toasts().back(), "logged out");
    online.games->failures.signIn = true;
    // The sign-in in SetUp has logged "achievement: True" once; without clearing, the sum below
    // would be 1 even if nothing was unlocked now.
    online.log.Clear();
    std::vector<bool> answers;
    Games().LogIn([&](bool success) { answers.push_back(success); });
    EXPECT_TRUE(answers.empty()) << "the answer comes in a later frame";
    online.Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(Games().IsLoggedIn());
    EXPECT_EQ(online.Toasts().back(), "Log in failed...");
    EXPECT_EQ(online.log.Count("achievement: True") + online.log.Count("achievement: False"), 0);
}

TEST_F(GamesControllerTest, TenUnlocksWhileSignedOutShowOneToast) {
    Games().LogOut();
    const std::size_t before = online.Toasts().size();
    online.log.Clear();
    // No frame runs between the calls: each one is logged, but together they add a single toast.
    for (int i = 0; i < 10; ++i) Games().UnlockAchievement(GooglePlayGamesIDS::achievement_moon);
    online.Settle();
    EXPECT_EQ(online.log.Count("not logged in!"), 10);
    ASSERT_EQ(online.Toasts().size(), before + 1);
    EXPECT_EQ(online.Toasts().back(), "Could not unlock achievement... (not logged in)");
    EXPECT_FALSE(online.games->UnlockedAt(GooglePlayGamesIDS::achievement_moon));
}

TEST_F(GamesControllerTest, ScorePostsWhileSignedOutAreToldEveryTime) {
    Games().LogOut();
    const std::size_t before = online.Toasts().size();
    Games().PostScore(Stage::moon, 500);
    // Puts the two posts in different frames. Unlike the repeated unlocks, each adds its own
    // toast, and `before` leaves out those of the sign-in and the logout.
    online.Frames(1);
    Games().PostScore(Stage::moon, 600);
    online.Settle();
    EXPECT_EQ(online.Toasts().size(), before + 2);
    EXPECT_EQ(online.Toasts().back(), "Could not post score... (not logged in)");
}

TEST_F(GamesControllerTest, AFetchForAStageWithoutLeaderboardFailsBeforeReturning) {
    online.log.Clear();
    std::vector<bool> answers;
    Games().FetchLeaderboardData(Stage::none, [&](bool success) {
        answers.push_back(success);
        EXPECT_EQ(online.log.Count("finished Fetching sync"), 0) << "the callback comes first";
    });
    // Checked without settling: with no leaderboard id there is nothing to wait for, so the
    // callback has to run inside the call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(online.log.Count("lbID was empty"), 1);
    EXPECT_EQ(online.log.Count("finished Fetching sync"), 1);
    EXPECT_EQ(GooglePlayGamesController::GetLeaderboardIDByStage(Stage::none), "");
}

TEST_F(GamesControllerTest, AFetchFillsTheRowsItGotWithNamesAndMarksThePlayer) {
    // 700 falls between the autopilot's 867 and 537, so the player gets rank 2, which is row index
    // 1.
    Games().PostScore(Stage::moon, 700);
    online.Settle();
    EXPECT_EQ(online.log.Count("Post score state: True"), 1);
    std::vector<bool> answers;
    online.log.Clear();
    Games().FetchLeaderboardData(Stage::moon, [&](bool success) { answers.push_back(success); });
    // Here this line marks the return of the call, not the end of the fetch: it is logged while
    // the answer is still outstanding.
    EXPECT_EQ(online.log.Count("finished Fetching sync"), 1);
    EXPECT_TRUE(answers.empty());
    online.Settle();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(online.log.Count("LoadScores load SUCCESS"), 1);
    EXPECT_EQ(online.log.Count("LoadUsers load SUCCESS"), 1);
    EXPECT_EQ(Store().GetRank(Stage::moon, 0), Rank("Autopilot, 2 levels", 867, 1, false));
    const Rank mine = Store().GetRank(Stage::moon, 1);
    EXPECT_EQ(mine.score, 700);
    EXPECT_EQ(mine.rank, 2);
    EXPECT_TRUE(mine.isMe);
    EXPECT_EQ(mine.userID, online.games->DisplayName(Games().UserID())) << "the name, not the id";
    EXPECT_EQ(Store().GetRank(Stage::moon, 2), Rank("Autopilot, 1 level", 537, 3, false));
    // Only three rows came back, so indices 3 to 9 hold the placeholder with score 0 and rank -1.
    for (int n = 3; n < 10; ++n) EXPECT_EQ(Store().GetRank(Stage::moon, n), Rank("loading...", 0, -1, false)) << n;
    EXPECT_EQ(Store().GetMyRank(Stage::moon), 2);
}

TEST_F(GamesControllerTest, WithoutARowOfThePlayerNoRowIsMarked) {
    Games().FetchLeaderboardData(Stage::moon, [](bool) {});
    online.Settle();
    EXPECT_EQ(Store().GetRank(Stage::moon, 0).userID, "Autopilot, 2 levels");
    EXPECT_EQ(Store().GetMyRank(Stage::moon), -1);
}

TEST_F(GamesControllerTest, AFailedLoadLeavesTheCacheAsItWas) {
    // A successful load would put "Autopilot, 2 levels" in this row, so finding it unchanged shows
    // that the failure wrote nothing.
    Store().SetRank(Stage::moon, 0, Rank("earlier", 5, 1, true));
    online.games->failures.load = true;
    std::vector<bool> answers;
    Games().FetchLeaderboardData(Stage::moon, [&](bool success) { answers.push_back(success); });
    online.Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(online.log.Count("LoadScores load FAILED "), 1);
    EXPECT_EQ(Store().GetRank(Stage::moon, 0), Rank("earlier", 5, 1, true));
}

TEST_F(GamesControllerTest, AFailedPostIsOnlyLogged) {
    online.games->failures.post = true;
    Games().PostScore(Stage::mars, 100);
    online.Settle();
    EXPECT_EQ(online.log.Count("Post score state: False"), 1);
}

TEST_F(GamesControllerTest, TheScreensOpenOnlyWhenSignedIn) {
    int opened = 0;
    online.games->openLeaderboards = [&](const LocalGamesService&) { ++opened; };
    online.games->openAchievements = [&](const LocalGamesService&) { ++opened; };
    Games().LoadLeaderboard();
    Games().ShowAchievements();
    EXPECT_EQ(opened, 2);
    Games().LogOut();
    online.log.Clear();
    // Settling lets the sign-in started by this call finish. `opened` staying at 2 then shows that
    // the request is dropped and not replayed.
    Games().LoadLeaderboard();
    online.Settle();
    EXPECT_EQ(opened, 2) << "signed out, the screen is not opened, not even after the sign-in";
    EXPECT_EQ(online.log.Count("not logged in!"), 1);
    EXPECT_TRUE(Games().IsLoggedIn()) << "a sign-in was started instead";
}

}  // namespace
}  // namespace rb
