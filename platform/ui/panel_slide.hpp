#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/render/animator.hpp"

namespace rb {

// Panels slide by states of their animation player: each state moves the anchored position of a
// screen rectangle from one place to another. The player's normalized time of the current state
// then tells whether the panel is still moving (below 1) or has arrived (1).

// A state named `name` moving the rectangle at `target` (below the animator's object; "" for the
// object itself) from `from` to `to` in `seconds`, fast at first and settling at the end.
AnimationState SlideState(std::string name, Vec2 from, Vec2 to, float seconds, std::string target = "");
// A state of no length that puts the rectangle at `at` and is over at once (normalized time 1): a
// panel's resting place, for its animation player's default state.
AnimationState RestState(std::string name, Vec2 at, std::string target = "");

}  // namespace rb
