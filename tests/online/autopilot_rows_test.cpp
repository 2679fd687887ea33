/*
 * Checks the leaderboard rows built from the par values: running totals over the first levels of a
 * stage, grouped under the id of its board. Rows works on values in memory, while Read takes a
 * file and gives no rows and a logged error when it is damaged or missing. The last case reads the
 * shipped file and compares its rows with a sum made here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/par_values.hpp"
#include "online/autopilot_rows.hpp"
#include "online/google_play_games_ids.hpp"
#include "platform/core/log.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

TEST(AutopilotRows, TotalsOfTheFirstLevelsOfEachStage) {
    std::vector<ParValue> par;
    // The fraction shows when the total is cut to a whole number: one level gives 100.6 and so
    // 100, ten give 1006. Cutting each level first would give 1000.
    for (int level = 0; level < 12; ++level) par.push_back({Stage::moon, level, 20.0, 400, 100.6});
    // A total needs every level from 0 up, so a lone level 1 yields no row and mars gets no board
    // entry at all.
    par.push_back({Stage::mars, 1, 20.0, 400, 500.0});
    const auto rows = AutopilotRows::Rows(par);
    const auto& moon = rows.at(GooglePlayGamesIDS::leaderboard_moon);
    ASSERT_EQ(moon.size(), 6u) << "1, 2, 3, 4, 5 and 10 levels; 12 levels do not reach 20";
    EXPECT_EQ(moon[0].displayName, "Autopilot, 1 level");
    EXPECT_EQ(moon[0].value, 100);
    EXPECT_EQ(moon[5].displayName, "Autopilot, 10 levels");
    EXPECT_EQ(moon[5].value, 1006);
    EXPECT_TRUE(AutopilotRows::IsAutopilot(moon[5].playerId));
    EXPECT_FALSE(rows.contains(GooglePlayGamesIDS::leaderboard_mars)) << "mars has no level 0";
}

TEST(AutopilotRows, ADamagedFileGivesNoRowsAndSaysWhere) {
    // A known stage name is not enough: space has no levels and is refused like the unknown venus.
    // Points of 1001 are one above the limit.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"levels": [{"stage": "venus", "level": 0, "seconds": 1, "fuel": 1, "points": 1}]})", "levels[0].stage"},
        {R"({"levels": [{"stage": "space", "level": 0, "seconds": 1, "fuel": 1, "points": 1}]})", "levels[0].stage"},
        {R"({"levels": [{"stage": "moon", "level": 40, "seconds": 1, "fuel": 1, "points": 1}]})", "levels[0].level"},
        {R"({"levels": [{"stage": "moon", "level": 0, "seconds": 1, "fuel": 1, "points": 1001}]})",
         "levels[0].points: must be at most 1000, not 1001"},
        {R"({"levels": [{"stage": "moon", "level": 0, "points": 1}]})", "levels[0]: needs the field \"seconds\""},
        {R"({"level": []})", "the file"},
    };
    for (const auto& [text, place] : cases) {
        test::TempDir dir;
        test::WriteText(dir.Path() / "par.json", text);
        // A new capture for each case, so an error from the row before cannot satisfy the check.
        LogCapture log;
        EXPECT_TRUE(AutopilotRows::Read(dir.Path() / "par.json").empty()) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("par.json: ") + place)) << text;
    }
    // The directory holds no file, which must be reported as missing and not as bad JSON.
    const test::TempDir empty;
    LogCapture log;
    EXPECT_TRUE(AutopilotRows::Read(empty.Path() / "par.json").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "par.json: missing"));
}

// Every level of moon and mars is flown, so each board gets all nine rows, the last the sum of all
// forty par points.
TEST(AutopilotRows, TheShippedParValuesGiveEveryRowForTheFlownStages) {
    LogCapture log;
    const auto rows = AutopilotRows::Read(AutopilotRows::DefaultFile());
    // Read also returns rows when it has something to complain about elsewhere, so silence is
    // checked on its own.
    EXPECT_TRUE(log.Lines().empty());
    std::string error;
    const auto par = ParseParValues(test::ReadText(AutopilotRows::DefaultFile()), "par.json", error);
    ASSERT_TRUE(par) << error;
    for (const auto& [stage, board] : {std::pair{Stage::moon, GooglePlayGamesIDS::leaderboard_moon},
                                       std::pair{Stage::mars, GooglePlayGamesIDS::leaderboard_mars}}) {
        double all = 0.0;
        // Adds the unrounded points and leaves the cut to a whole number to the very end, as the
        // rows do.
        for (const ParValue& value : *par) all += value.stage == stage ? value.points : 0.0;
        std::vector<std::string> names;
        for (const auto& row : rows.at(board)) names.push_back(row.displayName);
        EXPECT_EQ(names,
                  (std::vector<std::string>{"Autopilot, 1 level", "Autopilot, 2 levels", "Autopilot, 3 levels",
                                            "Autopilot, 4 levels", "Autopilot, 5 levels", "Autopilot, 10 levels",
                                            "Autopilot, 20 levels", "Autopilot, 30 levels", "Autopilot, 40 levels"}));
        // Calling back() on an empty list is undefined, so the case stops here first.
        ASSERT_FALSE(rows.at(board).empty());
        EXPECT_EQ(rows.at(board).back().value, static_cast<std::int64_t>(all));
    }
}

}  // namespace
}  // namespace rb
