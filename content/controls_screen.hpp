#pragma once

namespace rb {

// Opens the Controls screen over the active scene (the settings panel's "Controls" button); nothing
// when it is open already.
void OpenControlsScreen();

}  // namespace rb
