#include "ui/game/ui_game_controller.hpp"

#include <string>

#include "flight/flight_recorder.hpp"
#include "flight/rocket.hpp"
#include "foundation/class_extensions.hpp"
#include "foundation/constants.hpp"
#include "foundation/stage.hpp"
#include "foundation/tutorial_mode.hpp"
#include "online/ad_mob_controller.hpp"
#include "online/firebase_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/animator.hpp"
#include "platform/services/online_services.hpp"
#include "platform/storage/preferences.hpp"
#include "platform/ui/button.hpp"
#include "presentation/sound_controller.hpp"
#include "progress/file_manager.hpp"
#include "ui/game/ui_win_panel_controller.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

namespace {

Stage SelectedStage() { return static_cast<Stage>(PlayerPrefs::GetInt(Constants::PlayerPref_stage)); }

SoundController* Music() { return SoundController::Instance.Get(); }

}  // namespace

Ref<UIGameController> UIGameController::Instance;

void UIGameController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
    isTutorial = TutorialMode::Preference() > 0;
}

void UIGameController::OnStart() {
    // A replay or a demonstration is watched, not steered, skipped or scored.
    const FlightRecorder* tape = FlightRecorder::Instance.Get();
    const bool watched = tape != nullptr && !tape->Keeps();
    if (data.flightMark) data.flightMark->SetActive(watched && !isTutorial);
    if (data.flightMarkText && watched) {
        data.flightMarkText->SetText(tape->CurrentMode() == FlightRecorder::Mode::demo ? "Autopilot" : "Replay");
    }
    // The tutorial keeps them as the scene has them; a watched flight has nobody to steer it.
    steerable = !isTutorial && !watched;
    if (steerable) ShowMovementButtons(Input::State().touchMode);
    const Stage stage = SelectedStage();
    const int level = SelectedLevel();
    if (data.buttonSkipLevel) {
        if (auto* button = data.buttonSkipLevel->GetComponent<Button>()) {
            const FileManager* store = FileManager::Inst.Get();
            // Neither on the last level nor when the next one is open already; the last level
            // never asks for a level 40.
            const int lastLevel = static_cast<int>(Constants::LevelsPerStage) - 1;
            button->SetInteractable(!watched && level < lastLevel && store != nullptr &&
                                    !store->LevelIsUnlocked(stage, level + 1));
        }
    }
    if (data.pauseTitle)
        data.pauseTitle->SetText(std::string(StageDisplayName(stage)) + " " + std::to_string(level + 1));
    if (AdNetwork* network = OnlineServices::Current().Ads()) {
        rewardedVideo = &network->RewardedVideo();
        MainLoopQueue* mainLoop = &Engine::Current().mainLoop;
        // The network reports on its own thread; the skip itself happens on the main loop.
        rewardSubscription = rewardedVideo->OnAdRewarded.Subscribe([self = Ref<UIGameController>(this), mainLoop] {
            mainLoop->Post([self] {
                if (UIGameController* screen = self.Get()) screen->Instance_OnAdRewarded();
            });
        });
    }
}

void UIGameController::OnDestroy() {
    // The shared video outlives every game screen.
    if (rewardedVideo != nullptr) rewardedVideo->OnAdRewarded.Unsubscribe(rewardSubscription);
}

void UIGameController::OnUpdate() {
    // In a replay or a demonstration the pause key goes back where the player was, and the restart
    // key is the player's, who does not fly.
    FlightRecorder* tape = FlightRecorder::Instance.Get();
    const bool watched = tape != nullptr && !tape->Keeps();
    if (Input::GetActionDown(Action::Pause)) {
        if (watched && !tape->WentBack()) {
            if (pauseState) ChangePauseState();
            tape->GoBack();
        } else {
            ChangePauseState();
        }
    }
    if (Input::GetActionDown(Action::Restart) && !isTutorial && !watched) {
        if (crashed) {
            RestartGameAfterLose();
        } else {
            RestartGame();
        }
    }
    // Another window took the focus, or the pad was pulled out: the flight waits, paused as the
    // back key pauses it.
    if ((Input::FocusLost() || Input::PadLost()) && !pauseState) ChangePauseState();
    if (steerable && Input::State().touchMode != movementButtonsShown) ShowMovementButtons(!movementButtonsShown);
}

