#pragma once

namespace rb {

class GameObject;

// The template of the scene transition's cover ("SceneTransition").
void BuildSceneTransitionTemplate(GameObject& root);

}  // namespace rb
