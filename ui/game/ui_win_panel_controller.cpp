/*
 * Fills in and plays the panel that follows a win, taking stage and level from the preferences and
 * points and rank from the FileManager. OnStart writes the title, and EnableWinpanel writes the
 * points and starts WinAnimation. The rank line comes separately through UpdateRankText, once its
 * caller knows how the fetch ended. LoadNextLevel stores the next level in the preferences before
 * it starts the transition.
 */
#include "ui/game/ui_win_panel_controller.hpp"

#include <string>

#include "foundation/constants.hpp"
#include "foundation/number_format.hpp"
#include "foundation/stage.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "progress/file_manager.hpp"
#include "ui/game/toast.hpp"
#include "ui/game/ui_info_panel.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

namespace {

Stage SelectedStage() { return static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage)); }

}  // namespace

Ref<UIWinPanelController> UIWinPanelController::Instance;

void UIWinPanelController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
}

void UIWinPanelController::OnStart() {
    if (!data.winPanelText) return;
    // Levels are stored from 0 and shown from 1: a stored 4 reads as 5.
    data.winPanelText->SetText(std::string(StageDisplayName(SelectedStage())) + " " +
                               std::to_string(SelectedLevel() + 1));
}

TextLabel* UIWinPanelController::Label(const char* name) const {
    // Looks at direct children only, and the first with the name decides. The result is null when
    // no child matches or the match has no TextLabel, so callers test it before use.
    for (const auto& child : Object().Children()) {
        if (child->name == name) return child->GetComponent<TextLabel>();
    }
    return nullptr;
}

void UIWinPanelController::EnableWinpanel(float points, bool isHighscore) {
    // From here on the info panel's DisplayInfos leaves the time line alone, while its fuel line
    // still follows the rocket.
    if (UIInfoPanel* info = UIInfoPanel::Instance.Get()) info->IsWon = true;
    if (TextLabel* label = Label(kTxtPoints)) label->SetText("Level Points: " + NumberFormat::General(points));
    const FileManager* store = FileManager::Inst.Get();
    const float stagePoints = store != nullptr ? store->GetStagePoints(SelectedStage()) : 0.0f;
    if (TextLabel* label = Label(kTxtStagePoints))
        label->SetText("Planet Points: " + NumberFormat::General(stagePoints));
    StartRoutine(WinAnimation(isHighscore));
}

Routine UIWinPanelController::WinAnimation(bool isHighscore) {
    const Ref<Animator> animator = Object().GetComponent<Animator>();
    if (animator) animator->Play(kSlideIn);
    // Both animations play on the same animator, so the wait gives the panel's slide its time
    // before the highscore's replaces it.
    co_await WaitSeconds(kHighscoreDelay);
    if (isHighscore && animator) animator->Play(kHighscoreSlideIn);
}

void UIWinPanelController::UpdateRankText(bool success) {
    TextLabel* label = Label(kTxtRank);
    if (label == nullptr) return;
    const FileManager* store = FileManager::Inst.Get();
    const int rank = store != nullptr ? store->GetMyRank(SelectedStage()) : -1;
    // A cached rank alone is not enough: after a failed fetch it could be out of date. A
    // successful fetch without a row for the player (-1) also falls through to the messages below.
    if (rank != -1 && success) {
        label->SetText("Rank: " + std::to_string(rank));
        return;
    }
    const GooglePlayGamesController* games = GooglePlayGamesController::Instance.Get();
    label->SetText(games != nullptr && games->IsLoggedIn() ? "Rank: failed to load!" : "Rank: not logged in!");
}

void UIWinPanelController::ShowHighscore() {
    if (GooglePlayGamesController* games = GooglePlayGamesController::Instance.Get()) games->LoadLeaderboard();
}

void UIWinPanelController::LoadNextLevel() {
    if (nextLevelClickFlag) return;
    // Set before the last-level check, so further clicks do not repeat the toast either. Without
    // the flag, a second click at level 4 would read the 5 just stored and go on to 6.
    nextLevelClickFlag = true;
    const Stage stage = SelectedStage();
    const int level = SelectedLevel();
    if (level >= static_cast<int>(Constants::LevelsPerStage) - 1) {
        Toast::ShowMessage("Good Job you reached the last level", Toast::Position::bottom, 2.0f);
        return;
    }
    // Both ways of winning unlocked the next level before this panel was shown.
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, static_cast<int>(stage));
    PlayerPrefs::SetInt(Constants::PlayerPref_level, level + 1);
    PlayerPrefs::Save();
    SceneTransition::StartTransition(Constants::Scene_Game);
}

}  // namespace rb
