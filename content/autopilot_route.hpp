#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace rb {

// A level's route for the autopilot: world points to fly through, in order, before it heads for
// the platform. Nothing in the game reads it.
class AutopilotRoute : public Behaviour<AutopilotRoute> {
public:
    struct Data {
        std::vector<Vec2> waypoints;
    } data;
};

}  // namespace rb
