/*
 * Keeps a per-run flag that, once raised, makes the tutorial preference read as 0 without touching
 * storage.
 */
#include "foundation/tutorial_mode.hpp"

#include "foundation/constants.hpp"
#include "platform/storage/preferences.hpp"

namespace rb {

PerRun<bool> TutorialMode::heldBack{false};

int TutorialMode::Preference() { return heldBack ? 0 : PlayerPrefs::GetInt(Constants::PlayerPref_tutorial); }

void TutorialMode::HoldBack() { heldBack = true; }

}  // namespace rb
