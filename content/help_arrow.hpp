#pragma once

namespace rb {

class GameObject;
struct LevelLayout;

// A level carries the help arrow when the way to the goal is not plain from the start: it holds a
// rock to fetch, or its nearest platform stands farther than kHelpArrowDistance from where the
// rocket starts (so it is off screen at first).
inline constexpr float kHelpArrowDistance = 30.0f;  // world units
bool CarriesHelpArrow(const LevelLayout& layout);

// The arrow over the rocket with its distance figure, below `root`.
void AddHelpArrow(GameObject& root);

}  // namespace rb
