/*
 * Checks how points, play time and level numbers turn into achievement ids, and that the checks
 * made in a running game unlock them. The ladder functions are static and need no engine, so they
 * are tested directly with values around their bounds. The remaining cases use a fixture that
 * starts the online services in a temporary directory; there a check is called, Settle is run, and
 * the outcome is read from the log or from the local games service. Both halves share the ids in
 * GooglePlayGamesIDS.
 */
#include <gtest/gtest.h>

#include <set>

#include "online/achievement_controller.hpp"
#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "progress/file_manager.hpp"
#include "startup/playtime_controller.hpp"
#include "tests/support/online_fixture.hpp"

namespace rb {
namespace {

using Ids = GooglePlayGamesIDS;

// Each ladder returns the id of the highest rung the value has reached and an empty string below
// the first rung. The tables write that empty result as nullptr, which the checks turn back into
// an empty string before comparing.
TEST(AchievementLadders, EachValueReachesOnlyItsHighestRung) {
    struct PointsCase {
        float points;
        const std::string* expected;  // nullptr: none
    };
    // The bound itself does not count here: 2000 points give nothing and 2000.5 give the first
    // rung. Likewise exactly 20000 still gives the 18000 rung, and anything above it stays on the
    // top one.
    for (const PointsCase& c : std::vector<PointsCase>{{0.0f, nullptr},
                                                       {2000.0f, nullptr},
                                                       {2000.5f, &Ids::achievement_reach_2000_points},
                                                       {4000.0f, &Ids::achievement_reach_2000_points},
                                                       {4001.0f, &Ids::achievement_reach_4000_points},
                                                       {19999.0f, &Ids::achievement_reach_18000_points},
                                                       {20000.0f, &Ids::achievement_reach_18000_points},
                                                       {20000.5f, &Ids::achievement_reach_20000_points},
                                                       {160000.0f, &Ids::achievement_reach_20000_points}}) {
        EXPECT_EQ(AchievementController::PointsAchievement(c.points), c.expected ? *c.expected : "") << c.points;
    }
    struct TimeCase {
        float seconds;
        const std::string* expected;
    };
    // Seconds are compared with minutes and again must exceed the bound: 600 s is exactly ten
    // minutes and gives nothing, 610 s gives the first rung. No rung lies between 30 and 60
    // minutes, so 3600 s still gives the 30 minute one.
    for (const TimeCase& c : std::vector<TimeCase>{{0.0f, nullptr},
                                                   {600.0f, nullptr},
                                                   {610.0f, &Ids::achievement_play_10_minutes},
                                                   {1200.0f, &Ids::achievement_play_10_minutes},
                                                   {1210.0f, &Ids::achievement_play_20_minutes},
                                                   {1810.0f, &Ids::achievement_play_30_minutes},
                                                   {3600.0f, &Ids::achievement_play_30_minutes},
                                                   {3610.0f, &Ids::achievement_play_60_minutes}}) {
        EXPECT_EQ(AchievementController::PlaytimeAchievement(c.seconds), c.expected ? *c.expected : "") << c.seconds;
    }
    struct CountCase {
        int value;
        const std::string* expected;
    };
    // Unlike points and time, a count reaches its rung when it equals it: 10 levels are enough for
    // the first, 9 are not. Between rungs the lower one holds, so 19 still gives 10 and 99 gives
    // 90.
    for (const CountCase& c : std::vector<CountCase>{{0, nullptr},
                                                     {9, nullptr},
                                                     {10, &Ids::achievement_play_10_level},
                                                     {19, &Ids::achievement_play_10_level},
                                                     {99, &Ids::achievement_play_90_level},
                                                     {100, &Ids::achievement_play_100_level},
                                                     {160, &Ids::achievement_play_100_level}}) {
        EXPECT_EQ(AchievementController::PlayedLevelsAchievement(c.value), c.expected ? *c.expected : "") << c.value;
    }
    // The value is a level index counted from 0, so index 4 is the fifth level and reaches the
    // rung for level 5, and index 39 reaches the one for level 40. Negative input gives nothing.
    // The largest int must still land on the top rung, so turning an index into a level number
    // must not wrap round to a negative.
    for (const CountCase& c : std::vector<CountCase>{{-5, nullptr},
                                                     {3, nullptr},
                                                     {4, &Ids::achievement_reach_level_5},
                                                     {8, &Ids::achievement_reach_level_5},
                                                     {9, &Ids::achievement_reach_level_10},
                                                     {13, &Ids::achievement_reach_level_10},
                                                     {14, &Ids::achievement_reach_level_15},
                                                     {19, &Ids::achievement_reach_level_20},
                                                     {23, &Ids::achievement_reach_level_20},
                                                     {24, &Ids::achievement_reach_level_25},
                                                     {29, &Ids::achievement_reach_level_30},
                                                     {34, &Ids::achievement_reach_level_35},
                                                     {38, &Ids::achievement_reach_level_35},
                                                     {39, &Ids::achievement_reach_level_40},
                                                     {2147483647, &Ids::achievement_reach_level_40}}) {
        EXPECT_EQ(AchievementController::ReachedLevelAchievement(c.value), c.expected ? *c.expected : "") << c.value;
    }
    EXPECT_EQ(AchievementController::StageAchievement(Stage::saturn), Ids::achievement_saturn);
    // The stage none has no achievement and gives the same empty string as a ladder below its
    // first rung.
    EXPECT_EQ(AchievementController::StageAchievement(Stage::none), "");
}

// The 42 are 38 achievements and 4 leaderboards. An id added to GooglePlayGamesIDS has to be
// entered in this list and in the expected count, or it goes unchecked.
TEST(AchievementIds, AllFortyTwoAreDistinctDeploymentSettings) {
    const std::vector<const std::string*> ids{&Ids::achievement_welcome,
                                              &Ids::achievement_your_1_level,
                                              &Ids::achievement_moon,
                                              &Ids::achievement_mars,
                                              &Ids::achievement_space,
                                              &Ids::achievement_saturn,
                                              &Ids::achievement_play_10_level,
                                              &Ids::achievement_play_20_level,
                                              &Ids::achievement_play_30_level,
                                              &Ids::achievement_play_40_level,
                                              &Ids::achievement_play_50_level,
                                              &Ids::achievement_play_60_level,
                                              &Ids::achievement_play_70_level,
                                              &Ids::achievement_play_80_level,
                                              &Ids::achievement_play_90_level,
                                              &Ids::achievement_play_100_level,
                                              &Ids::achievement_reach_level_5,
                                              &Ids::achievement_reach_level_10,
                                              &Ids::achievement_reach_level_15,
                                              &Ids::achievement_reach_level_20,
                                              &Ids::achievement_reach_level_25,
                                              &Ids::achievement_reach_level_30,
                                              &Ids::achievement_reach_level_35,
                                              &Ids::achievement_reach_level_40,
                                              &Ids::achievement_reach_2000_points,
                                              &Ids::achievement_reach_4000_points,
                                              &Ids::achievement_reach_6000_points,
                                              &Ids::achievement_reach_8000_points,
                                              &Ids::achievement_reach_10000_points,
                                              &Ids::achievement_reach_12000_points,
                                              &Ids::achievement_reach_14000_points,
                                              &Ids::achievement_reach_16000_points,
                                              &Ids::achievement_reach_18000_points,
                                              &Ids::achievement_reach_20000_points,
                                              &Ids::achievement_play_10_minutes,
                                              &Ids::achievement_play_20_minutes,
                                              &Ids::achievement_play_30_minutes,
                                              &Ids::achievement_play_60_minutes,
                                              &Ids::leaderboard_moon,
                                              &Ids::leaderboard_mars,
                                              &Ids::leaderboard_space,
                                              &Ids::leaderboard_saturn};
    // A set keeps one copy of equal strings, so two settings holding the same id would leave it
    // smaller than the list. Empty ids are checked separately, because a single empty one would
    // still count as distinct.
    std::set<std::string> distinct;
    for (const std::string* id : ids) {
        EXPECT_FALSE(id->empty());
        distinct.insert(*id);
    }
    EXPECT_EQ(distinct.size(), 42u);
}

// Brings the online services up before each test, so that AchievementController::Instance and
// FileManager::Inst can be used at once. GoogleTest builds a new fixture object for every test,
// which gives each its own directory and services.
class AchievementControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        online.Start();
        online.Frames(1);
        online.Settle();
    }

