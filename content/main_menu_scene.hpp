#pragma once

namespace rb {

class Scene;

// The "MainMenu" scene: the start-up object and the menus.
void BuildMainMenuScene(Scene& scene);

// The start-up object: the first-run set-up of the preferences, frame pacing, play time and the
// long-lived online controllers, and on its first frame the first levels unlocked in the progress
// store. A run that skips the menu
// (a level or the tutorial opened from the command line) adds it to its first scene.
void AddStartup(Scene& scene);

}  // namespace rb
