#pragma once

#include "platform/core/per_run.hpp"

namespace rb {

// The preference "Tutorial" as the game scene reads it. A run that opens a level straight from the
// command line flies that level and never turns into the tutorial, while the stored key stays as
// it is, so the tutorial still waits for the player's first visit through the menu.
class TutorialMode {
public:
    // "Tutorial" from the preferences (default 0), or 0 while this run holds the tutorial back.
    static int Preference();
    // For the rest of this run, the game scene is never the tutorial.
    static void HoldBack();

private:
    static PerRun<bool> heldBack;
};

}  // namespace rb
