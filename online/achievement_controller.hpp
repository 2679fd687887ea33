#pragma once

#include <string>

#include "foundation/stage.hpp"
#include "platform/core/component.hpp"

namespace rb {

// Turns game facts into achievement unlocks through the games-service controller. Each check is a
// ladder tested from its top rung down and unlocks only the highest rung reached, again on every
// call while it holds; nothing here remembers earlier unlocks.
class AchievementController : public Behaviour<AchievementController> {
public:
    static Ref<AchievementController> Instance;

    // `points`: the total of the stage just played.
    void CheckPoints(float points);
    // Reads the play time in seconds.
    void CheckPlaytime();
    // Reads the number of unlocked levels over all stages.
    void CheckPlayedLevels();
    // `level`: the 0-based index of the level being started.
    void CheckReachedLevel(int level);
    void FirstTimeStage(Stage stage);

    // The rung of each ladder a value reaches, or an empty string.
    static const std::string& PointsAchievement(float points);
    static const std::string& PlaytimeAchievement(float seconds);
    static const std::string& PlayedLevelsAchievement(int unlockedLevels);
    static const std::string& ReachedLevelAchievement(int level);
    static const std::string& StageAchievement(Stage stage);

protected:
    void OnCreate() override;

private:
    static void Unlock(const std::string& achievement);
};

}  // namespace rb
