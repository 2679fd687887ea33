#pragma once

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace rb {

class Rigidbody2D;

// Swings its kinematic body: the angle is set to amplitude * sin(phase) degrees every frame, the
// phase advancing by `speed` every frame.
class PlatformRotMovement : public Behaviour<PlatformRotMovement> {
public:
    struct Data {
        float amplitude = 0.0f;  // peak angle, degrees
        float speed = 0.0f;      // radians of phase per frame
    } data;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Ref<Rigidbody2D> rb;
    float time = 0.0f;
};

}  // namespace rb
