#pragma once

namespace rb {

class Scene;

// The "Game" scene: the camera and the level set-up, which brings the selected level's layout
// and its rocket.
void BuildGameScene(Scene& scene);

}  // namespace rb
