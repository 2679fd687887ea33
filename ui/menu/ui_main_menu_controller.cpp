/*
 * Turns clicks, the back key and stored preferences into named slide animations, label texts and
 * saved settings for the menu scene. The open flags record which slide was last asked for, while
 * an animator's normalized time tells whether that slide has ended; a toggle needs both. The
 * carousel stores its stage as a preference, and the start button and the reopening at start then
 * work on the selected stage's panel. Leaderboard refreshes are left to each panel's own
 * controller, reached through SetStageAsActive.
 */
#include "ui/menu/ui_main_menu_controller.hpp"

#include "foundation/constants.hpp"
#include "foundation/deployment_settings.hpp"
#include "foundation/stage.hpp"
#include "online/firebase_controller.hpp"
#include "online/google_play_games_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/url_opener.hpp"
#include "platform/input/input.hpp"
#include "platform/render/animator.hpp"
#include "platform/render/camera.hpp"
#include "presentation/background_movement.hpp"
#include "presentation/camera_background_color.hpp"
#include "presentation/sound_controller.hpp"
#include "startup/playtime_controller.hpp"
#include "ui/menu/ui_controls_screen.hpp"
#include "ui/menu/ui_stage_controller.hpp"

namespace rb {

Ref<UIMainMenuController> UIMainMenuController::Instance;
// Static, because it is set before the menu object that reads it exists.
PerRun<bool> UIMainMenuController::reopenLevel{false};

namespace {

// The view's bottom edge, world units, for either zoom level.
constexpr float kViewBottom = -13.0f;

int Pref(const char* key) { return PlayerPrefs::GetInt(key); }

// The remote setting "rTimer": minutes of play before the rating question is offered (its default
// while the remote settings are not there).
int RateQuestionMinutes() {
    constexpr int kDefaultMinutes = 10;
    const FirebaseController* remote = FirebaseController::Instance.Get();
    return remote != nullptr ? remote->RemoteInt(Constants::Remote_RTimer, kDefaultMinutes) : kDefaultMinutes;
}

// Any value but 0 shows ghosts, as the flight reads it.
bool GhostsOn() { return PlayerPrefs::GetInt(Constants::PlayerPref_ghost, 1) != 0; }

// Takes the name of a deployment setting, not an address, so a link is changed in the settings and
// not here.
void OpenLink(const char* setting) { UrlOpener::Open(DeploymentSettings::Game().Get(setting)); }

}  // namespace

// Covers each Ref in Data; a Ref added there needs its own line here, or it is left out of the
// remapping.
void UIMainMenuController::RemapRefs(const CopyMap& map) {
    map.Remap(data.settingsPannel);
    map.Remap(data.rateAfterTimePanel);
    for (auto& stage : data.levelStages) map.Remap(stage);
    map.Remap(data.audioButton);
    map.Remap(data.consentPanel);
    map.Remap(data.cameraZoomLevelText);
    map.Remap(data.ghostText);
}

void UIMainMenuController::OnCreate() {
    if (!TakeInstance(Instance, *this)) return;
}

// Only leaves a note: the next OnStart reads it, opens the panel and clears it.
void UIMainMenuController::ReopenLevelOnStart() { reopenLevel = true; }

void UIMainMenuController::OnStart() {
    if (data.audioButton) data.audioButton->SetOn(Pref(Constants::PlayerPref_sound) == 1);
    UpdateCameraZoom();
    if (data.ghostText) data.ghostText->SetText(GhostsOn() ? "On" : "Off");
    ShowRateGameQuestion();
    if (!reopenLevel) return;
    // Cleared before anything is opened, so the level is reopened once and not on each later menu.
    reopenLevel = false;
    BtnStart_Click();
    // Checked here as well, because BtnStart_Click returns silently when the stage has no panel in
    // the list.
    const auto s = static_cast<std::size_t>(SelectedStageIndex());
    if (s >= data.levelStages.size() || !data.levelStages[s]) return;
    if (auto* stage = data.levelStages[s]->GetComponent<UIStageController>()) stage->BtnLevel_Click(SelectedLevel());
}

void UIMainMenuController::OnUpdate() {
    // The Controls screen over the settings takes the back key itself.
    if (!Input::BackPressed() || UIControlsScreen::Instance) return;
    // The click methods toggle, so they are called only while their flag is set; without these
    // tests the back key would open a closed panel. A press during a slide is dropped by the
    // method itself and leaves the flag set.
    if (levelPanelState) BtnStart_Click();
    if (pausePanelState) BtnSettings_Click();
}

// A missing panel or animator reports 1, the value of a finished slide, so that the callers'
// guards do not block their clicks for good.
float UIMainMenuController::NormalizedTime(const Ref<GameObject>& panel) {
    const Animator* animator = panel ? panel->GetComponent<Animator>() : nullptr;
    return animator != nullptr ? animator->NormalizedTime() : 1.0f;
}

void UIMainMenuController::ShowRateGameQuestion() {
    // 1 means the question is still due; any other value keeps it away.
    if (Pref(Constants::PlayerPref_rateGameQuestion) != 1) return;
    const int minutes = RateQuestionMinutes();
    // Compared in seconds: the default of 10 minutes gives 600, and a play time of exactly 600
    // does not ask yet.
    if (PlaytimeController::Playtime.Get() > static_cast<float>(minutes * 60)) {
        Animator::PlayOn(data.rateAfterTimePanel.Get(), "SlideIn");
        // Saved with the store's next save, not now.
        PlayerPrefs::SetInt(Constants::PlayerPref_rateGameQuestion, 0);
    }
}

// Either answer slides the panel out. Neither writes a preference, since showing the question has
// already set it to 0.
void UIMainMenuController::BtnRateAfterTime_Click(bool rate) {
    if (rate) BtnRateGame_Click();
    Animator::PlayOn(data.rateAfterTimePanel.Get(), "SlideOut");
}

void UIMainMenuController::ShowConsentQuestion() { Animator::PlayOn(data.consentPanel.Get(), "ConsentSlideIn"); }

void UIMainMenuController::GetConsent(bool consent) {
    PlayerPrefs::SetInt(Constants::PlayerPref_consent, consent ? 1 : 0);
    // Kept apart from the answer: consent 0 with gotConsent 1 is a refusal, while 0 with 0 is a
    // question not yet answered.
    PlayerPrefs::SetInt(Constants::PlayerPref_gotConsent, 1);
    PlayerPrefs::Save();
    Animator::PlayOn(data.consentPanel.Get(), "ConsentSlideOut");
}

void UIMainMenuController::BtnRevokeConsent_Click() {
    PlayerPrefs::SetInt(Constants::PlayerPref_consent, 0);
    PlayerPrefs::SetInt(Constants::PlayerPref_gotConsent, 0);
    // Saved before the question slides in, so leaving it unanswered still leaves the consent
    // withdrawn.
    PlayerPrefs::Save();
    if (GooglePlayGamesController::Instance) GooglePlayGamesController::Instance->LogOut();
    ShowConsentQuestion();
}

void UIMainMenuController::BtnSettings_Click() {
    // Returning before the flag is flipped keeps flag and panel in step: a click dropped during a
    // slide changes neither.
    if (NormalizedTime(data.settingsPannel) < 1.0f) return;
    const bool wasOpen = pausePanelState;
    pausePanelState = !pausePanelState;
    Animator::PlayOn(data.settingsPannel.Get(), wasOpen ? "SettingsPanelSlideOut" : "SettingsPanelSlideIn");
}

void UIMainMenuController::BtnSound_Click() {
    // Only 0 switches to 1; 1 and any other stored number switch to 0.
    const int value = Pref(Constants::PlayerPref_sound) == 0 ? 1 : 0;
    PlayerPrefs::SetInt(Constants::PlayerPref_sound, value);
    PlayerPrefs::Save();
    // Is not handed the new value, so the preference is stored before this call.
    if (SoundController* music = SoundController::Instance.Get()) music->ChangeMusicState();
    if (data.audioButton) data.audioButton->SetOn(value == 1);
}

void UIMainMenuController::BtnGhost_Click() {
    // With nothing stored GhostsOn is true, so the first click writes 0 and shows "Off".
    const bool on = !GhostsOn();
    PlayerPrefs::SetInt(Constants::PlayerPref_ghost, on ? 1 : 0);
    PlayerPrefs::Save();
    if (data.ghostText) data.ghostText->SetText(on ? "On" : "Off");
}

void UIMainMenuController::BtnCameraZoom_Click() {
    // High and Medium in turn; a damaged value goes to High.
    const int next = Pref(Constants::PlayerPref_cameraZoomLevel) == 0 ? 1 : 0;
    // Must come before UpdateCameraZoom, which reads the value back from the preference.
    PlayerPrefs::SetInt(Constants::PlayerPref_cameraZoomLevel, next);
    PlayerPrefs::Save();
    UpdateCameraZoom();
}

void UIMainMenuController::UpdateCameraZoom() {
    const int value = Pref(Constants::PlayerPref_cameraZoomLevel);
    // Writing back the value just read creates the key when it was absent and otherwise changes
    // nothing.
    PlayerPrefs::SetInt(Constants::PlayerPref_cameraZoomLevel, value);
    PlayerPrefs::Save();
    // A damaged value keeps the camera and the label as they are.
    if (value != 0 && value != 1) return;
    if (Camera* camera = Camera::Main()) {
        const auto size = static_cast<float>(Constants::CameraZoomLevelSizes[static_cast<std::size_t>(value)]);
        camera->SetOrthographicSize(size);
        const Vec3 at = camera->Object().Position();
        // The orthographic size is half the view's height, so the centre lies that far above the
        // bottom edge. A size of 20, for example, gives y = 20 - 13 = 7 and a view from -13 to 27.
        camera->Object().SetPosition(Vec3{at.x, size + kViewBottom, at.z});
    }
    if (data.cameraZoomLevelText) data.cameraZoomLevelText->SetText(value == 0 ? "High" : "Medium");
}

void UIMainMenuController::BtnStart_Click() {
    const auto s = static_cast<int>(SelectedStageIndex());
    if (s >= static_cast<int>(data.levelStages.size())) return;
    const Ref<GameObject>& panel = data.levelStages[static_cast<std::size_t>(s)];
    if (NormalizedTime(panel) < 1.0f) return;
    const bool wasOpen = levelPanelState;
    levelPanelState = !levelPanelState;
    if (wasOpen) {
        // A closing panel is passed as the old one and an opening panel as the new one; only the
        // latter can start a leaderboard fetch.
        SetStageAsActive(panel.Get(), nullptr);
        Animator::PlayOn(panel.Get(), "StageSlideLeftOut");
    } else {
        SetStageAsActive(nullptr, panel.Get());
        Animator::PlayOn(panel.Get(), "StageSlideLeftIn");
    }
}

void UIMainMenuController::BtnLeftRight_Click(bool toLeftside) {
    auto s = static_cast<int>(SelectedStageIndex());
    const int n = static_cast<int>(data.levelStages.size());
    if (s < n) {
        const Ref<GameObject>& current = data.levelStages[static_cast<std::size_t>(s)];
        const float t = NormalizedTime(current);
        // Only a running slide, strictly between 0 and 1, drops the click. A panel at exactly 0
        // may move here, whereas the two toggles refuse it.
        if (!(t > 0.0f && t < 1.0f)) {
            // Wraps at both ends: with 3 stages, true leads from 2 to 0 and false from 0 to 2.
            s = toLeftside ? (s + 1 < n ? s + 1 : 0) : (s - 1 >= 0 ? s - 1 : n - 1);
            const Ref<GameObject>& next = data.levelStages[static_cast<std::size_t>(s)];
            Animator::PlayOn(next.Get(), toLeftside ? "StageSlideRightIn" : "StageSlideLeftIn");
            Animator::PlayOn(current.Get(), toLeftside ? "StageSlideLeftOut" : "StageSlideRightOut");
            // levelPanelState stays as it is: the next panel takes over as the open one, and
            // BtnStart_Click later closes whichever stage is selected then.
            SetStageAsActive(current.Get(), next.Get());
        }
    }
    // A dropped click arrives here too and stores the unchanged stage again. The store comes
    // before the background and camera updates, which are not told the stage.
    PlayerPrefs::SetInt(Constants::PlayerPref_stage, s);
    PlayerPrefs::Save();
    BackgroundMovement::UpdateAllSprites();
    if (CameraBackgroundColor::Instance) CameraBackgroundColor::Instance->UpdateCameraColor();
}

// Either side may be null: opening has no old panel and closing has no new one, while the carousel
// passes both.
void UIMainMenuController::SetStageAsActive(GameObject* oldStage, GameObject* newStage) {
    if (oldStage != nullptr) {
        if (auto* stage = oldStage->GetComponent<UIStageController>()) stage->SetActiveState(false);
    }
    if (newStage != nullptr) {
        if (auto* stage = newStage->GetComponent<UIStageController>()) stage->SetActiveState(true);
    }
}

void UIMainMenuController::BtnLeaderboard_Click() {
    if (GooglePlayGamesController::Instance) GooglePlayGamesController::Instance->LoadLeaderboard();
}

void UIMainMenuController::BtnAchievements_Click() {
    if (GooglePlayGamesController::Instance) GooglePlayGamesController::Instance->ShowAchievements();
}

void UIMainMenuController::BtnRateGame_Click() { OpenLink("Link_StorePage"); }

void UIMainMenuController::BtnImprint_Click() { OpenLink("Link_Imprint"); }

void UIMainMenuController::BtnPrivacyPolicy_Click() { OpenLink("Link_PrivacyPolicy"); }

}  // namespace rb
