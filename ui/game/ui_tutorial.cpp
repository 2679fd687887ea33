/*
 * Steps through the panels by currentPanelIndex, the state its methods share. ShowCurrentPanel
 * slides a panel in and sets a timer, whose call to EnableStartButton reveals that panel's next
 * button. NextPanel then slides the panel out and shows the following one, or leaves for the game
 * scene after the last.
 */
#include "ui/game/ui_tutorial.hpp"

#include "foundation/constants.hpp"
#include "foundation/tutorial_mode.hpp"
#include "platform/core/log.hpp"
#include "platform/render/animator.hpp"
#include "platform/storage/preferences.hpp"
#include "ui/menu/scene_transition.hpp"

namespace rb {

namespace {}  // namespace

void UITutorial::OnCreate() {
    if (TutorialMode::Preference() == 0) Destroy(*this);
}

void UITutorial::OnStart() {
    // Saved at the start, not after the last panel, so a tutorial left halfway counts as seen too.
    PlayerPrefs::SetInt(Constants::PlayerPref_tutorial, 0);
    PlayerPrefs::Save();
    currentPanelIndex = 0;
    if (!data.tutorialPanels.empty()) ShowCurrentPanel();
}

GameObject* UITutorial::NextButtonOf(int index) const {
    if (index < 0 || index >= static_cast<int>(data.tutorialPanels.size())) return nullptr;
    GameObject* panel = data.tutorialPanels[static_cast<std::size_t>(index)].Get();
    if (panel == nullptr) return nullptr;
    for (const auto& child : panel->Children()) {
        if (child->name == kNextButton) return child.get();
    }
    return nullptr;
}

void UITutorial::ShowCurrentPanel() {
    if (GameObject* panel = data.tutorialPanels[static_cast<std::size_t>(currentPanelIndex)].Get()) {
        panel->SetActive(true);
        Animator::PlayOn(panel, kSlideIn);
    }
    Invoke("EnableStartButton", kNextButtonDelay, [this] { EnableStartButton(); });
}

void UITutorial::NextPanel() {
    // With three panels, index 2 is the last (2 >= 3 - 1). An empty list gives 0 >= -1 and leaves
    // as well, before the list is indexed.
    if (currentPanelIndex >= static_cast<int>(data.tutorialPanels.size()) - 1) {
        SceneTransition::StartTransition(Constants::Scene_Game);
        return;
    }
    if (GameObject* panel = data.tutorialPanels[static_cast<std::size_t>(currentPanelIndex)].Get())
        Animator::PlayOn(panel, kSlideOut);
    // Must come before the increment: NextButtonOf would otherwise find the new panel's button.
    if (GameObject* button = NextButtonOf(currentPanelIndex)) button->SetActive(false);
    ++currentPanelIndex;
    ShowCurrentPanel();
}

void UITutorial::EnableStartButton() {
    Log::Info("EnableStartButton");
    if (GameObject* button = NextButtonOf(currentPanelIndex)) button->SetActive(true);
}

}  // namespace rb
