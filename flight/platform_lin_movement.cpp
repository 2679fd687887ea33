/*
 * OnStart makes the body kinematic and OnUpdate drives it by velocity. The sine starts at 0 and
 * rises, so with positive settings the starting place is one end of the path, not its middle.
 */
#include "flight/platform_lin_movement.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

void PlatformLinMovement::OnStart() {
    time = 0.0f;
    rb = Object().GetComponent<Rigidbody2D>();
    if (rb) rb->SetType(BodyType::Kinematic);
}

void PlatformLinMovement::OnUpdate() {
    if (!rb) return;
    const float s = std::sin(time);
    rb->SetVelocity(data.moveHori ? Vec2{data.amplitude * s, 0.0f} : Vec2{0.0f, data.amplitude * s});
    time += data.speed;
}

}  // namespace rb
