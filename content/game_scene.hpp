#pragma once

namespace rb {

class Scene;

// The "Game" scene: the camera, the level set-up, which brings the selected level's layout and its
// rocket, and the game screen's interface (or, on the first visit, the tutorial).
void BuildGameScene(Scene& scene);

}  // namespace rb
