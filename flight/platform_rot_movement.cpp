/*
 * OnStart makes the body kinematic and OnUpdate sets its angle outright, so the swing is centred
 * on angle 0 whatever angle the object was placed at.
 */
#include "flight/platform_rot_movement.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody2d.hpp"

namespace rb {

void PlatformRotMovement::OnStart() {
    time = 0.0f;
    rb = Object().GetComponent<Rigidbody2D>();
    if (rb) rb->SetType(BodyType::Kinematic);
}

void PlatformRotMovement::OnUpdate() {
    if (!rb) return;
    rb->SetRotation(data.amplitude * std::sin(time));
    time += data.speed;
}

}  // namespace rb
