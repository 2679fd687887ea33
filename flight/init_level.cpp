/*
 * Prepares the scene for the selected level: gravity by stage, achievements if the player flies,
 * and the level's layout as a copy of a template. Stage and level come from the preferences even
 * for a replay, so these must match it before the scene is created.
 */
#include "flight/init_level.hpp"

#include "flight/flight_recorder.hpp"
#include "foundation/constants.hpp"
#include "foundation/stage.hpp"
#include "foundation/tutorial_mode.hpp"
#include "online/achievement_controller.hpp"
#include "online/google_play_games_controller.hpp"
#include "online/google_play_games_ids.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/storage/preferences.hpp"
#include "presentation/camera_background_color.hpp"

namespace rb {

void InitLevel::OnCreate() {
    if (TutorialMode::Preference() != 0) return;
    const int stage = PlayerPrefs::GetInt(Constants::PlayerPref_stage);
    const int level = SelectedLevel();
    // Checked before the stage is used as an index into the gravity table and cast to the enum.
    if (stage < 0 || stage >= kStageCount) {
        Log::Error("the preference \"Stage\" holds " + std::to_string(stage) + ", outside 0..3; no level is set up");
        return;
    }
    Physics2D::SetGravity({0.0f, Constants::Gravity[static_cast<std::size_t>(stage)]});
    // A replay or the autopilot's demonstration is no level the player played.
    const FlightRecorder* tape = FlightRecorder::Instance.Get();
    // Without a recorder the flight counts as played, so the recorder has to take its instance
    // before this runs for a replay to be left out.
    const bool played = tape == nullptr || tape->Keeps();
    GooglePlayGamesController* games = GooglePlayGamesController::Instance.Get();
    if (games != nullptr && played) games->UnlockAchievement(GooglePlayGamesIDS::achievement_your_1_level);
    // Null either for a flight that does not count or for a missing controller, so one check
    // covers both.
    AchievementController* achievements = played ? AchievementController::Instance.Get() : nullptr;
    if (achievements != nullptr) {
        achievements->CheckPlayedLevels();
        achievements->CheckReachedLevel(level);
        achievements->FirstTimeStage(static_cast<Stage>(stage));
    }
    switch (static_cast<Stage>(stage)) {
        case Stage::moon: CreateLayout(data.levelMoon, Stage::moon, level); break;
        case Stage::mars: CreateLayout(data.levelMars, Stage::mars, level); break;
        default: break;
    }
}

void InitLevel::OnStart() {
    if (CameraBackgroundColor* background = CameraBackgroundColor::Instance.Get()) background->UpdateCameraColor();
}

void InitLevel::CreateLayout(const std::vector<std::string>& layouts, Stage stage, int level) {
    // Levels count from 0: a list of 3 layouts takes 0 to 2, and level 3 is logged and builds
    // nothing.
    if (level < 0 || static_cast<std::size_t>(level) >= layouts.size()) {
        Log::Error(std::string("there is no layout for ") + StageDisplayName(stage) + " level " +
                   std::to_string(level));
        return;
    }
    if (const GameObject* layout = Resources::Template(layouts[static_cast<std::size_t>(level)])) {
        Instantiate(*layout, Vec2{}, 0.0f);
    }
}

}  // namespace rb
