/*
 * Drives the local games service through sign-in, scores, achievements, rankings and its two JSON
 * files in a temporary folder. Answers to requests arrive through the engine's main loop, so a
 * test runs a frame before it looks at them. Restarts are played by building a second service on
 * the same folder, and damage by writing a file before the service is built.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/services/local_games_service.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class LocalGamesServiceTest : public ::testing::Test {
protected:
    // Signs in and runs the frame that delivers the answer.
    bool SignIn(LocalGamesService& service) {
        bool answer = false;
        service.SignIn([&](bool success) { answer = success; });
        engine.Frames(1);
        return answer;
    }

    // Declared first, so it captures what the engine logs while starting and is destroyed after
    // it.
    LogCapture log;
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(LocalGamesServiceTest, ScoresAndUnlocksSurviveARestartAndTheProfileNameCanBeChanged) {
    std::string player;
    {
        LocalGamesService service(dir.Path(), engine->mainLoop, engine->files);
        ASSERT_TRUE(SignIn(service));
        player = service.LocalPlayerId();
        service.ReportScore(300, "board", [](bool) {});
        service.ReportScore(200, "board", [](bool) {});
        service.ReportProgress("ach", 100.0, [](bool) {});
        // Delivers the answers while the service still exists; the block then ends it, so the
        // profile is edited between two runs.
        engine.Frames(1);
    }
    auto profile = nlohmann::json::parse(test::ReadText(dir.Path() / "games_profile.json"));
    EXPECT_EQ(profile["playerId"], player);
    profile["displayName"] = "Ada";
    test::WriteText(dir.Path() / "games_profile.json", profile.dump());

    LocalGamesService service(dir.Path(), engine->mainLoop, engine->files);
    ASSERT_TRUE(SignIn(service));
    EXPECT_EQ(service.LocalPlayerId(), player);
    EXPECT_EQ(service.DisplayName(player), "Ada");
    EXPECT_TRUE(service.UnlockedAt("ach"));
    // Both reports went to one player, so they make one row: 300 stays although 200 was reported
    // later.
    const ScoreList list = service.Ranking("board", 10);
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0].value, 300) << "the best score is kept";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LocalGamesServiceTest, EqualScoresShareARankAndTheListIsCut) {
    LocalGamesService service(dir.Path(), engine->mainLoop, engine->files,
                              {{"board", {{"a", "A", 50}, {"b", "B", 70}, {"c", "C", 70}, {"d", "D", 10}}}});
    // Sorted, the scores are 70, 70, 50, 10. The two at 70 share rank 1, the next takes rank 3
    // because two players stand above it, and the cut at 3 drops "d". The ranking is read before
    // signing in.
    const ScoreList list = service.Ranking("board", 3);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.rows[0].rank, 1);
    EXPECT_EQ(list.rows[1].rank, 1);
    EXPECT_EQ(list.rows[2].rank, 3);
    EXPECT_EQ(list.rows[2].playerId, "a");
    std::vector<PlayerProfile> profiles;
    SignIn(service);
    // The known profiles keep the order of the request: "d" first, then "a" at index 1.
    service.LoadUsers({"d", "nobody", "a"}, [&](std::vector<PlayerProfile> answer) { profiles = std::move(answer); });
    engine.Frames(1);
    ASSERT_EQ(profiles.size(), 2u) << "an unknown id gets no profile";
    EXPECT_EQ(profiles[1].displayName, "A");
}

TEST_F(LocalGamesServiceTest, SignedOutNothingIsAcceptedOrLoaded) {
    LocalGamesService service(dir.Path(), engine->mainLoop, engine->files);
    std::vector<bool> answers;
    service.ReportScore(10, "board", [&](bool ok) { answers.push_back(ok); });
    service.ReportProgress("ach", 100.0, [&](bool ok) { answers.push_back(ok); });
    // Starts true, so the false expected below can come only from the callback.
    bool valid = true;
    service.LoadScores("board", ScoreQuery{}, [&](ScoreList list) { valid = list.valid; });
    EXPECT_TRUE(answers.empty()) << "answers come in a later frame";
    engine.Frames(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_FALSE(valid);
    // Refused reports leave nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "games_service.json"));
}

// A display name of megabytes, edited into the profile, reached both files the name is copied into
// and made them too large to read back. It is cut where it enters, to what a leaderboard row shows.
TEST_F(LocalGamesServiceTest, AHugeDisplayNameIsCutWhereItEnters) {
    test::WriteText(dir.Path() / "games_profile.json",
                    "{\"playerId\": \"local-ada\", \"displayName\": \"" + std::string(10 << 20, 'A') + "\"}");
    {
        LocalGamesService service(dir.Path(), engine->mainLoop, engine->files);
        ASSERT_TRUE(SignIn(service));
        EXPECT_EQ(service.DisplayName("local-ada"), std::string(32, 'A'));
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "/displayName has 10485760 characters; the leaderboards show its first 32"));
        // An accepted score brings the state file into being, with the player's name in it.
        service.ReportScore(300, "board", [](bool) {});
        engine.Frames(1);
        // The file work has to finish before the size is read below.
        engine->files.Wait();
    }
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "games_service.json"), 1000u);
    // Drops the first run's lines, so the error check concerns the second service alone.
    log.Clear();
    LocalGamesService again(dir.Path(), engine->mainLoop, engine->files);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "")) << "it reads back";
    EXPECT_EQ(again.DisplayName("local-ada"), std::string(32, 'A'));
}

// Each case plants one damaged file and expects four things: sign-in still succeeds, an error
// names the file and the place in it, exactly one copy is set aside, and that copy holds the
// original text unchanged.
TEST_F(LocalGamesServiceTest, DamagedFilesAreMovedAsideNamingThePlace) {
    struct Case {
        const char* file;
        std::string content;
        std::string place;
    };
    // Builds a state file from the inside of its three sections, so a case spells out just the
    // part it damages.
    const auto state = [](const std::string& players, const std::string& achievements, const std::string& boards) {
        return "{\"players\": {" + players + "}, \"achievements\": {" + achievements + "}, \"leaderboards\": {" +
               boards + "}}";
    };
    const std::string longId(161, 'i');
    // Several values sit just past a rule: month 13 has the right form but is no date, 33
    // characters exceed the 32 allowed, and 18446744073709551615 is 2^64 - 1, which fits an
    // unsigned 64-bit number but not a signed one.
    const Case cases[] = {
        {"games_service.json", state("", "\"a\": 3", ""), "/achievements/a: expected the UTC time"},
        {"games_service.json", state("", "\"a\": \"any text at all\"", ""), "/achievements/a: expected the UTC time"},
        {"games_service.json", state("", "\"a\": \"2026-13-01T12:00:00Z\"", ""), "/achievements/a"},
        {"games_service.json", "{\"players\": {}, \"achievements\": {}}", "/leaderboards: missing"},
        {"games_service.json", "[1, 2", "parse error"},
        {"games_service.json", state("\"p\": \"" + std::string(33, 'n') + "\"", "", ""),
         "/players/p: a name of 33 characters; names have at most 32"},
        {"games_service.json", state("\"" + longId + "\": \"n\"", "", ""), "an id of 161 bytes"},
        {"games_service.json", state("", "", "\"b\": {\"p\": 18446744073709551615}"),
         "/leaderboards/b/p: expected a whole number within 64 bits"},
        {"games_profile.json", "{\"playerId\": \"\", \"displayName\": \"x\"}", "/playerId: empty"},
        {"games_profile.json", "{\"playerId\": \"" + longId + "\", \"displayName\": \"x\"}",
         "/playerId: an id of 161 bytes"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the copy counted below cannot stem from an earlier one;
        // the service works here and not in the fixture's folder.
        test::TempDir data;
        test::WriteText(data.Path() / c.file, c.content);
        log.Clear();
        LocalGamesService service(data.Path(), engine->mainLoop, engine->files);
        EXPECT_TRUE(SignIn(service)) << c.file;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.place)) << c.content << "\n" << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.file)) << c.content;
        const auto aside = test::SetAsideCopies(data.Path(), c.file);
        ASSERT_EQ(aside.size(), 1u) << c.file;
        EXPECT_EQ(test::ReadText(aside[0]), c.content);
    }
}

}  // namespace
}  // namespace rb
