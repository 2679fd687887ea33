#pragma once

#include "foundation/stage.hpp"

namespace rb {

class GameObject;

// A stage's panel of the menu under `canvas`: title, points, the 40 level buttons, the level start
// panel, the leaderboard rows and the carousel's arrows, driven by a UIStageController. It starts
// hidden to the left of the screen.
GameObject& BuildStagePanel(GameObject& canvas, Stage stage);

}  // namespace rb
