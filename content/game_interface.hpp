#pragma once

namespace rb {

class Scene;

// The game screen's interface on a canvas of its own: the info panel, the pause control and the
// movement buttons, the pause, lose and win panels, and the tutorial's panels.
void AddGameInterface(Scene& scene);

}  // namespace rb