void UIGameController::ShowMovementButtons(bool shown) {
    movementButtonsShown = shown;
    for (const Ref<GameObject>& button : data.movementButtons) {
        if (button) button->SetActive(shown);
    }
    // A finger on a button that goes away lets go of it.
    if (!shown && Rocket::Instance) Rocket::Instance->UserInput = {};
}

void UIGameController::ChangePauseState() {
    pauseState = !pauseState;
    if (pauseState) {
        if (data.pausePanel) data.pausePanel->SetAsLastSibling();
        Animator::PlayOn(data.pausePanel.Get(), kSlideIn);
    } else {
        Animator::PlayOn(data.pausePanel.Get(), kSlideOut);
    }
    Time::SetTimeScale(pauseState ? 0.0f : 1.0f);
}

void UIGameController::ShowLosePanel() {
    crashed = true;
    if (!data.losePanel) return;
    if (auto* animator = data.losePanel->GetComponent<Animator>()) animator->SetSpeed(1.0f);
    data.losePanel->SetAsLastSibling();
    Animator::PlayOn(data.losePanel.Get(), kSlideIn);
}

void UIGameController::RestartGame() {
    Time::SetTimeScale(1.0f);
    SceneTransition::StartTransition(Constants::Scene_Game);
    if (SoundController* music = Music()) music->ResetPitch();
}

void UIGameController::RestartGameAfterLose() {
    RestartGame();
    if (SoundController* music = Music()) music->PlayMusic();
}

void UIGameController::GoToMainMenu() {
    Time::SetTimeScale(1.0f);
    SceneTransition::StartTransition(Constants::Scene_MainMenu);
    if (SoundController* music = Music()) music->ResetPitch();
}

void UIGameController::GoToMainMenuAfterLose() {
    GoToMainMenu();
    if (SoundController* music = Music()) music->PlayMusic();
}

void UIGameController::ShowMe() {
    FlightRecorder::DemoNext();
    RestartGame();
}

void UIGameController::WatchAgain() {
    if (const FlightRecorder* tape = FlightRecorder::Instance.Get()) {
        FlightRecorder::ReplayNext(tape->Flown(), FlightRecorder::Return::winPanel);
        RestartGame();
    }
}

void UIGameController::LeftButton(bool isPressed) {
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->UserInput.left = isPressed;
}

void UIGameController::RightButton(bool isPressed) {
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->UserInput.right = isPressed;
}

void UIGameController::UpButton(bool isPressed) {
    if (Rocket* rocket = Rocket::Instance.Get()) rocket->UserInput.up = isPressed;
}

void UIGameController::SkipLevel() {
    waitForReward = true;
    if (AdMobController* ads = AdMobController::Instance.Get()) ads->ShowReward();
}

void UIGameController::Instance_OnAdRewarded() {
    if (!waitForReward) return;
    waitForReward = false;
    const Stage stage = SelectedStage();
    const int levelIndex = SelectedLevel();
    if (FileManager* store = FileManager::Inst.Get()) {
        store->SetPoints(stage, levelIndex, 0.0f);
        store->UnlockLevel(stage, levelIndex + 1);
        store->SaveGame();
    }
    if (UIWinPanelController* panel = UIWinPanelController::Instance.Get()) panel->EnableWinpanel(0.0f, false);
    if (data.losePanel) data.losePanel->SetActive(false);
    if (SoundController* music = Music()) music->ResetPitch();
    if (FirebaseController* analytics = FirebaseController::Instance.Get()) {
        analytics->LogEvent(Constants::FBEventSkipLevel,
                            ClassExtensions::GetStageName(stage) + "_" + std::to_string(levelIndex));
    }
}

}  // namespace rb
