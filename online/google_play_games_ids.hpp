/*
 * Binds a named constant to each id string, so that code refers to an id by a name the compiler
 * checks while the text of the id stays in the settings. The lookups run once per program, as
 * static initialisation, and the references stay bound to what was found then.
 * GooglePlayGamesController takes its welcome achievement and the four leaderboards from here.
 */
#pragma once

#include <string>

#include "foundation/deployment_settings.hpp"

namespace rb {

// The ids the games service issued for this game's 38 achievements and 4 leaderboards: deployment
// settings read from assets/settings/deployment.json, each under its own name.
class GooglePlayGamesIDS {
public:
    // Inline gives one variable for the whole program, however many files include this header.
    // Static initialisers in other files must not rely on it unless they include this header
    // first, as the order between files is otherwise not fixed. The controller reports this id
    // after every successful sign-in.
    static inline const std::string& achievement_welcome = DeploymentSettings::Game().Get("achievement_welcome");

    // The key is plain text that the compiler cannot compare with the member's name, so the two
    // have to be changed together, along with the entry in the settings file.
    static inline const std::string& achievement_your_1_level =
        DeploymentSettings::Game().Get("achievement_your_1_level");

    // The same four stages as the leaderboards at the end; nothing but the names ties the two
    // groups together.
    static inline const std::string& achievement_moon = DeploymentSettings::Game().Get("achievement_moon");
    static inline const std::string& achievement_mars = DeploymentSettings::Game().Get("achievement_mars");
    static inline const std::string& achievement_space = DeploymentSettings::Game().Get("achievement_space");
    static inline const std::string& achievement_saturn = DeploymentSettings::Game().Get("achievement_saturn");

    // Ten steps of 10, from 10 to 100. Each is a member of its own with no table over them, so
    // code that picks a step has to name the member.
    static inline const std::string& achievement_play_10_level =
        DeploymentSettings::Game().Get("achievement_play_10_level");
    static inline const std::string& achievement_play_20_level =
        DeploymentSettings::Game().Get("achievement_play_20_level");
    static inline const std::string& achievement_play_30_level =
        DeploymentSettings::Game().Get("achievement_play_30_level");
    static inline const std::string& achievement_play_40_level =
        DeploymentSettings::Game().Get("achievement_play_40_level");
    static inline const std::string& achievement_play_50_level =
        DeploymentSettings::Game().Get("achievement_play_50_level");
    static inline const std::string& achievement_play_60_level =
        DeploymentSettings::Game().Get("achievement_play_60_level");
    static inline const std::string& achievement_play_70_level =
        DeploymentSettings::Game().Get("achievement_play_70_level");
    static inline const std::string& achievement_play_80_level =
        DeploymentSettings::Game().Get("achievement_play_80_level");
    static inline const std::string& achievement_play_90_level =
        DeploymentSettings::Game().Get("achievement_play_90_level");
    static inline const std::string& achievement_play_100_level =
        DeploymentSettings::Game().Get("achievement_play_100_level");

    // Eight steps of 5, from 5 to 40. The numbers 10, 20, 30 and 40 occur in the group above too,
    // and a mix-up of the two still compiles.
    static inline const std::string& achievement_reach_level_5 =
        DeploymentSettings::Game().Get("achievement_reach_level_5");
    static inline const std::string& achievement_reach_level_10 =
        DeploymentSettings::Game().Get("achievement_reach_level_10");
    static inline const std::string& achievement_reach_level_15 =
        DeploymentSettings::Game().Get("achievement_reach_level_15");
    static inline const std::string& achievement_reach_level_20 =
        DeploymentSettings::Game().Get("achievement_reach_level_20");
    static inline const std::string& achievement_reach_level_25 =
        DeploymentSettings::Game().Get("achievement_reach_level_25");
    static inline const std::string& achievement_reach_level_30 =
        DeploymentSettings::Game().Get("achievement_reach_level_30");
    static inline const std::string& achievement_reach_level_35 =
        DeploymentSettings::Game().Get("achievement_reach_level_35");
    static inline const std::string& achievement_reach_level_40 =
        DeploymentSettings::Game().Get("achievement_reach_level_40");

    // Ten steps of 2000, from 2000 to 20000. The number is only part of the name: this class holds
    // no thresholds, so renaming a member moves no limit.
    static inline const std::string& achievement_reach_2000_points =
        DeploymentSettings::Game().Get("achievement_reach_2000_points");
    static inline const std::string& achievement_reach_4000_points =
        DeploymentSettings::Game().Get("achievement_reach_4000_points");
    static inline const std::string& achievement_reach_6000_points =
        DeploymentSettings::Game().Get("achievement_reach_6000_points");
    static inline const std::string& achievement_reach_8000_points =
        DeploymentSettings::Game().Get("achievement_reach_8000_points");
    static inline const std::string& achievement_reach_10000_points =
        DeploymentSettings::Game().Get("achievement_reach_10000_points");
    static inline const std::string& achievement_reach_12000_points =
        DeploymentSettings::Game().Get("achievement_reach_12000_points");
    static inline const std::string& achievement_reach_14000_points =
        DeploymentSettings::Game().Get("achievement_reach_14000_points");
    static inline const std::string& achievement_reach_16000_points =
        DeploymentSettings::Game().Get("achievement_reach_16000_points");
    static inline const std::string& achievement_reach_18000_points =
        DeploymentSettings::Game().Get("achievement_reach_18000_points");
    static inline const std::string& achievement_reach_20000_points =
        DeploymentSettings::Game().Get("achievement_reach_20000_points");

    // The steps are uneven, 10, 20, 30 and then 60, so the number does not follow from the
    // position.
    static inline const std::string& achievement_play_10_minutes =
        DeploymentSettings::Game().Get("achievement_play_10_minutes");
    static inline const std::string& achievement_play_20_minutes =
        DeploymentSettings::Game().Get("achievement_play_20_minutes");
    static inline const std::string& achievement_play_30_minutes =
        DeploymentSettings::Game().Get("achievement_play_30_minutes");
    static inline const std::string& achievement_play_60_minutes =
        DeploymentSettings::Game().Get("achievement_play_60_minutes");

    // GetLeaderboardIDByStage returns these by reference, and AutopilotRows uses them as map keys.
    // Two equal ids would put the rows of two stages under one key; an empty one makes PostScore
    // and FetchLeaderboardData treat the stage as having no leaderboard.
    static inline const std::string& leaderboard_moon = DeploymentSettings::Game().Get("leaderboard_moon");
    static inline const std::string& leaderboard_mars = DeploymentSettings::Game().Get("leaderboard_mars");
    static inline const std::string& leaderboard_space = DeploymentSettings::Game().Get("leaderboard_space");
    static inline const std::string& leaderboard_saturn = DeploymentSettings::Game().Get("leaderboard_saturn");
};

}  // namespace rb
