#pragma once

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/per_run.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/switch.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The interface of the menu scene: the carousel of stage panels, the settings panel (sound, camera
// zoom, withdrawing consent), the consent and rating questions, the links and the games service's
// screens. Panels are scene objects whose animation players hold the named slide states; a click
// that arrives while the panel concerned is still sliding is ignored. The back key closes the open
// stage panel and the open settings panel, both on one press, and never leaves the program.
class UIMainMenuController : public Behaviour<UIMainMenuController> {
public:
    static Ref<UIMainMenuController> Instance;

    struct Data {
        Ref<GameObject> settingsPannel;      // states "SettingsPanelSlideIn", "SettingsPanelSlideOut"
        Ref<GameObject> rateAfterTimePanel;  // states "SlideIn", "SlideOut"
        // Element i is the panel of stage i; states "StageSlideLeftIn", "StageSlideLeftOut",
        // "StageSlideRightIn", "StageSlideRightOut" on the first layer.
        std::vector<Ref<GameObject>> levelStages;
        // The sound switch: its off and on pictures stand for the values 0 and 1 of "Sound".
        Ref<Switch> audioButton;
        Ref<GameObject> consentPanel;        // states "ConsentSlideIn", "ConsentSlideOut"
        Ref<TextLabel> cameraZoomLevelText;  // "High" or "Medium"
        Ref<TextLabel> ghostText;            // "On" or "Off": the preference "Ghost"
    } data;

    bool levelPanelState = false;  // the current stage panel is open
    bool pausePanelState = false;  // the settings panel is open

    void RemapRefs(const CopyMap& map) override;

    // The next menu opens on the stored stage's panel with the stored level chosen, as the player
    // left it to watch that level's best landing.
    static void ReopenLevelOnStart();

    // Slides the consent question in (start-up while unanswered; after a withdrawal).
    void ShowConsentQuestion();
    // Opens the current stage panel, or closes it when open (the menu's start button, the stage
    // panels' exit buttons, the back key).
    void BtnStart_Click();
    // Moves the carousel to the next stage (true) or the previous one (false), wrapping around.
    void BtnLeftRight_Click(bool toLeftside);
    // The answer to the consent question: true agrees to personalised advertising.
    void GetConsent(bool consent);
    // Opens the settings panel, or closes it when open.
    void BtnSettings_Click();
    void BtnSettingsExit_Click() { BtnSettings_Click(); }
    // Switches the sound on or off and saves the setting.
    void BtnSound_Click();
    // Switches the camera zoom between "High" (0) and "Medium" (1) and saves the setting.
    void BtnCameraZoom_Click();
    // Switches the ghost of the best landing on or off and saves the setting.
    void BtnGhost_Click();
    // Withdraws consent and asks again.
    void BtnRevokeConsent_Click();
    // The same as BtnStart_Click: it closes or opens the stage panel, it never leaves the program.
    void BtnExit_Click() { BtnStart_Click(); }
    // Opens the game's store page, the maker's imprint, the privacy policy.
    void BtnRateGame_Click();
    void BtnImprint_Click();
    void BtnPrivacyPolicy_Click();
    // The games service's leaderboard screen (a sign-in attempt when signed out), its achievements.
    void BtnLeaderboard_Click();
    void BtnAchievements_Click();
    // The answer to the rating question: true opens the store page.
    void BtnRateAfterTime_Click(bool rate);

    // Applies "CameraZoom" to the main camera (its bottom edge stays at y = -13) and its label.
    void UpdateCameraZoom();
    // Slides the rating question in once the play time has passed "rTimer" minutes, at most once.
    void ShowRateGameQuestion();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    static PerRun<bool> reopenLevel;

    static void SetStageAsActive(GameObject* oldStage, GameObject* newStage);
    static float NormalizedTime(const Ref<GameObject>& panel);
};

}  // namespace rb
