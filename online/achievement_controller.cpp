/*
 * Picks an achievement id for a score, a play time, a level count, a level index or a stage, and
 * passes it to the games controller. Each check feeds its value to the matching static lookup and
 * the result to Unlock, where an empty id means there is nothing to do. The lookups depend on
 * their argument alone and need no instance. The play time and the level count are read from their
 * owners at the moment of the check.
 */
#include "online/achievement_controller.hpp"

#include <array>
#include <utility>

#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "platform/core/engine.hpp"
#include "progress/file_manager.hpp"
#include "startup/playtime_controller.hpp"

namespace rb {

namespace {

// The lookups return references, so "no achievement" needs a string that outlives the call.
const std::string kNone;

// The first rung, from the top, whose threshold `reached` accepts.
template <class T, std::size_t N, class Reached>
const std::string& Climb(const std::array<std::pair<T, const std::string*>, N>& ladder, Reached reached) {
    // Relies on the ladder running from the highest threshold to the lowest. 7000 points stop at
    // the 6000 rung; in rising order, they would already stop at 2000.
    for (const auto& [threshold, achievement] : ladder) {
        if (reached(threshold)) return *achievement;
    }
    return kNone;
}

}  // namespace

Ref<AchievementController> AchievementController::Instance;

void AchievementController::OnCreate() {
    // An instance that TakeInstance turns down leaves here, before it is marked to outlive its
    // scene.
    if (!TakeInstance(Instance, *this)) return;
    Engine::Current().DontDestroyOnLoad(Object());
}

const std::string& AchievementController::PointsAchievement(float points) {
    using Ids = GooglePlayGamesIDS;
    // The rungs point at the id strings instead of copying them, so the returned reference is to
    // the id itself. The comparison is strict: exactly 2000 points reach nothing, 2001 reach the
    // lowest rung.
    static const std::array<std::pair<float, const std::string*>, 10> ladder{{
        {20000.0f, &Ids::achievement_reach_20000_points},
        {18000.0f, &Ids::achievement_reach_18000_points},
        {16000.0f, &Ids::achievement_reach_16000_points},
        {14000.0f, &Ids::achievement_reach_14000_points},
        {12000.0f, &Ids::achievement_reach_12000_points},
        {10000.0f, &Ids::achievement_reach_10000_points},
        {8000.0f, &Ids::achievement_reach_8000_points},
        {6000.0f, &Ids::achievement_reach_6000_points},
        {4000.0f, &Ids::achievement_reach_4000_points},
        {2000.0f, &Ids::achievement_reach_2000_points},
    }};
    return Climb(ladder, [points](float threshold) { return points > threshold; });
}

const std::string& AchievementController::PlaytimeAchievement(float seconds) {
    using Ids = GooglePlayGamesIDS;
    // Thresholds are minutes times 60, again compared strictly: 600 seconds give nothing, 601 give
    // the ten-minute rung.
    static const std::array<std::pair<float, const std::string*>, 4> ladder{{
        {3600.0f, &Ids::achievement_play_60_minutes},
        {1800.0f, &Ids::achievement_play_30_minutes},
        {1200.0f, &Ids::achievement_play_20_minutes},
        {600.0f, &Ids::achievement_play_10_minutes},
    }};
    return Climb(ladder, [seconds](float threshold) { return seconds > threshold; });
}

const std::string& AchievementController::PlayedLevelsAchievement(int unlockedLevels) {
    using Ids = GooglePlayGamesIDS;
    // Here the threshold itself counts: 10 unlocked levels reach the first rung, 9 reach none, and
    // 37 reach the one for 30.
    static const std::array<std::pair<int, const std::string*>, 10> ladder{{
        {100, &Ids::achievement_play_100_level},
        {90, &Ids::achievement_play_90_level},
        {80, &Ids::achievement_play_80_level},
        {70, &Ids::achievement_play_70_level},
        {60, &Ids::achievement_play_60_level},
        {50, &Ids::achievement_play_50_level},
        {40, &Ids::achievement_play_40_level},
        {30, &Ids::achievement_play_30_level},
        {20, &Ids::achievement_play_20_level},
        {10, &Ids::achievement_play_10_level},
    }};
    return Climb(ladder, [unlockedLevels](int threshold) { return unlockedLevels >= threshold; });
}

const std::string& AchievementController::ReachedLevelAchievement(int level) {
    using Ids = GooglePlayGamesIDS;
    static const std::array<std::pair<int, const std::string*>, 8> ladder{{
        {40, &Ids::achievement_reach_level_40},
        {35, &Ids::achievement_reach_level_35},
        {30, &Ids::achievement_reach_level_30},
        {25, &Ids::achievement_reach_level_25},
        {20, &Ids::achievement_reach_level_20},
        {15, &Ids::achievement_reach_level_15},
        {10, &Ids::achievement_reach_level_10},
        {5, &Ids::achievement_reach_level_5},
    }};
    // Counted from 1 within the stage; the sum is made in 64 bits so no index can overflow it.
    const long long number = static_cast<long long>(level) + 1;
    // Index 4 is level 5 and reaches the lowest rung; index 39 is level 40 and reaches the top
    // one. A negative index gives 0 or less and reaches none.
    return Climb(ladder, [number](int threshold) { return number >= threshold; });
}

const std::string& AchievementController::StageAchievement(Stage stage) {
    switch (stage) {
        case Stage::moon: return GooglePlayGamesIDS::achievement_moon;
        case Stage::mars: return GooglePlayGamesIDS::achievement_mars;
        case Stage::space: return GooglePlayGamesIDS::achievement_space;
        case Stage::saturn: return GooglePlayGamesIDS::achievement_saturn;
        // Covers Stage::none and any integer cast to a Stage outside the four.
        default: return kNone;
    }
}

void AchievementController::Unlock(const std::string& achievement) {
    if (achievement.empty()) return;
    // Without a games controller the unlock is dropped, not queued. A later check tries again if
    // the value still reaches a rung.
    if (GooglePlayGamesController* games = GooglePlayGamesController::Instance.Get()) {
        games->UnlockAchievement(achievement);
    }
}

void AchievementController::CheckPoints(float points) { Unlock(PointsAchievement(points)); }

// Playtime is a static member, so this check needs no playtime controller instance.
void AchievementController::CheckPlaytime() { Unlock(PlaytimeAchievement(PlaytimeController::Playtime)); }

void AchievementController::CheckPlayedLevels() {
    // With no file manager there is no count to judge, so the check is skipped.
    if (const FileManager* store = FileManager::Inst.Get())
        Unlock(PlayedLevelsAchievement(store->GetUnlockedLevelCount()));
}

void AchievementController::CheckReachedLevel(int level) { Unlock(ReachedLevelAchievement(level)); }

void AchievementController::FirstTimeStage(Stage stage) { Unlock(StageAchievement(stage)); }

}  // namespace rb
