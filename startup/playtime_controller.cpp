/*
 * Resumes the saved play time, then adds to it on a repeating timer, saving before achievements
 * are checked.
 */
#include "startup/playtime_controller.hpp"

#include "foundation/constants.hpp"
#include "online/achievement_controller.hpp"
#include "platform/core/engine.hpp"

namespace rb {

PerRun<float> PlaytimeController::Playtime{0.0f};

void PlaytimeController::OnCreate() { Playtime = PlayerPrefs::GetFloat(Constants::PlayerPref_playtime, 0.0f); }

void PlaytimeController::OnStart() {
    // The first step comes after 10 s, so a 26.7 s run adds 20.
    InvokeRepeating("UpdatePlaytime", 10.0f, 10.0f, [this] { UpdatePlaytime(); });
}

void PlaytimeController::UpdatePlaytime() {
    // The step must match the repeat interval set in OnStart.
    Playtime = Playtime.Get() + 10.0f;
    PlayerPrefs::SetFloat(Constants::PlayerPref_playtime, Playtime);
    PlayerPrefs::Save();
    if (AchievementController* achievements = AchievementController::Instance.Get()) achievements->CheckPlaytime();
}

}  // namespace rb
