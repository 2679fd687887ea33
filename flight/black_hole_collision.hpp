#pragma once

#include "flight/deadly_touch.hpp"

namespace rb {

// A black hole: touching it destroys the rocket.
class BlackHoleCollision : public DeadlyTouch<BlackHoleCollision> {};

}  // namespace rb
