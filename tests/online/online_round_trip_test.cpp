#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/flight_run.hpp"
#include "content/content.hpp"
#include "foundation/constants.hpp"
#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "progress/stage_data_codec.hpp"
#include "tests/support/online_fixture.hpp"
#include "tests/support/test_engine.hpp"
#include "ui/game/ui_game_controller.hpp"

namespace rb {
namespace {

// The whole way of a player on a fresh data directory, read back from the files there: the game
// starts in the menu and signs in, a moon level is won by the autopilot, the stage total is posted
// and the top ten come back into the save file with names, and a skipped level is an event.
TEST(OnlineRoundTrip, SignInWinPostFetchAndSkipLeaveTheirTracesInTheDataDirectory) {
    test::TempDir dir;
    float points = 0.0f;
    {
        test::TestEngine engine{dir.Path()};
        RegisterContent(*engine);
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Seconds(1.0);
        // The analytics' readiness and the loaded video come from the services' own threads.
        test::SettleLocalServices(*engine, [&engine] { engine.Frames(1); });
        ASSERT_TRUE(GooglePlayGamesController::Instance && GooglePlayGamesController::Instance->IsLoggedIn());

        FlightRun run;
        run.autopilot = true;
        const FlightResult won = Fly(*engine, run);
        ASSERT_EQ(won.outcome, "won");
        points = won.points;

        OpenLevel(*engine, Stage::moon, 1);
        engine.Frames(2);
        test::SettleLocalServices(*engine, [&engine] { engine.Frames(1); });
        ASSERT_TRUE(UIGameController::Instance);
        UIGameController::Instance->SkipLevel();
        // The rewarded video's count-down, then the hand-over of its reward from the network's
        // thread, however late that thread runs.
        engine.Seconds(7.0);
        test::SettleLocalServices(*engine, [&engine] { engine.Frames(1); });
        EXPECT_FALSE(UIGameController::Instance->WaitForReward());
    }

    const auto state = nlohmann::json::parse(test::ReadText(dir.Path() / "games_service.json"));
    for (const std::string* id :
         {&GooglePlayGamesIDS::achievement_welcome, &GooglePlayGamesIDS::achievement_your_1_level,
          &GooglePlayGamesIDS::achievement_moon}) {
        EXPECT_TRUE(state["achievements"].contains(*id)) << *id;
    }
    EXPECT_FALSE(state["achievements"].contains(GooglePlayGamesIDS::achievement_mars));
    const auto& board = state["leaderboards"][GooglePlayGamesIDS::leaderboard_moon];
    ASSERT_EQ(board.size(), 1u);
    const std::string player = board.begin().key();
    EXPECT_EQ(board.begin().value().get<int>(), static_cast<int>(points)) << "the stage total, its fraction cut off";

    const DecodedStageData moon = DecodeStageData(test::ReadText(dir.Path() / Constants::PathMoon));
    ASSERT_TRUE(moon.record) << moon.error;
    int mine = 0;
    int autopilot = 0;
    for (const Rank& row : moon.record->ranks) {
        mine += row.isMe ? 1 : 0;
        autopilot += row.userID.starts_with("Autopilot, ") ? 1 : 0;
        if (row.isMe) {
            EXPECT_EQ(row.userID, state["players"][player]) << "the player's name, not the id";
            EXPECT_EQ(row.score, static_cast<int>(points));
        }
    }
    EXPECT_EQ(mine, 1);
    EXPECT_GE(autopilot, 5);

    std::istringstream events(test::ReadText(dir.Path() / "analytics.jsonl"));
    std::string line;
    ASSERT_TRUE(std::getline(events, line));
    const auto event = nlohmann::json::parse(line);
    EXPECT_EQ(event["name"], "event_skip_level");
    EXPECT_EQ(event["parameter"], "event_skip_level_param");
    EXPECT_EQ(event["value"], "Moon_1");
    EXPECT_FALSE(std::getline(events, line));
}

// A stage total no landing makes, hand-edited into the save file, never reaches the leaderboard:
// the next win posts the sum of the levels' points. The win is no new best (level 1 holds 1000
// already), so the total is the one read from the file.
TEST(OnlineRoundTrip, AStageTotalOutOfRangeInTheSaveFileIsNotPostedAsItStands) {
    for (const nlohmann::json& total :
         {nlohmann::json(3e38), nlohmann::json("Infinity"), nlohmann::json("NaN"), nlohmann::json(2147483648.0)}) {
        test::TempDir dir;
        StageData saved;
        saved.levels[0] = Level(true, 1000.0f);
        saved.levels[5] = Level(true, 500.0f);
        nlohmann::json edited = nlohmann::json::parse(EncodeStageData(saved));
        edited["points"] = total;
        test::WriteText(dir.Path() / Constants::PathMoon, edited.dump());
        test::TestEngine engine{dir.Path()};
        RegisterContent(*engine);
        engine->LoadScene(Constants::Scene_MainMenu);
        engine.Frames(2);
        test::SettleLocalServices(*engine, [&engine] { engine.Frames(1); });
        FlightRun run;
        run.autopilot = true;
        const FlightResult won = Fly(*engine, run);
        ASSERT_EQ(won.outcome, "won") << total;
        const auto state = nlohmann::json::parse(test::ReadText(dir.Path() / "games_service.json"));
        ASSERT_TRUE(state["leaderboards"].contains(GooglePlayGamesIDS::leaderboard_moon))
            << total << ": no score posted";
        const auto& board = state["leaderboards"][GooglePlayGamesIDS::leaderboard_moon];
        ASSERT_EQ(board.size(), 1u) << total;
        EXPECT_EQ(board.begin().value().get<std::int64_t>(), 1500) << total;
    }
}

}  // namespace
}  // namespace rb
