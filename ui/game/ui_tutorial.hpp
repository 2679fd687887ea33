#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace rb {

// The first visit of the game scene: tutorial panels one after another, each with a next button
// shown 4 s after the panel began to slide in; the last one's loads the game scene again as a
// normal level. Clears the preference "Tutorial" on its first frame, so it runs once.
class UITutorial : public Behaviour<UITutorial> {
public:
    static constexpr const char* kSlideIn = "TutorialSlideIn";
    static constexpr const char* kSlideOut = "TutorialSlideOut";
    static constexpr const char* kNextButton = "NextButton";
    // Seconds of game time from a panel's slide to its next button.
    static constexpr float kNextButtonDelay = 4.0f;

    struct Data {
        // In the order shown; each starts inactive, with an animation player and a direct child
        // "NextButton" that starts hidden.
        std::vector<Ref<GameObject>> tutorialPanels;
    } data;

    void RemapRefs(const CopyMap& map) override {
        for (Ref<GameObject>& panel : data.tutorialPanels) map.Remap(panel);
    }

    void NextPanel();
    void EnableStartButton();

    int CurrentPanelIndex() const { return currentPanelIndex; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    // Activates the panel at currentPanelIndex, slides it in and shows its next button later.
    void ShowCurrentPanel();
    GameObject* NextButtonOf(int index) const;

    int currentPanelIndex = 0;
};

}  // namespace rb
