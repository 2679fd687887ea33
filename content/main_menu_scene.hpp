#pragma once

namespace rb {

class Scene;

// The "MainMenu" scene: the start-up object and the menus.
void BuildMainMenuScene(Scene& scene);

}  // namespace rb
