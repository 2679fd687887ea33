#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/services/ad_network.hpp"
#include "platform/ui/text_label.hpp"

namespace rb {

// The controls of the game screen around the flight: the three movement buttons, pausing (its
// button or the pause action: Escape, a pad's Start or B), the lose panel after a crash, restart
// (its buttons or the restart action: R, a pad's Y), the way back to the menu, and skipping the
// level for a rewarded video.
class UIGameController : public Behaviour<UIGameController> {
public:
    static Ref<UIGameController> Instance;

    static constexpr const char* kSlideIn = "SlideIn";
    static constexpr const char* kSlideOut = "SlideOut";

    struct Data {
        Ref<GameObject> pausePanel;       // animation player with "SlideIn" and "SlideOut"
        Ref<GameObject> losePanel;        // animation player with "SlideIn"
        Ref<GameObject> buttonSkipLevel;  // carries a button
        std::vector<Ref<GameObject>> movementButtons;
        Ref<TextLabel> pauseTitle;
        // Shown while a replay or the autopilot's demonstration flies, its text "Replay" or "Autopilot".
        Ref<GameObject> flightMark;
        Ref<TextLabel> flightMarkText;
    } data;

    void RemapRefs(const CopyMap& map) override {
        map.Remap(data.pausePanel);
        map.Remap(data.losePanel);
        map.Remap(data.buttonSkipLevel);
        for (Ref<GameObject>& button : data.movementButtons) map.Remap(button);
        map.Remap(data.pauseTitle);
        map.Remap(data.flightMark);
        map.Remap(data.flightMarkText);
    }

    void ShowLosePanel();
    void ChangePauseState();
    void RestartGame();
    // A crash slowed the music down: these also start it again.
    void RestartGameAfterLose();
    void GoToMainMenu();
    void GoToMainMenuAfterLose();
    // Asks for a rewarded video; its reward skips the level.
    void SkipLevel();
    // "Show me" of the pause and lose panels: the autopilot flies the level from its start, and
    // its end or the back key start the level again for the player.
    void ShowMe();
    // "Watch again" of the win panel: the flight just won, played again; its end or the back key
    // come back to the win panel.
    void WatchAgain();
    void LeftButton(bool isPressed);
    void RightButton(bool isPressed);
    void UpButton(bool isPressed);
    // The player earned the reward of a video: acts only when this screen asked for it.
    void Instance_OnAdRewarded();

    bool PauseState() const { return pauseState; }
    bool IsTutorial() const { return isTutorial; }
    bool WaitForReward() const { return waitForReward; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The on-screen movement buttons show while the player plays by touch.
    void ShowMovementButtons(bool shown);

    bool pauseState = false;
    bool isTutorial = false;
    bool waitForReward = false;
    bool crashed = false;
    bool steerable = false;  // the player steers: neither the tutorial nor a watched flight
    bool movementButtonsShown =
        false;  // by this screen, for touch                      // the lose panel was shown: a restart starts the music again
    RewardedVideoAd* rewardedVideo = nullptr;  // the network's, shared
    int rewardSubscription = 0;
};

}  // namespace rb