    // Must stay declared before online: members are built in this order and destroyed in reverse,
    // so the directory exists before the services get its path and outlasts them.
    test::TempDir dir;
    test::OnlineFixture online{dir.Path()};
};

TEST_F(AchievementControllerTest, EveryCheckReportsItsRungAgainOnEveryCall) {
    // Drops what starting up has logged, so that the count below covers these calls alone.
    online.log.Clear();
    // 2500 points lie above the 2000 bound, so each of the three calls reports that rung, although
    // the first has already unlocked it. The 1500 that follow are below the first rung and report
    // nothing, which keeps the count at 3.
    for (int i = 0; i < 3; ++i) AchievementController::Instance->CheckPoints(2500.0f);
    AchievementController::Instance->CheckPoints(1500.0f);
    online.Settle();
    EXPECT_EQ(online.log.Count("achievement: True"), 3);
    EXPECT_TRUE(online.games->UnlockedAt(Ids::achievement_reach_2000_points));
}

TEST_F(AchievementControllerTest, PlayTimeIsCheckedEveryTenSeconds) {
    online.engine->ActiveScene().CreateObject("Clock").AddComponent<PlaytimeController>();
    // Starts exactly on the ten minute bound, which is not enough for the rung. The ten seconds
    // run below bring it to 610 s, the first checked value that is.
    PlaytimeController::Playtime = 600.0f;
    online.Frames(1);
    online.engine.Seconds(10.0);
    online.Settle();
    // The single frame before the ten seconds must not add play time of its own, or the sum would
    // pass 610.
    EXPECT_FLOAT_EQ(PlaytimeController::Playtime, 610.0f);
    EXPECT_TRUE(online.games->UnlockedAt(Ids::achievement_play_10_minutes));
}

TEST_F(AchievementControllerTest, UnlockedLevelsAreCountedOverAllStages) {
    // Five levels on each of two stages make ten, just enough for the first rung. A count taken
    // over one stage would stop at five and unlock nothing.
    for (int level = 0; level < 5; ++level) {
        FileManager::Inst->UnlockLevel(Stage::moon, level);
        FileManager::Inst->UnlockLevel(Stage::mars, level);
    }
    // Takes no count from the caller, so the total has to come from the levels unlocked above.
    AchievementController::Instance->CheckPlayedLevels();
    online.Settle();
    EXPECT_TRUE(online.games->UnlockedAt(Ids::achievement_play_10_level));
}

}  // namespace
}  // namespace rb
