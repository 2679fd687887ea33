#pragma once

#include "flight/deadly_touch.hpp"

namespace rb {

// A deadly wall (and a meteorite): touching it destroys the rocket.
class WallCollision : public DeadlyTouch<WallCollision> {};

}  // namespace rb
